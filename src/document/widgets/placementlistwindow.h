// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMdiSubWindow>

class QMenu;
class QTableView;

namespace hx {

class FindBar;
class PlacementListModel;
class Session;

// The document window: shown while a file is open, captioned with its path.
// Its rows are the session's list model; its selected row is the session's
// current object both ways. Its keys call the session's commands.
class PlacementListWindow : public QMdiSubWindow
{
    Q_OBJECT
  public:
    explicit PlacementListWindow(Session& session, QWidget* parent = nullptr);
    ~PlacementListWindow() override;

    // The menu a right click on a row opens.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }

    // Shows the window over the document just created or loaded.
    void showDocument(const QString& caption);
    // Closing for a reason other than the window's own close control (a
    // command, the end of the program): the save question only.
    // False when the user kept the window (its save failed and was not replaced).
    bool closeForCommand();

    // Rows as the list shows them: row 0 is the heading, row r shows object r - 1.
    int selectedRow() const;
    int rowCount() const; // 0 when there are no objects, else objects + 1
    QString cellText(int row, int column) const;
    // Makes an object row the selected row, and so its object the current one.
    void selectRow(int row);

    // The find bar over the rows, opened with the focus in its text.
    void showFindBar();
    FindBar* findBar() const { return m_findBar; }

    // A click on the selected row: its object is shown again everywhere.
    void XMLListClick();
    bool currentXMLIsLibraryObject() const;
    bool currentXMLIsEffect() const;
    QString currentXMLKind() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void followRowChanges();
    void setUpGrid();
    void layOutBody();
    void followSession();
    void showContextMenu(const QPoint& pos);
    void followCurrent(int index);
    void followSelection();
    void rowBecameCurrent(const QModelIndex& index);
    void rowsBecameSelected();
    void takeViewSelection();
    void documentClosed();

    Session& m_session;
    bool m_closingForCommand = false;
    bool m_following = false;
    // The session's selection is being set from the rows: no echo back.
    bool m_fromView = false;
    QTableView* m_grid;
    FindBar* m_findBar;
    PlacementListModel* m_model;
    QMenu* m_contextMenu = nullptr;
};

} // namespace hx
