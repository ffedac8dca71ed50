// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/windows.h"
#include "document/placementeditor.h"

#include <QMdiSubWindow>

class QTableView;

namespace hx {

class MainWindow;
class PlacementListModel;
class Session;

// The document window: shown while a file is open, captioned with its path.
// Its rows are the session's list model; its selected row is the session's
// current object both ways. The commands call the session's editor.
class PlacementListWindow : public QMdiSubWindow
{
    Q_OBJECT
  public:
    explicit PlacementListWindow(Session& session, QWidget* parent = nullptr);
    ~PlacementListWindow() override;

    void wire(const Windows& windows);

    // Shows the window over the document just created or loaded.
    void showDocument(const QString& caption);
    // Closing for a reason other than the window's own close control (a
    // command, the end of the program): the save question only.
    void closeForCommand();

    // Rows as the list shows them: row 0 is the heading, row r shows object r - 1.
    int selectedRow() const;
    int rowCount() const; // 0 when there are no objects, else objects + 1
    QString cellText(int row, int column) const;
    // Makes an object row the selected row, and so its object the current one.
    void selectRow(int row);

    // Shows the selected row's object again everywhere, as a click does.
    void XMLListClick();
    void setProperty(int objectIndex, int propertyRow, const QString& value);
    // False when nothing was added (no document, no key, undo history full).
    bool addNewObject(const QString& key, bool before, double latitude, double longitude);
    void UpdateObject(const QString& key);
    void moveUp();
    void moveDown();
    void removeObject();
    void setXMLListMenuOptions();
    bool currentXMLIsLibraryObject() const;
    bool currentXMLIsEffect() const;
    QString currentXMLKind() const;

    // Where property grid row p of the shown object lives.
    PropertyAddress propertyAddress(int propertyRow) const;

    // The main window's object and undo commands.
    void mAddNewBefore_Click();
    void mAddNewEnd_Click();
    void mUpdateObject_Click();
    void mRemoveObject_Click();
    void mMoveUp_Click();
    void mMoveDown_Click();
    void mUndo_Click();
    void updateUndoMenu();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wireUndo();
    void wireCommands(MainWindow& main);
    void addCommand(bool before);
    void moveSelected(bool upwards);
    void showContextMenu(const QPoint& pos);
    void followCurrent(int index);
    void rowBecameCurrent(const QModelIndex& index);
    void showResult(const EditResult& result);
    QAction* mainAction(const char* name) const;

    Session& m_session;
    Windows m_windows;
    bool m_closingForCommand = false;
    bool m_following = false;
    QTableView* m_grid;
    PlacementListModel* m_model;
};

} // namespace hx
