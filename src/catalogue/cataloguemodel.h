// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/entrytable.h"

#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

// The catalogue's nodes: one column, keys unique over the whole tree and
// compared exactly. Categories and single nodes are nodes of their own; the
// entries of a source stay in its EntryTable and become rows only as views
// ask for them, found by key through the tables' own indexes.
class CatalogueModel : public QAbstractItemModel
{
    Q_OBJECT
  public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit CatalogueModel(QObject* parent = nullptr);
    ~CatalogueModel() override;

    // Between these the views see one reset instead of a signal per node.
    void beginRebuild();
    void endRebuild();
    void clear();

    // False, and nothing added, when the key is already used, is empty or the
    // parent is unknown or an entry of a table. An empty parent key adds a
    // top-level node.
    bool add(const QString& parentKey, const QString& key, const QString& text);

    // What placing a table left out: entries whose key is empty, reserved,
    // already in the tree or listed earlier in the table.
    struct Placed
    {
        int skipped = 0;
        QString firstSkipped;
    };
    using Reserved = std::function<bool(std::string_view key)>;
    // The table's entries as rows after the children the node has, in their
    // order; nothing when the parent is unknown.
    Placed addEntries(const QString& parentKey, std::shared_ptr<const EntryTable> table,
                      const Reserved& reserved = {});
    // Whether placing the table leaves its entry out whatever the tree holds.
    static bool leftOutWithin(const EntryTable& table, std::size_t i, const Reserved& reserved);

    // Takes every node below the node with the key away; the node stays.
    void removeChildren(const QString& key);
    bool contains(const QString& key) const;
    int size() const { return int(m_nodes.size()) + m_entryRows; }
    QString text(const QString& key) const;
    QString parentKey(const QString& key) const; // "" for a top-level node or an unknown key
    QStringList childKeys(const QString& key) const;

    QModelIndex indexOf(const QString& key) const;
    QString keyAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    struct Node;
    // A row below a node: a node of its own, or an entry of a table.
    struct Child
    {
        const void* item; // a Node, or the EntryTable of the entry
        int entry;        // -1 for a node
        const Node* node() const { return entry < 0 ? static_cast<const Node*>(item) : nullptr; }
        const EntryTable* table() const { return static_cast<const EntryTable*>(item); }
    };
    struct Node
    {
        QString key;
        std::string utf8; // the key, as the tables hold theirs
        QString text;
        Node* parent = nullptr;
        int row = 0;
        std::vector<Child> children;
        int entrySlot = -1; // in m_entryParents, once entries are placed below it
    };
    // A table's entries under one node: the row of each entry, or -1 for one
    // left out; no rows when none was left out (then entry i is row first + i).
    struct Placement
    {
        std::shared_ptr<const EntryTable> table;
        Node* parent = nullptr;
        int first = 0;
        std::vector<int> rows;
        int rowOf(int entry) const { return rows.empty() ? first + entry : rows[std::size_t(entry)]; }
    };
    // Where a key stands: its node, or the node and row of its entry.
    struct Location
    {
        const Node* node = nullptr;
        const Node* parent = nullptr;
        int row = -1;
        const EntryTable* table = nullptr;
        int entry = -1;
        explicit operator bool() const { return node || table; }
    };
    std::vector<bool> takenKeys(const EntryTable& table, const Reserved& reserved) const;
    Location locate(std::string_view key, std::uint32_t hash) const;
    Location locate(const QString& key) const;
    Node* nodeFor(const QString& key) const;
    Node* nodeFor(std::string_view key, std::uint32_t hash) const;
    void indexNodes();
    auto nodeKeys() const
    {
        return [this](std::uint32_t i) -> std::string_view { return m_nodes[i]->utf8; };
    }
    const Node* nodeAt(const QModelIndex& index) const; // the node a row is, or null for an entry
    const Node* parentOfRow(const QModelIndex& index) const;
    Child childAt(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    QModelIndex entryIndex(const Node* parent, int row) const;

    Node m_top; // holds the top-level nodes; not a node of the tree itself
    std::vector<std::unique_ptr<Node>> m_nodes;
    KeyIndex m_nodeIndex; // into m_nodes
    std::vector<Placement> m_placements;
    // The nodes with entries below them, by the number an entry's index
    // carries; a node taken away leaves an empty place.
    std::vector<const Node*> m_entryParents;
    int m_entryRows = 0;
    int m_rebuilding = 0;
};

} // namespace hx
