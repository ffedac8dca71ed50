// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/propertymodel.h"

namespace hx {

void PropertyModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void PropertyModel::addRow(const QString& name, const QString& value, bool differs)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back({name, value, differs});
    endInsertRows();
}

void PropertyModel::setValue(int row, const QString& value)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[size_t(row)].value = value;
    m_rows[size_t(row)].differs = false;
    const QModelIndex cell = index(row, kValueColumn);
    Q_EMIT dataChanged(cell, cell);
}

void PropertyModel::setDiffers(int row, bool differs)
{
    if (row < 0 || row >= rowCount() || m_rows[size_t(row)].differs == differs)
        return;
    m_rows[size_t(row)].differs = differs;
    const QModelIndex cell = index(row, kValueColumn);
    Q_EMIT dataChanged(cell, cell);
}

QString PropertyModel::name(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].name : QString();
}

QString PropertyModel::value(int row) const
{
    return row >= 0 && row < rowCount() && !m_rows[size_t(row)].differs ? m_rows[size_t(row)].value
                                                                        : QString();
}

bool PropertyModel::differs(int row) const
{
    return row >= 0 && row < rowCount() && m_rows[size_t(row)].differs;
}

const PropertySchema& PropertyModel::schema(int row) const
{
    return propertySchema(name(row));
}

int PropertyModel::findRow(const QString& name) const
{
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (m_rows[size_t(row)].name == name)
            return row;
    }
    return -1;
}

int PropertyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PropertyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PropertyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    const bool value = index.column() == kValueColumn;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return value ? this->value(index.row()) : row.name;
    case Qt::TextAlignmentRole:
        return value ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant();
    case EditorRole:
        return int(schema(index.row()).editor);
    case ChoicesRole:
        return schema(index.row()).choices;
    case MinimumRole:
        return schema(index.row()).min;
    case MaximumRole:
        return schema(index.row()).max;
    case PlaceholderRole:
        return value && row.differs ? tr("(different values)") : QVariant();
    case OwnValueRole:
        return value ? row.value : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags PropertyModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kValueColumn && index.row() < kMaxPropertyRows)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace hx
