// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/errors.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/widgets/plaincharacter.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementlistmodel.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

namespace hx {

namespace {
const QString kMainForm = QStringLiteral("MDIForm1");

} // namespace

PlacementListWindow::PlacementListWindow(Session& session, QWidget* parent)
    : QMdiSubWindow(parent), m_session(session), m_grid(new QTableView(this)),
      m_model(new PlacementListModel(session.document, this))
{
    setObjectName(QStringLiteral("frmXMLList"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_grid->setObjectName(QStringLiteral("XMLList"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    // Fixed row heights: nothing measures all rows of a large file.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    setWidget(m_grid);
    connect(m_grid, &QTableView::clicked, this, &PlacementListWindow::XMLListClick);
    connect(m_grid, &QTableView::customContextMenuRequested, this, &PlacementListWindow::showContextMenu);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { m_grid->horizontalHeader()->setVisible(m_model->rowCount() > 0); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { m_grid->horizontalHeader()->setVisible(true); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this] { m_grid->horizontalHeader()->setVisible(m_model->rowCount() > 0); });
}

PlacementListWindow::~PlacementListWindow() = default;

QAction* PlacementListWindow::mainAction(const char* name) const
{
    return m_windows.main ? m_windows.main->action(QString::fromLatin1(name)) : nullptr;
}

void PlacementListWindow::wire(const Windows& windows)
{
    m_windows = windows;
    if (CatalogueWindow* tree = windows.tree)
        m_model->setNameLookup([tree](const QString& key) { return tree->getObjectName(key); });
    wireUndo();
    if (windows.main)
        wireCommands(*windows.main);
}

void PlacementListWindow::wireUndo()
{
    UndoHistory& undo = m_session.undo;
    DocumentStore& store = m_session.store;
    connect(&store, &DocumentStore::created, &undo, &UndoHistory::reset);
    connect(&store, &DocumentStore::loaded, &undo, &UndoHistory::reset);
    connect(&store, &DocumentStore::closed, &undo, &UndoHistory::reset);
    connect(&undo, &UndoHistory::restored, this, &PlacementListWindow::restoredByUndo);
    connect(&undo, &UndoHistory::stepsChanged, this, &PlacementListWindow::updateUndoMenu);
    if (CatalogueWindow* tree = m_windows.tree)
        connect(&undo, &UndoHistory::catalogueChanged, tree, &CatalogueWindow::rescanObjTree);
    if (MainWindow* main = m_windows.main)
        connect(main, &MainWindow::shuttingDown, &undo, &UndoHistory::clearUndoSteps);
}

void PlacementListWindow::wireCommands(MainWindow& main)
{
    const struct
    {
        const char* entry;
        void (PlacementListWindow::*handler)();
    } commands[] = {
        {"mAddNewBefore", &PlacementListWindow::mAddNewBefore_Click},
        {"mAddNewEnd", &PlacementListWindow::mAddNewEnd_Click},
        {"mUpdateObject", &PlacementListWindow::mUpdateObject_Click},
        {"mRemoveObject", &PlacementListWindow::mRemoveObject_Click},
        {"mMoveUp", &PlacementListWindow::mMoveUp_Click},
        {"mMoveDown", &PlacementListWindow::mMoveDown_Click},
        {"mUndo", &PlacementListWindow::mUndo_Click},
    };
    for (const auto& c : commands) {
        if (QAction* a = mainAction(c.entry))
            connect(a, &QAction::triggered, this, c.handler);
    }
    if (QMenu* edit = main.menu(QStringLiteral("mEdit")))
        connect(edit, &QMenu::aboutToShow, this, &PlacementListWindow::updateUndoMenu);
}

void PlacementListWindow::showDocument(const QString& caption)
{
    setWindowTitle(caption);
    showMaximized();
    fillXMLList();
    XMLListClick();
}

void PlacementListWindow::closeForCommand()
{
    if (isHidden())
        return;
    m_closingForCommand = true;
    close();
    m_closingForCommand = false;
}

void PlacementListWindow::closeEvent(QCloseEvent* event)
{
    if (m_session.document.isOpen()) {
        const Answer a = prompts().message(
            Message::yesNo(QStringLiteral("Do you want to save the currently open XML file?"),
                           QStringLiteral("HalvoretXML")));
        if (a == Answer::Yes)
            runReported([this] { m_session.store.saveXML(); });
    }
    if (!m_closingForCommand && m_session.document.isOpen()) {
        m_session.store.closeXML();
        if (m_windows.properties)
            m_windows.properties->clearPropList(0);
    }
    event->accept();
}

bool PlacementListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QMdiSubWindow::eventFilter(watched, event);
    // Only the plain letters act; with Ctrl or Alt the key is the menus'.
    const QChar typed = plainCharacter(*static_cast<QKeyEvent*>(event));
    const int row = selectedRow();
    if (typed == u'r') {
        if (rowCount() >= 2)
            runReported([this] { removeObject(); });
    } else if (typed == u'a') {
        if (row >= 2)
            runReported([this] { moveUp(); });
    } else if (typed == u'z') {
        if (row >= 1 && row < rowCount() - 1)
            runReported([this] { moveDown(); });
    } else if (typed.isNull()) {
        return QMdiSubWindow::eventFilter(watched, event);
    }
    // Other characters would jump rows by the grid's own type-ahead search.
    return true;
}

void PlacementListWindow::showContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_grid->indexAt(pos);
    if (!index.isValid())
        return;
    selectRow(index.row() + 1);
    setXMLListMenuOptions();
    if (QMenu* menu = m_windows.main ? m_windows.main->menu(QStringLiteral("mXMLList")) : nullptr)
        menu->popup(m_grid->viewport()->mapToGlobal(pos));
}

int PlacementListWindow::selectedRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() && m_model->rowCount() > 0 ? current.row() + 1 : 0;
}

int PlacementListWindow::rowCount() const
{
    const int objects = m_model->rowCount();
    return objects > 0 ? objects + 1 : 0;
}

QString PlacementListWindow::cellText(int row, int column) const
{
    if (row == 0 && rowCount() > 0)
        return m_model->headerData(column, Qt::Horizontal).toString();
    return m_model->cellText(row - 1, column);
}

void PlacementListWindow::selectRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    const QModelIndex index = m_model->index(row - 1, 0);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
}

pugi::xml_node PlacementListWindow::selectedObject() const
{
    const int row = selectedRow();
    return row >= 1 && m_session.document.isOpen() ? m_session.document.object(row - 1) : pugi::xml_node();
}

void PlacementListWindow::fillXMLList()
{
    m_model->refill();
    m_addressObject = -1;
    if (rowCount() == 0) {
        if (m_windows.properties)
            m_windows.properties->clearPropList(0);
        return;
    }
    selectRow(1);
}

void PlacementListWindow::updateXMLList()
{
    const int row = selectedRow();
    const int top = m_grid->verticalScrollBar()->value();
    fillXMLList();
    if (row < 1 || rowCount() < 2)
        return;
    selectRow(std::min(row, rowCount() - 1));
    m_grid->verticalScrollBar()->setValue(top);
    // Keeps the property grid on the object the list now selects, so an edit
    // cannot land on an object that took the old index.
    XMLListClick();
}

void PlacementListWindow::addXMLListItem(int objectIndex, int insertAfter)
{
    if (rowCount() < 2) {
        fillXMLList();
        return;
    }
    if (insertAfter == -1) {
        m_model->objectInserted(objectIndex);
        selectRow(rowCount() - 1);
        m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtTop);
        return;
    }
    const int row = selectedRow();
    m_model->objectInserted(objectIndex);
    selectRow(row);
}

void PlacementListWindow::removeXMLListItem(int count)
{
    const int row = selectedRow();
    if (rowCount() - count < 2) {
        m_model->refill();
        return;
    }
    m_model->objectRemoved(row - 1, count);
    selectRow(std::min(row, rowCount() - 1));
}

void PlacementListWindow::XMLListClick()
{
    const pugi::xml_node object = rowCount() >= 2 ? selectedObject() : pugi::xml_node();
    if (!object)
        return;
    const int index = selectedRow() - 1;
    fillPropertyGrid(object, index);
    const CatalogueFocus focus = catalogueFocus(object);
    if (m_windows.tree && !focus.key.isEmpty())
        m_windows.tree->setObjTreeItem(focus.key);
    if (m_windows.preview && focus.picture)
        m_windows.preview->loadPreviewPicture(focus.key);
    if (buildingElement(object))
        m_templates.remember(kindElement(object));
    Q_EMIT rowSelected(index + 1);
}

void PlacementListWindow::fillPropertyGrid(const pugi::xml_node& object, int index)
{
    const std::vector<PropertyRow> rows = propertyRows(object);
    if (PropertyWindow* props = m_windows.properties) {
        props->clearPropList(index);
        for (const PropertyRow& r : rows)
            props->addPropList(r.name, r.value);
    }
    for (size_t p = 0; p < rows.size(); ++p)
        m_addresses[p] = rows[p].address;
    m_addressObject = index;
    m_addressRows = int(rows.size());
}

PropertyAddress PlacementListWindow::propertyAddress(int propertyRow) const
{
    return propertyRow >= 0 && propertyRow < kPropertyRowLimit ? m_addresses[size_t(propertyRow)]
                                                               : PropertyAddress{};
}

void PlacementListWindow::setProperty(int objectIndex, int propertyRow, const QString& value)
{
    runTrapped(QStringLiteral("setProperty"), QStringLiteral("frmXMLList"), [&] {
        // Only the object the address table describes can be written.
        if (rowCount() < 2 || objectIndex != m_addressObject || propertyRow < 0 ||
            propertyRow >= m_addressRows)
            return;
        const PropertyAddress address = m_addresses[size_t(propertyRow)];
        const pugi::xml_node object = m_session.document.object(objectIndex);
        if (!object || !address.exists())
            return;
        if (!m_session.undo.saveUndoStep(UndoChangeParameter)) {
            // Refused (the history is full): the grid must not keep showing a
            // value the document does not hold.
            fillPropertyGrid(object, objectIndex);
            return;
        }
        if (writeProperty(object, address, value))
            m_session.document.objectChanged(objectIndex);
    });
}

bool PlacementListWindow::addNewObject(const QString& key, bool before, double latitude, double longitude)
{
    PlacementDocument& document = m_session.document;
    if (!document.isOpen() || key.isEmpty())
        return false;
    const int row = selectedRow();
    const bool insertBefore = before && row >= 1 && rowCount() >= 2;
    if (!m_session.undo.saveUndoStep(UndoAddObject))
        return false;
    const NewObjectPlace place{latitude, longitude, m_session.sim().readSimHeading()};
    const pugi::xml_node anchor = insertBefore ? document.object(row - 1) : pugi::xml_node();
    const pugi::xml_node created = insertNewObject(document, key, anchor, place, m_templates);
    if (insertBefore) {
        // Before a nested object the new one stands before the element that
        // holds it, rows above the selected one.
        const int index = document.indexOf(created);
        addXMLListItem(index, index);
        selectRow(index + 1);
    } else
        addXMLListItem(document.indexOf(created), -1);
    XMLListClick();
    return true;
}

void PlacementListWindow::UpdateObject(const QString& key)
{
    const pugi::xml_node object = rowCount() >= 2 ? selectedObject() : pugi::xml_node();
    const ObjectKind kind = objectKind(object);
    if (!object || key.isEmpty() || (kind != ObjectKind::LibraryObject && kind != ObjectKind::Effect))
        return;
    if (!m_session.undo.saveUndoStep(UndoChangeParameter))
        return;
    retargetObject(object, key);
    m_session.document.objectChanged(selectedRow() - 1);
}

void PlacementListWindow::switchRoofType()
{
    // The roofType just committed is the property grid's object, which the
    // list's selection may have left (arrow keys, a right click) without the
    // grid being refilled: switching the selected one would reset its roof.
    const int index = m_addressObject;
    const pugi::xml_node object =
        rowCount() >= 2 && index >= 0 ? m_session.document.object(index) : pugi::xml_node();
    const pugi::xml_node building = buildingElement(object);
    if (!building || !m_session.undo.saveUndoStep(UndoChangeParameter))
        return;
    applyRoofType(building);
    m_session.document.objectChanged(index);
    if (index == selectedRow() - 1)
        XMLListClick();
    else
        fillPropertyGrid(object, index);
}

void PlacementListWindow::moveUp()
{
    moveSelected(true);
}

void PlacementListWindow::moveDown()
{
    moveSelected(false);
}

void PlacementListWindow::moveSelected(bool upwards)
{
    const int row = selectedRow();
    PlacementDocument& document = m_session.document;
    const pugi::xml_node moved = row >= 1 ? document.object(row - 1) : pugi::xml_node();
    if (!moved)
        return;
    const pugi::xml_node other = moveObjectPair(moved, upwards);
    if (!other) {
        logStatus(upwards ? QStringLiteral("Not moved: no object above it in the same element")
                          : QStringLiteral("Not moved: no object below it in the same element"));
        return;
    }
    document.structureChanged();
    m_model->objectsSwapped(moved, other);
    selectRow(document.indexOf(moved) + 1);
    XMLListClick();
}

void PlacementListWindow::removeObject()
{
    const pugi::xml_node object = rowCount() >= 2 ? selectedObject() : pugi::xml_node();
    if (!object || !m_session.undo.saveUndoStep(UndoRemoveObject))
        return;
    if (m_windows.tree && !m_windows.tree->selectedKey().isEmpty())
        logStatus(QStringLiteral("Object ") + m_windows.tree->selectedText() + QStringLiteral(" removed"));
    const int gone = removeObjectPair(object);
    m_session.document.structureChanged();
    m_addressObject = -1;
    removeXMLListItem(gone);
    XMLListClick();
}

void PlacementListWindow::setXMLListMenuOptions()
{
    const int row = selectedRow();
    if (QAction* up = mainAction("mMoveUp"))
        up->setEnabled(row >= 2);
    if (QAction* down = mainAction("mMoveDown"))
        down->setEnabled(row >= 1 && row < rowCount() - 1);
}

QString PlacementListWindow::currentXMLKind() const
{
    const pugi::xml_node object = rowCount() >= 2 ? selectedObject() : pugi::xml_node();
    return QString::fromUtf8(kindElement(object).name());
}

bool PlacementListWindow::currentXMLIsLibraryObject() const
{
    return currentXMLKind() == QLatin1String("LibraryObject");
}

bool PlacementListWindow::currentXMLIsEffect() const
{
    return currentXMLKind() == QLatin1String("Effect");
}

void PlacementListWindow::restoredByUndo()
{
    fillXMLList();
    XMLListClick();
}

void PlacementListWindow::updateUndoMenu()
{
    const UndoMenuState state = m_session.undo.updateUndoMenu();
    QAction* undo = mainAction("mUndo");
    if (!undo)
        return;
    undo->setEnabled(state.enabled);
    if (state.caption)
        undo->setText(*state.caption);
}

void PlacementListWindow::addCommand(bool before)
{
    CatalogueWindow* tree = m_windows.tree;
    // The menu states are left alone while the root is selected, so an entry
    // may still be enabled from the object selected before: the root and the
    // categories are no objects.
    if (!tree || !m_session.document.isOpen() || !(tree->selectedIsPlaceable() || tree->selectedIsMisc()))
        return;
    const QString key = tree->selectedKey();
    const double latitude = m_session.sim().readSimLatitude();
    const double longitude = m_session.sim().readSimLongitude();
    if (addNewObject(key, before, latitude, longitude))
        logStatus(tree->selectedText() + QStringLiteral(" added"));
}

void PlacementListWindow::mAddNewBefore_Click()
{
    runTrapped(QStringLiteral("mAddNewBefore_Click"), kMainForm, [this] { addCommand(true); });
}

void PlacementListWindow::mAddNewEnd_Click()
{
    runTrapped(QStringLiteral("mAddNewEnd_Click"), kMainForm, [this] { addCommand(false); });
}

void PlacementListWindow::mUpdateObject_Click()
{
    runTrapped(QStringLiteral("mUpdateObject_Click"), kMainForm, [this] {
        // As for the add commands, the entry may be enabled from an earlier
        // selection: only a library entry retargets a library object, only an
        // effect an effect.
        const CatalogueWindow* tree = m_windows.tree;
        if (tree && ((tree->selectedIsLibraryObject() && currentXMLIsLibraryObject()) ||
                     (tree->selectedIsEffect() && currentXMLIsEffect())))
            UpdateObject(tree->selectedKey());
    });
}

void PlacementListWindow::mRemoveObject_Click()
{
    runTrapped(QStringLiteral("mRemoveObject_Click"), kMainForm, [this] { removeObject(); });
}

void PlacementListWindow::mMoveUp_Click()
{
    runReported([this] { moveUp(); });
}

void PlacementListWindow::mMoveDown_Click()
{
    runReported([this] { moveDown(); });
}

void PlacementListWindow::mUndo_Click()
{
    runReported([this] { m_session.undo.undoLastStep(); });
}

} // namespace hx
