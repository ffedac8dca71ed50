// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "properties/propertyschema.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace hx {

// The rows of the property grid: a name column and a value column, numbered
// from 0 in the order they were added. What edits a value comes from the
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
    };

    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    void addRow(const QString& name, const QString& value);
    void setValue(int row, const QString& value);

    QString name(int row) const;
    QString value(int row) const;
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
    };
    std::vector<Row> m_rows;
};

} // namespace hx
