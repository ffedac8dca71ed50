// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/widgets/propertywindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/numbertext.h"
#include "common/widgets/spinbox.h"
#include "common/widgets/twipsitem.h"
#include "document/placementeditor.h"
#include "properties/propertymodel.h"
#include "properties/propertyschema.h"
#include "properties/widgets/propertydelegate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <array>

namespace hx {

// One of the three position values the simulator link reads and writes.
struct PositionField
{
    const char* row;
    const char* word; // as it stands in the captions of menu items 2 and 3
    double (SimPosition::*read)();
    void (SimPosition::*write)(double);
};

namespace {
const QString kForm = QStringLiteral("frmObjProp");
constexpr int kValueColumn = PropertyModel::kValueColumn;

constexpr std::array kPositionFields{
    PositionField{"lat", QT_TRANSLATE_NOOP("hx::Properties", "latitude"), &SimPosition::readSimLatitude,
                  &SimPosition::writeSimLatitude},
    PositionField{"lon", QT_TRANSLATE_NOOP("hx::Properties", "longitude"), &SimPosition::readSimLongitude,
                  &SimPosition::writeSimLongitude},
    PositionField{"heading", QT_TRANSLATE_NOOP("hx::Properties", "heading"), &SimPosition::readSimHeading,
                  &SimPosition::writeSimHeading},
};

const PositionField* positionField(const QString& rowName)
{
    for (const PositionField& field : kPositionFields) {
        if (rowName == QLatin1String(field.row))
            return &field;
    }
    return nullptr;
}

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return 1440.0 / (screen ? screen->logicalDotsPerInchY() : 96.0);
}

QRect twipsToPixels(const QRect& twips)
{
    return {hx::twipsToPixels(twips.left()), hx::twipsToPixels(twips.top()), hx::twipsToPixels(twips.width()),
            hx::twipsToPixels(twips.height())};
}

bool isCommitKey(int character)
{
    return character == kTab || character == kEnter || character == kEscape;
}
} // namespace

PropertyWindow::PropertyWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_selected(session.editor), m_model(new PropertyModel(this)),
      m_grid(new QTableView(this)), m_delegate(new PropertyDelegate(*m_grid)), m_label(new QLabel(this))
{
    setObjectName(kForm);
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Properties"));
    m_grid->setObjectName(QStringLiteral("ObjProp"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_label->setObjectName(QStringLiteral("lbl_prop"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connectEditors();
    createCoordinateMenu();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        setNewData(); // the cell left: its editor commits to the row it was opened on
        if (m_editor && !editorOpen())
            m_editor = nullptr; // the view closed it with the cell
        showPropertyDescription();
    });
    followSession();
    // Form_Load: the grid below a strip for the label until the first resize.
    m_grid->setGeometry(0, hx::twipsToPixels(400), width(), height());
}

void PropertyWindow::connectEditors()
{
    m_delegate->keyPressed = [this](QWidget& editor, QKeyEvent& key) { return editorKey(editor, key); };
    connect(m_delegate, &PropertyDelegate::focusLeft, this, [this](QWidget* editor) { editorLeft(*editor); });
    connect(m_delegate, &PropertyDelegate::listDropped, this, [this] {
        if (m_editor == m_delegate->comboBox())
            m_editorChanged = true;
    });
    connect(m_delegate->textBox(), &QLineEdit::textChanged, this, [this] {
        if (m_editor == m_delegate->textBox() && !m_openingEditor)
            m_editorChanged = true;
    });
    SpinBox* spin = m_delegate->spinBox();
    connect(spin, &SpinBox::KeyDown, this, [this](int&, int& shift) { m_shiftHeld = shift == 1; });
    connect(spin, &SpinBox::KeyPress, this, [this](int& keyAscii) { keyAscii = typedIntoEditor(keyAscii); });
    connect(spin, &SpinBox::Change, this, &PropertyWindow::spinChanged);
    connect(spin, &SpinBox::LostFocus, this, [this, spin] { editorLeft(*spin); });
}

void PropertyWindow::createCoordinateMenu()
{
    m_coordinateMenu = new QMenu(QCoreApplication::translate("hx::Properties", "Coordinate"), this);
    m_coordinateMenu->setObjectName(QStringLiteral("mCoordinate"));
    const QStringList captions{QCoreApplication::translate("hx::Properties", "Read position from FS"),
                               QCoreApplication::translate("hx::Properties", "Write position to FS"),
                               QString(), QString()};
    for (int i = 0; i < captions.size(); ++i) {
        QAction* entry = m_coordinateMenu->addAction(captions[i]);
        entry->setObjectName(QStringLiteral("mCoorEntry%1").arg(i));
        connect(entry, &QAction::triggered, this,
                [this, i] { runReported([this, i] { mCoorEntry_Click(i); }); });
    }
}

// ---- following the session

// The rows are the current object's, however it became current; committed
// values go to the editor, which holds the rows' addresses.
void PropertyWindow::followSession()
{
    connect(&m_session.selection, &ObjectSelection::currentChanged, this, &PropertyWindow::showObject);
    connect(&m_session.selection, &ObjectSelection::selectionChanged, this, &PropertyWindow::followSelection);
    connect(this, &PropertyWindow::propertyEdited, this, &PropertyWindow::commitProperty);
    connect(this, &PropertyWindow::roofTypeSwitched, this, [this] { m_selected.switchRoofType(); });
    // Changed by anything but this grid (a roof switch, a retarget, a tool):
    // the rows show the objects as they now are.
    connect(&m_session.editor, &PlacementEditor::objectChanged, this, &PropertyWindow::followObject);
    connect(&m_session.store, &DocumentStore::aboutToSave, this, &PropertyWindow::setNewData);
}

void PropertyWindow::showObject(int index)
{
    const std::vector<GridRow>& rows = m_selected.show(m_session.selection.selected(), index);
    clearPropList(index);
    for (const GridRow& r : rows)
        addPropList(r.name, r.value, r.differs);
}

// The current object came first and built the rows for the selection as it
// then stood: a selection that changed with it needs no second build.
void PropertyWindow::followSelection()
{
    const ObjectSelection& selection = m_session.selection;
    if (!m_selected.shows(selection.selected(), selection.current()))
        showObject(selection.current());
}

void PropertyWindow::followObject(int index)
{
    if (m_committing)
        return;
    std::vector<int> rows;
    switch (m_selected.follow(index, rows)) {
    case SelectedProperties::Follow::Nothing:
        break;
    case SelectedProperties::Follow::Rows:
        for (int row : rows)
            m_model->setDiffers(row, m_selected.rows()[size_t(row)].differs);
        break;
    case SelectedProperties::Follow::Rebuild:
        showObject(m_session.editor.propertiesObject());
        break;
    }
}

void PropertyWindow::commitProperty(int objectIndex, int propertyRow, const QString& value)
{
    m_committing = true;
    runTrapped(QStringLiteral("setProperty"), QStringLiteral("frmXMLList"), [&] {
        using Scope = SelectedProperties::Scope;
        const EditResult result = m_selected.write(objectIndex, propertyRow, value,
                                                   m_currentOnly ? Scope::Current : Scope::Targets);
        // Refused (the history is full): the grid must not keep showing a
        // value the document does not hold.
        if (result.status == EditStatus::Refused)
            showObject(objectIndex);
        else
            showDiffers();
    });
    m_committing = false;
}

// After a write the rows hold the value written; what differs now says so.
void PropertyWindow::showDiffers()
{
    const std::vector<GridRow>& rows = m_selected.rows();
    for (size_t r = 0; r < rows.size() && int(r) < m_model->rowCount(); ++r)
        m_model->setDiffers(int(r), rows[r].differs);
}

// ---- rows

void PropertyWindow::clearPropList(int objectIndex)
{
    // Whatever is open belongs to the rows that go now.
    m_restoreRow = (objectIndex == m_objectIndex && currentRow() >= 0) ? currentRow() : -1;
    hideEditors();
    const pugi::xml_node previous = m_objectNode;
    const int previousIndex = m_objectIndex;
    m_objectIndex = objectIndex;
    const PlacementDocument& document = m_session.document;
    m_objectNode = document.isOpen() ? document.object(objectIndex) : pugi::xml_node();
    m_objectDocument = m_objectNode ? &document.xml() : nullptr;
    m_model->clear();
    // Another object's rows start at its first row, not where the last one was scrolled to.
    if (m_objectNode != previous || objectIndex != previousIndex)
        m_grid->verticalScrollBar()->setValue(0);
}

void PropertyWindow::addPropList(const QString& name, const QString& value, bool differs)
{
    const int row = m_model->rowCount();
    m_model->addRow(name, value, differs);
    if (row == m_restoreRow) {
        setCurrentCell(row, kValueColumn);
        m_restoreRow = -1;
    }
}

int PropertyWindow::getXMLListCount() const
{
    const int index = resolvedObjectIndex();
    return index >= 0 ? index : m_objectIndex;
}

// Where the shown object stands now: -1 when it has left the document.
int PropertyWindow::resolvedObjectIndex() const
{
    if (!m_objectDocument)
        return m_objectIndex;
    const PlacementDocument& document = m_session.document;
    if (!document.isOpen() || &document.xml() != m_objectDocument)
        return -1;
    return document.indexOf(m_objectNode);
}

int PropertyWindow::propertyRowCount() const
{
    return m_model->rowCount();
}

QString PropertyWindow::propertyName(int row) const
{
    return m_model->name(row);
}

QString PropertyWindow::propertyValue(int row) const
{
    return m_model->value(row);
}

void PropertyWindow::writeProperty(int row, const QString& value)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->setValue(row, value);
    const int objectIndex = resolvedObjectIndex();
    // Rows past the list's addresses, and objects that are gone, have nowhere to go.
    if (row < kMaxPropertyRows && objectIndex >= 0)
        Q_EMIT propertyEdited(objectIndex, row, value);
}

int PropertyWindow::currentRow() const
{
    return m_grid->currentIndex().row();
}

int PropertyWindow::currentColumn() const
{
    return m_grid->currentIndex().column();
}

void PropertyWindow::setCurrentCell(int row, int column)
{
    m_grid->setCurrentIndex(m_model->index(row, column));
}

// ---- description and editors

void PropertyWindow::showPropertyDescription()
{
    const int row = currentRow();
    m_label->setText(row >= 0 ? propertyDescription(propertyName(row)) : QString());
}

void PropertyWindow::showPropertyEditor()
{
    const int row = currentRow();
    if (currentColumn() != kValueColumn || row < 0 || row >= kMaxPropertyRows)
        return;
    hideEditors(); // at most one open, and only on the current cell
    const QModelIndex cell = m_model->index(row, kValueColumn);
    m_openingEditor = true;
    m_editorRow = row;
    if (propertyName(row) == QLatin1String("roofType"))
        m_previousRoofType = propertyValue(row);
    m_grid->edit(cell);
    m_editor = m_grid->indexWidget(cell);
    // The item view selects a text box's text; the caret goes after it instead.
    if (m_editor == m_delegate->textBox())
        m_delegate->textBox()->end(false);
    m_openingEditor = false;
    m_editorChanged = false;
}

// The view closes an editor by itself when its cell goes (a reset, another
// current cell): only one it still holds is open.
bool PropertyWindow::editorOpen() const
{
    return m_editor && m_grid->indexWidget(m_model->index(m_editorRow, kValueColumn)) == m_editor;
}

// Closed editors are never committed, so this discards what they hold. One
// the view closed already (its cell left) is not closed again: the view lets
// go of it before it takes the focus back, and that focus loss comes here.
void PropertyWindow::hideEditors()
{
    const bool open = editorOpen();
    QWidget* editor = m_editor;
    m_editor = nullptr;
    if (open)
        m_delegate->close(editor);
}

// ---- committing

void PropertyWindow::setNewData()
{
    runTrapped(QStringLiteral("setNewData"), kForm, [this] {
        if (!m_editorChanged)
            return;
        // Cleared first: the writes below may refill the grid and come back here.
        m_editorChanged = false;
        const int row = m_editorRow;
        if (!m_editor || row < 0 || row >= m_model->rowCount())
            return;
        // A key or the dropped-down list counts as a change even when the value
        // stays: such a commit would only take an undo step that changes nothing.
        const QString value = m_delegate->editorText(m_editor);
        if (value == propertyValue(row))
            return;
        const bool roofType =
            m_editor == m_delegate->comboBox() && propertyName(row) == QLatin1String("roofType");
        writeProperty(row, value);
        if (roofType && value != m_previousRoofType)
            Q_EMIT roofTypeSwitched();
    });
}

// The spin box writes every value within its range at once.
void PropertyWindow::spinChanged()
{
    SpinBox* spin = m_delegate->spinBox();
    if (m_editor != spin || m_openingEditor)
        return;
    // The spin box clamps its text as the focus leaves; when the user changed
    // nothing, that writes nothing (an empty box of differing values would
    // otherwise give every object its minimum).
    if (spin->isLeaving() && !m_editorChanged)
        return;
    m_editorChanged = true;
    bool numeric = false;
    const double value = spin->Text().trimmed().toDouble(&numeric);
    if (numeric && value >= spin->Min() && value <= spin->Max())
        writeProperty(m_editorRow, spin->Text());
}

void PropertyWindow::editorLeft(QWidget& editor)
{
    if (&editor != m_editor)
        return; // closed already, and discarded
    setNewData();
    hideEditors();
}

// ---- keys

void PropertyWindow::processKeyPress(int character)
{
    runTrapped(QStringLiteral("processKeyPress"), kForm, [this, character] {
        const PositionField* position = positionField(propertyName(currentRow()));
        if (character == kTab) {
            tabMove();
        } else if (character == kEnter) {
            if (editorOpen()) {
                setNewData();
                hideEditors();
            } else {
                showPropertyEditor();
            }
        } else if (character == kEscape) {
            hideEditors();
        } else if ((character == 'r' || character == 'w') && position) {
            mCoorEntry_Click(character == 'r' ? 0 : 1);
        }
    });
}

void PropertyWindow::tabMove()
{
    const bool wasOpen = editorOpen();
    if (wasOpen)
        setNewData();
    hideEditors(); // committed, and opened again on the next row
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0)
        return;
    if (m_shiftHeld) {
        if (row > 0) {
            setCurrentCell(row - 1, column);
            if (row - 1 > 2 && !rowIsVisible(row - 3))
                scrollRows(-1);
            if (row - 1 <= 2)
                m_grid->verticalScrollBar()->setValue(0);
        }
    } else if (row < m_model->rowCount() - 1) {
        setCurrentCell(row + 1, column);
        if (!(row + 1 < m_model->rowCount() - 3 && rowIsVisible(row + 3)))
            scrollRows(1);
    }
    if (wasOpen)
        showPropertyEditor();
}

bool PropertyWindow::rowIsVisible(int row) const
{
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 0));
    return cell.isValid() && cell.top() >= 0 && cell.bottom() <= m_grid->viewport()->rect().bottom();
}

void PropertyWindow::scrollRows(int rows)
{
    QScrollBar* bar = m_grid->verticalScrollBar();
    bar->setValue(bar->value() + rows);
}

int PropertyWindow::filterPropertyKey(int character) const
{
    return hx::filterPropertyKey(propertyName(currentRow()), character);
}

// A character typed into an editor: the keys first, then the row's character
// set. Tab, Enter and Esc are spent on the keys and never reach the editor.
int PropertyWindow::typedIntoEditor(int character)
{
    processKeyPress(character);
    return isCommitKey(character) ? 0 : filterPropertyKey(character);
}

bool PropertyWindow::editorKey(QWidget& editor, QKeyEvent& key)
{
    m_shiftHeld = key.modifiers() == Qt::ShiftModifier;
    if (&editor == m_delegate->comboBox())
        m_editorChanged = true;
    const int character = typedCharacter(key);
    if (character == 0)
        return false;
    if (&editor == m_grid) {
        processKeyPress(character);
        return true;
    }
    // The character sets only keep or drop, so the editor gets the key as it came or not at all.
    return typedIntoEditor(character) == 0;
}

bool PropertyWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While an editor is open the grid only sees the keys the editor left
    // alone (an arrow in a text box): they must not move the current cell under it.
    if (event->type() == QEvent::KeyPress && watched == m_grid)
        return editorOpen() || editorKey(*m_grid, *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonRelease && watched == m_grid->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        ObjProp_MouseUp(mouse->button(), mouse->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- mouse and the coordinate menu

void PropertyWindow::ObjProp_MouseUp(Qt::MouseButton button, const QPoint& position)
{
    runTrapped(QStringLiteral("ObjProp_MouseUp"), kForm, [this, button, position] {
        if (m_model->rowCount() == 0)
            return;
        if (button == Qt::RightButton) {
            const QModelIndex cell = m_grid->indexAt(position);
            if (!cell.isValid())
                return;
            setCurrentCell(cell.row(), cell.column());
            showCoordinateMenu(cell.row(), m_grid->viewport()->mapToGlobal(position));
        } else if (button == Qt::LeftButton) {
            showPropertyDescription();
            if (currentColumn() == kValueColumn)
                showPropertyEditor();
        }
    });
}

void PropertyWindow::showCoordinateMenu(int row, const QPoint& globalPosition)
{
    const PositionField* field = positionField(propertyName(row));
    if (!field)
        return;
    const QList<QAction*> entries = m_coordinateMenu->actions();
    const QString word = QCoreApplication::translate("hx::Properties", field->word);
    entries[2]->setText(QCoreApplication::translate("hx::Properties", "Read %1 from FS").arg(word));
    entries[3]->setText(QCoreApplication::translate("hx::Properties", "Write %1 to FS").arg(word));
    m_coordinateMenu->popup(globalPosition);
}

void PropertyWindow::mCoorEntry_Click(int index)
{
    const QString caption = index >= 0 && index < 4 ? m_coordinateMenu->actions()[index]->text() : QString();
    for (const PositionField& field : kPositionFields) {
        const bool named = caption.contains(QCoreApplication::translate("hx::Properties", field.word));
        if (index == 0 || (index == 2 && named))
            readIntoRow(field);
        else if (index == 1 || (index == 3 && named))
            writeFromRow(field);
        if (index >= 2 && named)
            return; // one value only, the first the caption names
    }
}

void PropertyWindow::readIntoRow(const PositionField& field)
{
    const int row = m_model->findRow(QLatin1String(field.row));
    const double value = (m_session.sim().*field.read)();
    if (row < 0)
        return;
    // The aircraft stands at one place: only the object shown first goes there.
    const QScopedValueRollback<bool> currentOnly(m_currentOnly, true);
    writeProperty(row, formatNumber(value));
}

void PropertyWindow::writeFromRow(const PositionField& field)
{
    const int row = m_model->findRow(QLatin1String(field.row));
    if (row >= 0)
        (m_session.sim().*field.write)(leadingNumber(propertyValue(row)));
}

// ---- layout

void PropertyWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void PropertyWindow::Form_Resize()
{
    runTrapped(QStringLiteral("Form_Resize"), kForm, [this] {
        const int dockState = m_dockState ? m_dockState() : 0;
        const double scale = twipsPerPixel();
        const auto layout =
            propertyLayout(dockState, roundToInt(width() * scale), roundToInt(height() * scale));
        if (layout) {
            m_grid->setGeometry(twipsToPixels(layout->grid));
            m_label->setGeometry(twipsToPixels(layout->label));
        }
        // The room inside the frame beside a vertical scroll bar, so the two
        // columns never need a horizontal one.
        const int width = m_grid->width() - 2 * m_grid->frameWidth() -
                          m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
        m_grid->setColumnWidth(0, roundToInt(width * 2 / 5.0));
        m_grid->setColumnWidth(kValueColumn, roundToInt(width * 3 / 5.0));
    });
}

} // namespace hx
