// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguemodel.h"

#include <algorithm>
#include <unordered_set>

namespace hx {

namespace {
// An index's id: the node of the row, or for an entry's row the lowest bit
// set (nodes are aligned, so the bit is free), the number of the node above
// it and a scramble of the row. Proxy models hash indexes by row and id
// added together: with one id for all the entries of a node, their hashes
// would lie 16 apart and crowd a few buckets.
constexpr quintptr kEntryBit = 1;
constexpr int kSlotShift = 33; // above the scramble of the row
static_assert(sizeof(quintptr) == 8, "an entry's index id holds a node number above a 32-bit scramble");

quintptr entryId(int slot, int row)
{
    const quintptr scrambled = quintptr(std::uint32_t(row) * 2654435761u);
    return (quintptr(slot) << kSlotShift) | (scrambled << 1) | kEntryBit;
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}

QString fromUtf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}
} // namespace

CatalogueModel::CatalogueModel(QObject* parent) : QAbstractItemModel(parent) {}

CatalogueModel::~CatalogueModel() = default;

void CatalogueModel::beginRebuild()
{
    if (m_rebuilding++ == 0)
        beginResetModel();
}

void CatalogueModel::endRebuild()
{
    if (--m_rebuilding == 0)
        endResetModel();
}

void CatalogueModel::clear()
{
    beginRebuild();
    m_top.children.clear();
    m_nodeIndex.clear();
    m_placements.clear();
    m_entryParents.clear();
    m_nodes.clear();
    m_entryRows = 0;
    endRebuild();
}

CatalogueModel::Node* CatalogueModel::nodeFor(std::string_view key, std::uint32_t hash) const
{
    const int at = m_nodeIndex.find(key, hash, nodeKeys());
    return at < 0 ? nullptr : m_nodes[std::size_t(at)].get();
}

void CatalogueModel::indexNodes()
{
    m_nodeIndex.clear();
    for (std::uint32_t i = 0; i < m_nodes.size(); ++i)
        m_nodeIndex.insert(m_nodes[i]->utf8, KeyIndex::hashOf(m_nodes[i]->utf8), i, nodeKeys());
}

CatalogueModel::Location CatalogueModel::locate(std::string_view key, std::uint32_t hash) const
{
    if (const Node* node = nodeFor(key, hash))
        return {node, node->parent, node->row};
    for (const Placement& p : m_placements) {
        const int entry = p.table->find(key, hash);
        if (entry < 0)
            continue;
        if (const int row = p.rowOf(entry); row >= 0)
            return {nullptr, p.parent, row, p.table.get(), entry};
    }
    return {};
}

CatalogueModel::Location CatalogueModel::locate(const QString& key) const
{
    const std::string k = utf8(key);
    return locate(k, KeyIndex::hashOf(k));
}

CatalogueModel::Node* CatalogueModel::nodeFor(const QString& key) const
{
    const std::string k = utf8(key);
    return nodeFor(k, KeyIndex::hashOf(k));
}

bool CatalogueModel::add(const QString& parentKey, const QString& key, const QString& text)
{
    if (key.isEmpty() || contains(key))
        return false;
    Node* parent = parentKey.isEmpty() ? &m_top : nodeFor(parentKey);
    if (!parent)
        return false;
    const int row = int(parent->children.size());
    if (!m_rebuilding)
        beginInsertRows(indexOfNode(parent), row, row);
    auto node = std::make_unique<Node>(Node{key, utf8(key), text, parent, row, {}});
    parent->children.push_back({node.get(), -1});
    m_nodeIndex.insert(node->utf8, KeyIndex::hashOf(node->utf8), std::uint32_t(m_nodes.size()), nodeKeys());
    m_nodes.push_back(std::move(node));
    if (!m_rebuilding)
        endInsertRows();
    return true;
}

namespace {
// How much smaller an older table must be for a placement to walk it rather
// than the new one.
constexpr std::size_t kColderSide = 4;
} // namespace

bool CatalogueModel::leftOutWithin(const EntryTable& table, std::size_t i, const Reserved& reserved)
{
    return table.key(i).empty() || !table.isFirst(i) || (reserved && reserved(table.key(i)));
}

// Which entries of a table a placement leaves out. Keys already in the tree
// are found from whichever side is smaller: the few nodes and a table of a
// quarter of the new one's size or less look themselves up in the new table,
// a larger one is asked about each new entry, through its bit map first. A
// placement costs the size of the new table, not that of the tree.
std::vector<bool> CatalogueModel::takenKeys(const EntryTable& table, const Reserved& reserved) const
{
    const std::size_t n = table.size();
    std::vector<bool> taken(n);
    for (std::size_t i = 0; i < n; ++i)
        taken[i] = leftOutWithin(table, i, reserved);
    const auto take = [&](std::string_view key, std::uint32_t hash) {
        if (!table.mayHold(hash))
            return;
        if (const int i = table.find(key, hash); i >= 0)
            taken[std::size_t(i)] = true;
    };
    if (m_nodes.size() <= n) {
        for (const std::unique_ptr<Node>& node : m_nodes)
            take(node->utf8, KeyIndex::hashOf(node->utf8));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            taken[i] = taken[i] || nodeFor(table.key(i), table.hashAt(i));
    }
    for (const Placement& p : m_placements) {
        const EntryTable& other = *p.table;
        // The new table was just written and is still in the cache; an older
        // one is walked only when it is much the smaller.
        if (other.size() * kColderSide <= n) {
            for (std::size_t j = 0; j < other.size(); ++j)
                if (p.rowOf(int(j)) >= 0)
                    take(other.key(j), other.hashAt(j));
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (taken[i] || !other.mayHold(table.hashAt(i)))
                continue;
            const int j = other.find(table.key(i), table.hashAt(i));
            taken[i] = j >= 0 && p.rowOf(j) >= 0;
        }
    }
    return taken;
}

CatalogueModel::Placed CatalogueModel::addEntries(const QString& parentKey,
                                                  std::shared_ptr<const EntryTable> table,
                                                  const Reserved& reserved)
{
    Placed placed;
    Node* parent = parentKey.isEmpty() ? &m_top : nodeFor(parentKey);
    if (!parent || !table || table->empty())
        return placed;
    const std::vector<bool> taken = takenKeys(*table, reserved);
    const int kept = int(std::count(taken.begin(), taken.end(), false));
    placed.skipped = int(table->size()) - kept;
    if (placed.skipped > 0)
        placed.firstSkipped =
            fromUtf8(table->key(std::size_t(std::find(taken.begin(), taken.end(), true) - taken.begin())));
    if (kept == 0)
        return placed;
    // The rows go straight below the parent, which grows for them at most once.
    std::vector<Child>& children = parent->children;
    Placement p{table, parent, int(children.size()), {}};
    if (!m_rebuilding)
        beginInsertRows(indexOfNode(parent), p.first, p.first + kept - 1);
    if (placed.skipped > 0)
        p.rows.assign(table->size(), -1);
    if (children.size() + std::size_t(kept) > children.capacity())
        children.reserve(std::max(2 * children.capacity(), children.size() + std::size_t(kept)));
    for (std::size_t i = 0; i < table->size(); ++i) {
        if (taken[i])
            continue;
        if (!p.rows.empty())
            p.rows[i] = int(children.size());
        children.push_back({table.get(), int(i)});
    }
    m_entryRows += kept;
    m_placements.push_back(std::move(p));
    if (parent->entrySlot < 0) {
        parent->entrySlot = int(m_entryParents.size());
        m_entryParents.push_back(parent);
    }
    if (!m_rebuilding)
        endInsertRows();
    return placed;
}

void CatalogueModel::removeChildren(const QString& key)
{
    Node* node = nodeFor(key);
    if (!node || node->children.empty())
        return;
    beginRebuild();
    std::unordered_set<const Node*> doomed;
    std::vector<const Node*> pending{node};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        for (const Child& c : n->children) {
            if (const Node* child = c.node()) {
                doomed.insert(child);
                pending.push_back(child);
            } else {
                --m_entryRows;
            }
        }
    }
    node->children.clear();
    for (const Node*& p : m_entryParents)
        if (doomed.count(p) > 0)
            p = nullptr;
    std::erase_if(m_placements,
                  [&](const Placement& p) { return p.parent == node || doomed.count(p.parent) > 0; });
    std::erase_if(m_nodes, [&](const std::unique_ptr<Node>& n) { return doomed.count(n.get()) > 0; });
    indexNodes();
    endRebuild();
}

bool CatalogueModel::contains(const QString& key) const
{
    return bool(locate(key));
}

QString CatalogueModel::text(const QString& key) const
{
    const Location at = locate(key);
    return at.node ? at.node->text : at.table ? fromUtf8(at.table->text(std::size_t(at.entry))) : QString();
}

QString CatalogueModel::parentKey(const QString& key) const
{
    const Location at = locate(key);
    return at && at.parent != &m_top ? at.parent->key : QString();
}

QStringList CatalogueModel::childKeys(const QString& key) const
{
    QStringList keys;
    if (const Node* node = nodeFor(key)) {
        keys.reserve(qsizetype(node->children.size()));
        for (const Child& c : node->children)
            keys << (c.node() ? c.node()->key : fromUtf8(c.table()->key(std::size_t(c.entry))));
    }
    return keys;
}

QModelIndex CatalogueModel::indexOf(const QString& key) const
{
    const Location at = locate(key);
    if (at.node)
        return indexOfNode(at.node);
    return at.table ? entryIndex(at.parent, at.row) : QModelIndex();
}

QString CatalogueModel::keyAt(const QModelIndex& index) const
{
    if (!parentOfRow(index))
        return {};
    const Child c = childAt(index);
    return c.node() ? c.node()->key : fromUtf8(c.table()->key(std::size_t(c.entry)));
}

const CatalogueModel::Node* CatalogueModel::nodeAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || (index.internalId() & kEntryBit))
        return nullptr;
    return reinterpret_cast<const Node*>(index.internalId());
}

const CatalogueModel::Node* CatalogueModel::parentOfRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() & kEntryBit) {
        const std::size_t slot = index.internalId() >> kSlotShift;
        return slot < m_entryParents.size() ? m_entryParents[slot] : nullptr;
    }
    return reinterpret_cast<const Node*>(index.internalId())->parent;
}

CatalogueModel::Child CatalogueModel::childAt(const QModelIndex& index) const
{
    return parentOfRow(index)->children[std::size_t(index.row())];
}

QModelIndex CatalogueModel::indexOfNode(const Node* node) const
{
    if (!node || node == &m_top)
        return {};
    return createIndex(node->row, 0, reinterpret_cast<quintptr>(node));
}

QModelIndex CatalogueModel::entryIndex(const Node* parent, int row) const
{
    return createIndex(row, 0, entryId(parent->entrySlot, row));
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* p = parent.isValid() ? nodeAt(parent) : &m_top;
    if (!p || column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    const Child& c = p->children[std::size_t(row)];
    return c.node() ? indexOfNode(c.node()) : entryIndex(p, row);
}

QModelIndex CatalogueModel::parent(const QModelIndex& child) const
{
    return indexOfNode(parentOfRow(child));
}

int CatalogueModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node* p = parent.isValid() ? nodeAt(parent) : &m_top;
    return p ? int(p->children.size()) : 0;
}

int CatalogueModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    if (!parentOfRow(index) || (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != KeyRole))
        return {};
    const Child c = childAt(index);
    if (const Node* node = c.node())
        return role == KeyRole ? node->key : node->text;
    const std::size_t entry = std::size_t(c.entry);
    return fromUtf8(role == KeyRole ? c.table()->key(entry) : c.table()->text(entry));
}

} // namespace hx
