// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementlistmodel.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementedits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace hx {

namespace {
const char* const kHeadings[] = {
    QT_TRANSLATE_NOOP("hx::PlacementList", "Name"), QT_TRANSLATE_NOOP("hx::PlacementList", "Latitude"),
    QT_TRANSLATE_NOOP("hx::PlacementList", "Longitude"), QT_TRANSLATE_NOOP("hx::PlacementList", "Comment")};
// Each range told to the views row by row costs a pass over the rows after it.
constexpr size_t kRangesRowByRow = 8;
} // namespace

PlacementListModel::PlacementListModel(PlacementEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_document(editor.document())
{
    // A document replaced under the list (load, undo, close) must never be read
    // through rows of the old one.
    for (auto whole : kObjectListReplaced)
        connect(&editor, whole, this, &PlacementListModel::refill);
    connect(&editor, &PlacementEditor::objectsInserted, this, &PlacementListModel::objectInserted);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &PlacementListModel::objectsRemoved);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &PlacementListModel::objectsSwapped);
    connect(&editor, &PlacementEditor::objectChanged, this, &PlacementListModel::objectUpdated);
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
        return QCoreApplication::translate("hx::PlacementList", kHeadings[section]);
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

QString objectDisplayName(const pugi::xml_node& object, const std::function<QString(const QString&)>& lookup)
{
    const pugi::xml_node kind = kindElement(object);
    const auto nameOf = [&lookup](const QString& key) { return lookup ? lookup(key) : key; };
    QString name;
    switch (objectKind(object)) {
    case ObjectKind::LibraryObject:
        name = nameOf(attributeText(kind, "name"));
        break;
    case ObjectKind::Effect:
        name = nameOf(attributeText(kind, "effectName"));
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

QString PlacementListModel::displayName(const pugi::xml_node& object) const
{
    return objectDisplayName(object, m_lookup);
}

void PlacementListModel::refill()
{
    beginResetModel();
    m_rows = m_document.isOpen() ? m_document.objectCount() : 0;
    m_names.assign(size_t(m_rows), QString());
    endResetModel();
}

void PlacementListModel::refreshNames()
{
    if (m_rows == 0)
        return;
    std::fill(m_names.begin(), m_names.end(), QString());
    Q_EMIT dataChanged(index(0, Name), index(m_rows - 1, Name));
}

void PlacementListModel::objectInserted(int first, int count)
{
    if (first < 0 || first > m_rows || count < 1)
        return refill();
    beginInsertRows({}, first, first + count - 1);
    m_names.insert(m_names.begin() + first, size_t(count), QString());
    m_rows += count;
    endInsertRows();
}

void PlacementListModel::objectRemoved(int first, int count)
{
    if (first < 0 || count < 1 || first + count > m_rows)
        return refill();
    beginRemoveRows({}, first, first + count - 1);
    m_names.erase(m_names.begin() + first, m_names.begin() + first + count);
    m_rows -= count;
    endRemoveRows();
}

void PlacementListModel::objectsRemoved(const ObjectRanges& ranges)
{
    if (ranges.empty())
        return;
    if (ranges.size() <= kRangesRowByRow) {
        for (auto r = ranges.rbegin(); r != ranges.rend(); ++r)
            objectRemoved(r->first, r->count);
        return;
    }
    const ObjectRange& last = ranges.back();
    if (ranges.front().first < 0 || last.first + last.count > m_rows)
        return refill();
    beginResetModel();
    eraseRanges(m_names, ranges);
    m_rows = int(m_names.size());
    endResetModel();
}

void PlacementListModel::objectsSwapped(int upper)
{
    const int lower = upper + 1;
    if (upper < 0 || lower >= m_rows)
        return refill();
    std::swap(m_names[size_t(upper)], m_names[size_t(lower)]);
    Q_EMIT dataChanged(index(upper, 0), index(lower, ColumnCount - 1));
}

void PlacementListModel::objectUpdated(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    m_names[size_t(row)] = QString();
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

} // namespace hx
