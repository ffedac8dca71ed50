// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/windows.h"
#include "document/objecttemplates.h"
#include "document/placementedits.h"

#include <QMdiSubWindow>

#include <array>

class QTableView;

namespace hx {

class MainWindow;
class PlacementListModel;
class Session;

// The document window: shown while a file is open, captioned with its path.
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
    // Makes an object row the selected row without refilling the property grid.
    void selectRow(int row);

    void fillXMLList();
    void updateXMLList();
    // Insert-after -1 appends and selects the row; otherwise the row goes to
    // grid position insertAfter + 1 and the selected row number stays.
    void addXMLListItem(int objectIndex, int insertAfter);
    // Removes the selected row and the rows of the `count` - 1 objects it held.
    void removeXMLListItem(int count = 1);
    void XMLListClick();
    void setProperty(int objectIndex, int propertyRow, const QString& value);
    // False when nothing was added (no document, no key, undo history full).
    bool addNewObject(const QString& key, bool before, double latitude, double longitude);
    void UpdateObject(const QString& key);
    void switchRoofType();
    void moveUp();
    void moveDown();
    void removeObject();
    void setXMLListMenuOptions();
    bool currentXMLIsLibraryObject() const;
    bool currentXMLIsEffect() const;
    QString currentXMLKind() const;

    // Where property grid row p of the selected object lives.
    PropertyAddress propertyAddress(int propertyRow) const;
    const BuildingTemplates& buildingTemplates() const { return m_templates; }

    // The main window's object and undo commands.
    void mAddNewBefore_Click();
    void mAddNewEnd_Click();
    void mUpdateObject_Click();
    void mRemoveObject_Click();
    void mMoveUp_Click();
    void mMoveDown_Click();
    void mUndo_Click();
    void updateUndoMenu();

  Q_SIGNALS:
    // A row was selected as by a click (the property grid has been filled).
    void rowSelected(int row);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void wireUndo();
    void wireCommands(MainWindow& main);
    void addCommand(bool before);
    void moveSelected(bool upwards);
    void showContextMenu(const QPoint& pos);
    void restoredByUndo();
    void fillPropertyGrid(const pugi::xml_node& object, int index);
    pugi::xml_node selectedObject() const;
    QAction* mainAction(const char* name) const;

    Session& m_session;
    Windows m_windows;
    bool m_closingForCommand = false;
    QTableView* m_grid;
    PlacementListModel* m_model;
    BuildingTemplates m_templates;
    std::array<PropertyAddress, kPropertyRowLimit> m_addresses{};
    // The object the address table was filled for; -1 when it is gone.
    int m_addressObject = -1;
    int m_addressRows = 0;
};

} // namespace hx
