// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "properties/selectedproperties.h"

#include <QWidget>

#include <functional>

#include <pugixml.hpp>

class QLabel;
class QMenu;
class QTableView;

namespace hx {

class PropertyDelegate;
class PropertyModel;
class Session;
class SimPosition;
struct PositionField;

// The attributes of the object selected in the placement list, one row per
// property, edited in place by a text box, a combo box or a spin box laid over
// the value cell. The rows follow the session's current object, or the rows
// several selected objects of one kind share; committed values go to the
// session's editor, which owns the rows' addresses.
class PropertyWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit PropertyWindow(Session& session, QWidget* parent = nullptr);

    // Where the window is docked (the docking layer's state), for its layout.
    void setDockStateSource(std::function<int()> source) { m_dockState = std::move(source); }

    // How the placement list fills the grid.
    void clearPropList(int objectIndex);
    void addPropList(const QString& name, const QString& value, bool differs = false);
    // The index of the object the grid shows (where it stands now when objects
    // before it have moved).
    int getXMLListCount() const;

    int propertyRowCount() const;
    QString propertyName(int row) const;
    QString propertyValue(int row) const;
    // Puts the text into the row's value cell and writes it to the object.
    void writeProperty(int row, const QString& value);

    void showPropertyDescription();
    void showPropertyEditor();
    void setNewData();
    void processKeyPress(int character);
    int filterPropertyKey(int character) const;
    // The position commands of the coordinate menu, items 0 to 3.
    void mCoorEntry_Click(int index);

    QTableView* grid() const { return m_grid; }
    QMenu* coordinateMenu() const { return m_coordinateMenu; }

  Q_SIGNALS:
    // A committed value for the placement list to write.
    void propertyEdited(int objectIndex, int propertyRow, const QString& value);
    // The roof type was committed with another value than it had when opened.
    void roofTypeSwitched();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void connectEditors();
    void createCoordinateMenu();
    void ObjProp_MouseUp(Qt::MouseButton button, const QPoint& position);
    void showCoordinateMenu(int row, const QPoint& globalPosition);
    bool editorKey(QWidget& editor, QKeyEvent& key);
    int typedIntoEditor(int character);
    void editorLeft(QWidget& editor);
    void spinChanged();
    void tabMove();
    bool rowIsVisible(int row) const;
    void scrollRows(int rows);
    void setCurrentCell(int row, int column);
    void hideEditors();
    bool editorOpen() const;
    int currentRow() const;
    int currentColumn() const;
    void readIntoRow(const PositionField& field);
    void writeFromRow(const PositionField& field);
    void Form_Resize();
    int resolvedObjectIndex() const;
    void followSession();
    void showObject(int index);
    void followSelection();
    void followObject(int index);
    void commitProperty(int objectIndex, int propertyRow, const QString& value);
    void showDiffers();

    Session& m_session;
    // What the rows show of the selection and where an edit goes.
    SelectedProperties m_selected;
    std::function<int()> m_dockState;
    // Children of this window (Qt parents).
    PropertyModel* m_model;
    QTableView* m_grid;
    PropertyDelegate* m_delegate;
    QLabel* m_label;
    QMenu* m_coordinateMenu;

    int m_objectIndex = 0;
    // The object the rows came from, to find it again after objects moved.
    const void* m_objectDocument = nullptr;
    pugi::xml_node m_objectNode;
    int m_restoreRow = -1;       // current row kept over a refill of the same object
    QWidget* m_editor = nullptr; // the open editor, one of the delegate's
    int m_editorRow = -1;
    bool m_editorChanged = false;
    bool m_shiftHeld = false;
    bool m_openingEditor = false;
    bool m_committing = false;
    bool m_currentOnly = false; // the value is the aircraft's, for the current object alone
    QString m_previousRoofType;
};

} // namespace hx
