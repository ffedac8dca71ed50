// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace hx {

// The catalogue's nodes: one column, keys unique over the whole tree and
// compared exactly. The key index answers lookups without walking the tree.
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
    // parent is unknown. An empty parent key adds a top-level node.
    bool add(const QString& parentKey, const QString& key, const QString& text);
    // Takes every node below the node with the key away; the node stays.
    void removeChildren(const QString& key);
    // Room for this many nodes, so that a rebuild does not grow the key index
    // step by step.
    void reserve(int nodes);
    bool contains(const QString& key) const { return m_byKey.contains(key); }
    int size() const { return int(m_byKey.size()); }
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
    struct Node
    {
        QString key;
        QString text;
        Node* parent = nullptr;
        int row = 0;
        std::vector<Node*> children;
    };

    const Node* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;

    Node m_top; // holds the top-level nodes; not a node of the tree itself
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, Node*> m_byKey;
    int m_rebuilding = 0;
};

} // namespace hx
