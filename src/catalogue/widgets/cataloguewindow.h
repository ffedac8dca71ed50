// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace hx {

class Session;
struct Windows;

class CatalogueWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogueWindow(Session& session, QWidget* parent = nullptr);

    // Called once every window exists.
    void wire(const Windows& windows);

    // What the rest of the editor asks of the catalogue.
    QString selectedKey() const;  // "" when nothing is selected
    QString selectedText() const;
    QString getObjectName(const QString& key) const; // "!unknown!" when no entry has the key
    void setObjTreeItem(const QString& key);
    bool selectedIsLibraryObject() const;
    bool selectedIsEffect() const;
    bool selectedIsGenBuild() const;
    bool selectedIsMisc() const;
    bool selectedIsPlaceable() const;
    void setTreeMenuOptions();
    // Clears the tree and rebuilds it from all sources.
    void rescanObjTree();

private:
    Session& m_session;
};

} // namespace hx
