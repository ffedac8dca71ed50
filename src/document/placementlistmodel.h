// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/placementeditor.h"

#include <QAbstractTableModel>

#include <pugixml.hpp>

#include <functional>
#include <vector>

namespace hx {

class PlacementDocument;

// The name the list shows for an object: a library object's or effect's
// catalogue name by its key, a building's or trigger's own element name.
QString objectDisplayName(const pugi::xml_node& object, const std::function<QString(const QString&)>& lookup);

// The rows of the placement list over the open document: model row i shows
// object i (the list's own row numbers count the heading as row 0). Cells are
// read from the document when shown; only display names are kept, since they
// come from a catalogue search. The rows follow the editor's signals, row by
// row where it tells which rows changed, so an edit never costs a pass over
// all rows.
class PlacementListModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    enum Column { Name, Latitude, Longitude, Comment, ColumnCount };
    using NameLookup = std::function<QString(const QString& key)>;

    explicit PlacementListModel(PlacementEditor& editor, QObject* parent = nullptr);

    // Names of library objects and effects by their catalogue key.
    void setNameLookup(NameLookup lookup) { m_lookup = std::move(lookup); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString cellText(int row, int column) const;
    QString displayName(const pugi::xml_node& object) const;

    // Every row again from the document.
    void refill();
    // The names shown again from the lookup (a library was added).
    void refreshNames();
    void objectInserted(int index, int count = 1);
    // Row by row for a few ranges; many are read again at once, so a removal
    // costs one pass over the rows however scattered it was.
    void objectsRemoved(const ObjectRanges& ranges);
    void objectsSwapped(int upper);
    void objectUpdated(int index);

  private:
    void objectRemoved(int first, int count);

    PlacementDocument& m_document;
    NameLookup m_lookup;
    int m_rows = 0;
    // Null until the row was first shown.
    mutable std::vector<QString> m_names;
};

} // namespace hx
