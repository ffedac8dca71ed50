// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguefilter.h"

#include "catalogue/cataloguemodel.h"

namespace hx {

CatalogueFilter::CatalogueFilter(CatalogueModel& catalogue, QObject* parent)
    : QSortFilterProxyModel(parent), m_catalogue(catalogue)
{
    // A category stays while anything below it matches.
    setRecursiveFilteringEnabled(true);
    setSourceModel(&catalogue);
}

void CatalogueFilter::setSearchText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_text)
        return;
    m_text = trimmed;
    invalidateFilter();
}

QString CatalogueFilter::keyAt(const QModelIndex& index) const
{
    return m_catalogue.keyAt(mapToSource(index));
}

QModelIndex CatalogueFilter::indexOf(const QString& key) const
{
    return mapFromSource(m_catalogue.indexOf(key));
}

bool CatalogueFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_text.isEmpty())
        return true;
    const QModelIndex row = m_catalogue.index(sourceRow, 0, sourceParent);
    return m_catalogue.data(row).toString().contains(m_text, Qt::CaseInsensitive) ||
           m_catalogue.keyAt(row).contains(m_text, Qt::CaseInsensitive);
}

} // namespace hx
