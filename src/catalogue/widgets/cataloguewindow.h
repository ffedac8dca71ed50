// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;

namespace hx {

class Catalogue;
class CatalogueFilter;
class ObjTreeView;
class Session;

// The catalogue tool window: the tree over the session's catalogue, its
// mouse and key handling.
class CatalogueWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit CatalogueWindow(Session& session, QWidget* parent = nullptr);
    ~CatalogueWindow() override;

    // The menu a right click opens (the Objects menu), and where the window
    // is docked (the docking layer's state), for its layout.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    void setDockStateSource(std::function<int()> source) { m_dockState = std::move(source); }

    // What the rest of the editor asks of the catalogue.
    QString selectedKey() const; // "" when nothing is selected
    QString selectedText() const;
    QString getObjectName(const QString& key) const; // "!unknown!" when no entry has the key
    void setObjTreeItem(const QString& key);
    bool selectedIsLibraryObject() const;
    bool selectedIsEffect() const;
    bool selectedIsGenBuild() const;
    bool selectedIsMisc() const;
    bool selectedIsPlaceable() const;
    bool selectedIsLocalModel() const;
    // Clears the tree and rebuilds it from all sources.
    void rescanObjTree();
    void addNewUserLibrary(const QString& path);
    void addNewTarvexLibrary(const QString& path);

    ObjTreeView* tree() const { return m_tree; }
    // The search box above the tree.
    QLineEdit* search() const { return m_search; }
    // The tree's row of an entry; invalid for none or one the search hides.
    QModelIndex entryRow(const QString& key) const;

  Q_SIGNALS:
    // Every change of the selected entry ("" for none), by the user, by
    // setObjTreeItem or by a rebuild. The preview picture itself follows only
    // clicks and keys (loadPreviewPicture).
    void selectionChanged(const QString& key);
    // A click or key on an entry: the preview shows its picture.
    void pictureRequested(const QString& key);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followCurrent();
    void showEntry(const QString& key);
    void ObjTree_Click();
    void ObjTree_MouseUp(const QPoint& globalPosition);
    void ObjTree_DblClick();
    void ObjTree_KeyPress(QChar character);
    void addSelectedEntry(bool before);
    void rescanKeepingSelection();
    void Form_Resize();
    void fitTree();
    void placeTree(const QRect& place);
    void choose();
    void narrow(const QString& text);

    Session& m_session;
    Catalogue& m_catalogue;
    QMenu* m_contextMenu = nullptr;
    std::function<int()> m_dockState;
    CatalogueFilter* m_filter; // QObject child of this window
    QLineEdit* m_search;       // child widget, owned by this window
    ObjTreeView* m_tree;       // child widget, owned by this window
};

} // namespace hx
