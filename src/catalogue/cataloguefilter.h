// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace hx {

class CatalogueModel;

// The catalogue as the search box narrows it: entries whose text or key
// holds the search text (ignoring case), with the categories above them.
// An empty text shows every entry.
class CatalogueFilter : public QSortFilterProxyModel
{
    Q_OBJECT
  public:
    explicit CatalogueFilter(CatalogueModel& catalogue, QObject* parent = nullptr);

    void setSearchText(const QString& text);
    bool searching() const { return !m_text.isEmpty(); }

    // The key of a row of this model, and the row of a key ("" and an invalid
    // index for none, or for a key filtered out).
    QString keyAt(const QModelIndex& index) const;
    QModelIndex indexOf(const QString& key) const;

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    CatalogueModel& m_catalogue;
    QString m_text;
};

} // namespace hx
