// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "common/widgets/plaincharacter.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementlistmodel.h"
#include "document/widgets/findbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

namespace hx {

PlacementListWindow::PlacementListWindow(Session& session, QWidget* parent)
    : QMdiSubWindow(parent), m_session(session), m_grid(new QTableView(this)),
      m_findBar(new FindBar(session, this)), m_model(&session.listModel)
{
    setObjectName(QStringLiteral("frmXMLList"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_grid->setObjectName(QStringLiteral("XMLList"));
    followRowChanges();
    setUpGrid();
    layOutBody();
    followSession();
}

// While rows come and go the view moves its own current row; the session's
// selection follows the change itself and the row then follows it.
// Connected before the view's selection model exists, so these come first.
void PlacementListWindow::followRowChanges()
{
    for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(m_model, about, this, [this] { m_following = true; });
    for (auto after : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, after, this, [this] { m_following = false; });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_following = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_following = false; });
}

void PlacementListWindow::setUpGrid()
{
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    // Fixed row heights: nothing measures all rows of a large file.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
}

// The find bar above the rows, hidden until asked for.
void PlacementListWindow::layOutBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_findBar);
    column->addWidget(m_grid);
    m_findBar->hide();
    connect(m_findBar, &FindBar::closed, this, [this] { m_grid->setFocus(Qt::OtherFocusReason); });
    setWidget(body);
}

void PlacementListWindow::followSession()
{
    connect(m_grid, &QTableView::clicked, this, &PlacementListWindow::XMLListClick);
    connect(m_grid, &QTableView::customContextMenuRequested, this, &PlacementListWindow::showContextMenu);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &PlacementListWindow::rowBecameCurrent);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PlacementListWindow::rowsBecameSelected);
    connect(&m_session.selection, &ObjectSelection::currentChanged, this,
            &PlacementListWindow::followCurrent);
    connect(&m_session.selection, &ObjectSelection::selectionChanged, this,
            &PlacementListWindow::followSelection);
    connect(&m_session.editor, &PlacementEditor::documentClosed, this, &PlacementListWindow::documentClosed);
    // A reset forgets the view's selection (after the view's own selection
    // model has heard of it): it is the session's again. A removal of many
    // ranges resets the rows and may leave the session's selection as it was.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_grid->horizontalHeader()->setVisible(m_model->rowCount() > 0);
        followSelection();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this] { m_grid->horizontalHeader()->setVisible(true); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this] { m_grid->horizontalHeader()->setVisible(m_model->rowCount() > 0); });
}

PlacementListWindow::~PlacementListWindow() = default;

// With no document open the window shows none and names none.
void PlacementListWindow::documentClosed()
{
    setWindowTitle(QString());
    m_findBar->hide();
    hide();
}

void PlacementListWindow::showDocument(const QString& caption)
{
    setWindowTitle(caption);
    showMaximized();
}

bool PlacementListWindow::closeForCommand()
{
    if (isHidden())
        return true;
    m_closingForCommand = true;
    const bool closed = close();
    m_closingForCommand = false;
    return closed;
}

void PlacementListWindow::closeEvent(QCloseEvent* event)
{
    if (m_session.store.closeAskingToSave(!m_closingForCommand))
        event->accept();
    else
        event->ignore();
}

bool PlacementListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QMdiSubWindow::eventFilter(watched, event);
    // Only the plain letters act; with Ctrl or Alt the key is the menus'.
    const QChar typed = plainCharacter(*static_cast<QKeyEvent*>(event));
    const int row = selectedRow();
    ObjectCommands& commands = m_session.commands;
    // A selection of several moves as a block, whichever row is current.
    const bool several = m_session.selection.selected().size() > 1;
    if (typed == u'r') {
        if (rowCount() >= 2)
            runReported([&] { commands.removeSelected(); });
    } else if (typed == u'a') {
        if (row >= 2 || several)
            runReported([&] { commands.moveSelected(true); });
    } else if (typed == u'z') {
        if ((row >= 1 && row < rowCount() - 1) || several)
            runReported([&] { commands.moveSelected(false); });
    } else if (typed.isNull()) {
        return QMdiSubWindow::eventFilter(watched, event);
    }
    // Other characters would jump rows by the grid's own type-ahead search.
    return true;
}

void PlacementListWindow::showFindBar()
{
    if (m_session.document.isOpen())
        m_findBar->open();
}

void PlacementListWindow::showContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_grid->indexAt(pos);
    if (!index.isValid())
        return;
    // A right-click inside the selection keeps it for the menu's commands.
    if (!m_grid->selectionModel()->isRowSelected(index.row()))
        selectRow(index.row() + 1);
    if (m_contextMenu)
        m_contextMenu->popup(m_grid->viewport()->mapToGlobal(pos));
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
void PlacementListWindow::rowBecameCurrent(const QModelIndex&)
{
    takeViewSelection();
}

// Shift and Ctrl with a click or an arrow key, Ctrl+A: the rows become the
// selected objects.
void PlacementListWindow::rowsBecameSelected()
{
    takeViewSelection();
}

// The view moves its current row and its selection one after the other; each
// step hands the whole state over, so the session ends as the view stands.
void PlacementListWindow::takeViewSelection()
{
    if (m_following)
        return;
    const QModelIndex current = m_grid->currentIndex();
    const QItemSelectionModel* model = m_grid->selectionModel();
    int currentObject = current.isValid() ? current.row() : -1;
    std::vector<int> rows;
    for (const QItemSelectionRange& range : model->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    }
    // A current row the user took out of the selection (Ctrl+click), or one
    // the view has yet to select, is not the object shown: the one shown
    // stays while it is selected, else the first one left is.
    if (currentObject >= 0 && !model->isRowSelected(currentObject)) {
        const int shown = m_session.selection.current();
        currentObject = shown >= 0 && model->isRowSelected(shown) ? shown : -1;
    }
    const QScopedValueRollback<bool> fromView(m_fromView, true);
    if (rows.empty())
        m_session.selection.setCurrent(-1);
    else
        m_session.selection.setSelection(std::move(rows), currentObject);
}

// The current object changed, by this list or by anything else: the row follows.
void PlacementListWindow::followCurrent(int)
{
    followSelection();
}

void PlacementListWindow::followSelection()
{
    if (m_fromView)
        return;
    const ObjectSelection& selection = m_session.selection;
    const int index = selection.current();
    QItemSelectionModel* model = m_grid->selectionModel();
    const QScopedValueRollback<bool> following(m_following, true);
    if (index < 0 || index >= m_model->rowCount()) {
        model->clearCurrentIndex();
        model->clearSelection();
        return;
    }
    QItemSelection rows;
    const std::vector<int>& selected = selection.selected();
    const int last = m_model->columnCount() - 1;
    // Before the session has followed a change its places may lie past the rows.
    for (size_t i = 0; i < selected.size() && selected[i] < m_model->rowCount();) {
        size_t j = i;
        while (j + 1 < selected.size() && selected[j + 1] == selected[j] + 1 &&
               selected[j + 1] < m_model->rowCount())
            ++j;
        rows.select(m_model->index(selected[i], 0), m_model->index(selected[j], last));
        i = j + 1;
    }
    model->select(rows, QItemSelectionModel::ClearAndSelect);
    model->setCurrentIndex(m_model->index(index, 0), QItemSelectionModel::NoUpdate);
}

void PlacementListWindow::XMLListClick()
{
    // A click with Shift or Ctrl has already made its selection. A Ctrl+click
    // that took the current row out leaves the view's current row on it: the
    // row of the object now shown becomes current. Only a row the selection
    // does not hold yet replaces it.
    const int row = selectedRow() - 1;
    if (row >= 0 && !m_grid->selectionModel()->isRowSelected(row) && m_session.selection.current() >= 0)
        followSelection();
    else if (m_session.selection.current() != row)
        m_session.selection.setCurrent(row);
    m_session.selection.reannounce();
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

} // namespace hx
