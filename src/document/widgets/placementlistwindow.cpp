// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/widgets/plaincharacter.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementlistmodel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

namespace hx {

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
    connect(&session.editor, &PlacementEditor::documentClosed, this, &PlacementListWindow::documentClosed);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { m_grid->horizontalHeader()->setVisible(m_model->rowCount() > 0); });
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
    hide();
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
    ObjectCommands& commands = m_session.commands;
    if (typed == u'r') {
        if (rowCount() >= 2)
            runReported([&] { commands.removeCurrent(); });
    } else if (typed == u'a') {
        if (row >= 2)
            runReported([&] { commands.moveCurrent(true); });
    } else if (typed == u'z') {
        if (row >= 1 && row < rowCount() - 1)
            runReported([&] { commands.moveCurrent(false); });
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
