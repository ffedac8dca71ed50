// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "properties/propertyschema.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace hx {

// The rows of the property grid: a name column and a value column, numbered
// from 0 in the order they were added. A row of several objects whose values
// differ shows an empty value with the placeholder "(different values)". What edits a value comes from the
// schema of the row's name; rows past the placement list's write-back
// addresses are shown but cannot be edited.
class PropertyModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    static constexpr int kNameColumn = 0;
    static constexpr int kValueColumn = 1;

    // What a value cell's editor is made of, from the schema.
    enum Role {
        EditorRole = Qt::UserRole + 1, // EditorKind as an int
        ChoicesRole,                   // QStringList, in the order offered
        MinimumRole,                   // spin boxes
        MaximumRole,
        PlaceholderRole, // QString: what an empty value cell shows in its stead
        OwnValueRole,    // QString: the current object's value, also where the objects' differ
    };

    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    // `differs`: the objects shown hold different values, and the cell none.
    void addRow(const QString& name, const QString& value, bool differs = false);
    // The value of every object shown.
    void setValue(int row, const QString& value);
    void setDiffers(int row, bool differs);

    QString name(int row) const;
    // Empty where the objects' values differ.
    QString value(int row) const;
    bool differs(int row) const;
    const PropertySchema& schema(int row) const;
    // The last row of that name, or -1.
    int findRow(const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Row
    {
        QString name;
        QString value;
        bool differs = false;
    };
    std::vector<Row> m_rows;
};

} // namespace hx
