// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguemodel.h"

#include <unordered_set>

namespace hx {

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
    m_byKey.clear();
    m_nodes.clear();
    endRebuild();
}

bool CatalogueModel::add(const QString& parentKey, const QString& key, const QString& text)
{
    if (key.isEmpty() || m_byKey.contains(key))
        return false;
    Node* parent = parentKey.isEmpty() ? &m_top : m_byKey.value(parentKey);
    if (!parent)
        return false;
    const int row = int(parent->children.size());
    if (!m_rebuilding)
        beginInsertRows(indexOfNode(parent), row, row);
    auto node = std::make_unique<Node>(Node{key, text, parent, row, {}});
    parent->children.push_back(node.get());
    m_byKey.insert(key, node.get());
    m_nodes.push_back(std::move(node));
    if (!m_rebuilding)
        endInsertRows();
    return true;
}

void CatalogueModel::removeChildren(const QString& key)
{
    Node* node = m_byKey.value(key);
    if (!node || node->children.empty())
        return;
    beginRebuild();
    std::unordered_set<const Node*> doomed;
    std::vector<Node*> pending = node->children;
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        doomed.insert(n);
        m_byKey.remove(n->key);
        pending.insert(pending.end(), n->children.begin(), n->children.end());
    }
    node->children.clear();
    std::erase_if(m_nodes, [&](const std::unique_ptr<Node>& n) { return doomed.count(n.get()) > 0; });
    endRebuild();
}

void CatalogueModel::reserve(int nodes)
{
    m_byKey.reserve(nodes);
    m_nodes.reserve(std::size_t(nodes));
}

QString CatalogueModel::text(const QString& key) const
{
    const Node* node = m_byKey.value(key);
    return node ? node->text : QString();
}

QString CatalogueModel::parentKey(const QString& key) const
{
    const Node* node = m_byKey.value(key);
    return node && node->parent != &m_top ? node->parent->key : QString();
}

QStringList CatalogueModel::childKeys(const QString& key) const
{
    QStringList keys;
    if (const Node* node = m_byKey.value(key))
        for (const Node* child : node->children)
            keys << child->key;
    return keys;
}

QModelIndex CatalogueModel::indexOf(const QString& key) const
{
    return indexOfNode(m_byKey.value(key));
}

QString CatalogueModel::keyAt(const QModelIndex& index) const
{
    const Node* node = nodeAt(index);
    return node ? node->key : QString();
}

const CatalogueModel::Node* CatalogueModel::nodeAt(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? static_cast<const Node*>(index.internalPointer())
                                                    : nullptr;
}

QModelIndex CatalogueModel::indexOfNode(const Node* node) const
{
    if (!node || node == &m_top)
        return {};
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex CatalogueModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* p = parent.isValid() ? nodeAt(parent) : &m_top;
    if (!p || column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[std::size_t(row)]);
}

QModelIndex CatalogueModel::parent(const QModelIndex& child) const
{
    const Node* node = nodeAt(child);
    return node ? indexOfNode(node->parent) : QModelIndex();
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
    const Node* node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->text;
    if (role == KeyRole)
        return node->key;
    return {};
}

} // namespace hx
