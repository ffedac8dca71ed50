// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementlistmodel.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <cstring>

namespace hx {

namespace {
const char* const kHeadings[] = {"Name", "Latitude", "Longitude", "Comment"};
}

PlacementListModel::PlacementListModel(PlacementDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document)
{
    // A document replaced under the list (load, undo, close) must never be read
    // through rows of the old one.
    connect(&document, &PlacementDocument::documentReplaced, this, &PlacementListModel::refill);
    connect(&document, &PlacementDocument::documentClosed, this, &PlacementListModel::refill);
    connect(&document, &PlacementDocument::objectModified, this, &PlacementListModel::objectUpdated);
}

int PlacementListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PlacementListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlacementListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == Latitude || index.column() == Longitude))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant PlacementListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kHeadings[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString PlacementListModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows || !m_document.isOpen())
        return {};
    const pugi::xml_node object = m_document.object(row);
    switch (column) {
    case Name:
        if (m_names[size_t(row)].isNull())
            m_names[size_t(row)] = displayName(object);
        return m_names[size_t(row)];
    case Latitude:
        return attributeText(object, "lat");
    case Longitude:
        return attributeText(object, "lon");
    case Comment:
        return commentText(object);
    default:
        return {};
    }
}

QString PlacementListModel::displayName(const pugi::xml_node& object) const
{
    const pugi::xml_node kind = kindElement(object);
    const auto lookup = [this](const QString& key) { return m_lookup ? m_lookup(key) : key; };
    QString name;
    switch (objectKind(object)) {
    case ObjectKind::LibraryObject:
        name = lookup(attributeText(kind, "name"));
        break;
    case ObjectKind::Effect:
        name = lookup(attributeText(kind, "effectName"));
        break;
    case ObjectKind::Unknown:
        if (std::strcmp(kind.name(), "GenericBuilding") != 0)
            return QStringLiteral("!Unknown!");
        [[fallthrough]];
    default: // buildings and triggers show their own first element
        name = toQString(
            kind.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }).name());
        break;
    }
    return name.isNull() ? QStringLiteral("") : name;
}

void PlacementListModel::refill()
{
    beginResetModel();
    m_rows = m_document.isOpen() ? m_document.objectCount() : 0;
    m_names.assign(size_t(m_rows), QString());
    endResetModel();
}

void PlacementListModel::objectInserted(int index)
{
    if (index < 0 || index > m_rows)
        return refill();
    beginInsertRows({}, index, index);
    m_names.insert(m_names.begin() + index, QString());
    ++m_rows;
    endInsertRows();
}

void PlacementListModel::objectRemoved(int index, int count)
{
    if (index < 0 || count < 1 || index + count > m_rows)
        return refill();
    beginRemoveRows({}, index, index + count - 1);
    m_names.erase(m_names.begin() + index, m_names.begin() + index + count);
    m_rows -= count;
    endRemoveRows();
}

void PlacementListModel::objectsSwapped(const pugi::xml_node& first, const pugi::xml_node& second)
{
    const int upper = m_document.indexOf(first);
    const int lower = m_document.indexOf(second);
    if (upper < 0 || lower < 0 || upper >= m_rows || lower >= m_rows || holdsObjects(first) ||
        holdsObjects(second))
        return refill();
    std::swap(m_names[size_t(upper)], m_names[size_t(lower)]);
    Q_EMIT dataChanged(index(upper, 0), index(upper, ColumnCount - 1));
    Q_EMIT dataChanged(index(lower, 0), index(lower, ColumnCount - 1));
}

void PlacementListModel::objectUpdated(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    m_names[size_t(row)] = QString();
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

} // namespace hx
