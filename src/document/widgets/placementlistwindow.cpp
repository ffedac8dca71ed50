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
    : QMdiSubWindow(parent), m_session(session), m_grid(new QTableView(this)), m_model(&session.listModel)
{
    setObjectName(QStringLiteral("frmXMLList"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_grid->setObjectName(QStringLiteral("XMLList"));
    // While rows come and go the view moves its own current row; the session's
    // selection follows the change itself and the row then follows it.
    // Connected before the view's selection model exists, so these come first.
    for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(m_model, about, this, [this] { m_following = true; });
    for (auto after : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, after, this, [this] { m_following = false; });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_following = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_following = false; });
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
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PlacementListWindow::rowBecameCurrent);
    connect(&session.selection, &ObjectSelection::currentChanged, this, &PlacementListWindow::followCurrent);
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
    wireUndo();
    if (windows.main)
        wireCommands(*windows.main);
}

void PlacementListWindow::wireUndo()
{
    UndoHistory& undo = m_session.undo;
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
    if (!m_closingForCommand && m_session.document.isOpen())
        m_session.store.closeXML();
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

// A click, an arrow key or selectRow: the row's object becomes the current one.
void PlacementListWindow::rowBecameCurrent(const QModelIndex& index)
{
    if (!m_following)
        m_session.selection.setCurrent(index.isValid() ? index.row() : -1);
}

// The current object changed, by this list or by anything else: the row follows.
void PlacementListWindow::followCurrent(int index)
{
    m_following = true;
    if (index < 0 || index >= m_model->rowCount()) {
        m_grid->selectionModel()->clearCurrentIndex();
        m_grid->selectionModel()->clearSelection();
    } else if (m_grid->currentIndex().row() != index || !m_grid->selectionModel()->isRowSelected(index)) {
        selectRow(index + 1);
    }
    m_following = false;
}

void PlacementListWindow::XMLListClick()
{
    m_session.selection.setCurrent(selectedRow() - 1);
    m_session.selection.reannounce();
}

PropertyAddress PlacementListWindow::propertyAddress(int propertyRow) const
{
    return m_session.editor.propertyAddress(propertyRow);
}

void PlacementListWindow::setProperty(int objectIndex, int propertyRow, const QString& value)
{
    runTrapped(QStringLiteral("setProperty"), QStringLiteral("frmXMLList"),
               [&] { m_session.editor.setProperty(objectIndex, propertyRow, value); });
}

void PlacementListWindow::showResult(const EditResult& result)
{
    if (result.done() && result.index >= 0)
        m_session.selection.setCurrent(result.index);
}

bool PlacementListWindow::addNewObject(const QString& key, bool before, double latitude, double longitude)
{
    const int current = m_session.selection.current();
    const NewObjectPlace place{latitude, longitude, m_session.sim().readSimHeading()};
    const EditResult result =
        m_session.editor.addNewObject(key, before && current >= 0 ? current : kAtEnd, place);
    showResult(result);
    if (result.done() && !before)
        m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtTop);
    return result.done();
}

void PlacementListWindow::UpdateObject(const QString& key)
{
    m_session.editor.UpdateObject(m_session.selection.current(), key);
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
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    PlacementEditor& editor = m_session.editor;
    const EditResult moved = upwards ? editor.moveUp(current) : editor.moveDown(current);
    if (moved.status == EditStatus::Nothing)
        logStatus(upwards ? QStringLiteral("Not moved: no object above it in the same element")
                          : QStringLiteral("Not moved: no object below it in the same element"));
    showResult(moved);
}

void PlacementListWindow::removeObject()
{
    const int current = m_session.selection.current();
    if (current < 0)
        return;
    // The catalogue shows the current object, so its entry names the object.
    const QString name = m_windows.tree ? m_windows.tree->selectedText() : QString();
    const bool named = m_windows.tree && !m_windows.tree->selectedKey().isEmpty();
    if (m_session.editor.removeObject(current).done() && named)
        logStatus(QStringLiteral("Object ") + name + QStringLiteral(" removed"));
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
    return QString::fromUtf8(kindElement(m_session.currentObject()).name());
}

bool PlacementListWindow::currentXMLIsLibraryObject() const
{
    return currentXMLKind() == QLatin1String("LibraryObject");
}

bool PlacementListWindow::currentXMLIsEffect() const
{
    return currentXMLKind() == QLatin1String("Effect");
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
    runReported([this] { m_session.editor.undo(); });
}

} // namespace hx
