// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/cataloguewindow.h"

#include "app/entrystates.h"
#include "app/session.h"
#include "catalogue/cataloguefilter.h"
#include "catalogue/widgets/objtreeview.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "common/widgets/twipsitem.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace hx {

namespace {
const QString kForm = QStringLiteral("frmObjTree");

// How the tree sits in the window for each dock state, in twips: it is fitted
// only when the window is larger than the margins.
struct TreeFit
{
    int firstState, lastState;
    int minWidth, minHeight; // the window must exceed both
    int left, top;
    int widthMargin, heightMargin;
};

constexpr TreeFit kTreeFits[] = {
    {0, 0, 150, 200, 0, 0, 150, 200},
    {1, 2, 500, 200, 400, 100, 500, 200},
    {3, 4, 150, 500, 75, 400, 150, 500},
};
} // namespace

CatalogueWindow::CatalogueWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_catalogue(session.catalogue),
      m_filter(new CatalogueFilter(session.catalogue.model(), this)), m_search(new QLineEdit(this)),
      m_tree(new ObjTreeView(this))
{
    setObjectName(kForm);
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Available objects"));
    m_search->setObjectName(QStringLiteral("ObjSearch"));
    m_search->setPlaceholderText(QCoreApplication::translate("hx::CatalogueWindow", "Search name or GUID"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &CatalogueWindow::narrow);
    m_tree->setModel(m_filter);
    placeTree(QRect(0, twipsToPixels(400), width(), height()));
    connect(m_tree, &ObjTreeView::leftReleased, this, &CatalogueWindow::ObjTree_Click);
    connect(m_tree, &ObjTreeView::keyReleased, this, &CatalogueWindow::ObjTree_Click);
    connect(m_tree, &ObjTreeView::rightReleased, this, &CatalogueWindow::ObjTree_MouseUp);
    connect(m_tree, &ObjTreeView::treeDoubleClicked, this, &CatalogueWindow::ObjTree_DblClick);
    connect(m_tree, &ObjTreeView::characterTyped, this, &CatalogueWindow::ObjTree_KeyPress);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CatalogueWindow::choose);
    connect(&session.selection, &ObjectSelection::currentChanged, this, &CatalogueWindow::followCurrent);
    connect(&session.problemNavigator, &ProblemNavigator::entryRequested, this, &CatalogueWindow::showEntry);
    // A loaded file's local models are listed, then its current object shown.
    connect(&session.store, &DocumentStore::loaded, this, [this] {
        rescanObjTree();
        followCurrent();
    });
    connect(&session.store, &DocumentStore::created, this, &CatalogueWindow::rescanKeepingSelection);
}

// The entry of the current object is selected, so its commands act on it.
void CatalogueWindow::followCurrent()
{
    const CatalogueFocus focus = catalogueFocus(m_session.currentObject());
    if (!focus.key.isEmpty())
        setObjTreeItem(focus.key);
}

CatalogueWindow::~CatalogueWindow() = default;

// An entry asked for from elsewhere (a problem's model) is chosen even when
// the search box hides it: the search gives way.
void CatalogueWindow::showEntry(const QString& key)
{
    if (!m_filter->indexOf(key).isValid())
        m_search->clear();
    setObjTreeItem(key);
    m_tree->setFocus();
}

// The entry selected is the session's chosen entry, which the commands place.
void CatalogueWindow::choose()
{
    m_session.chosenEntry = selectedKey();
    Q_EMIT selectionChanged(m_session.chosenEntry);
}

void CatalogueWindow::rescanObjTree()
{
    m_catalogue.rescanObjTree();
    m_tree->expand(m_filter->indexOf(QStringLiteral("root")));
    if (m_filter->searching())
        m_tree->expandAll();
    choose();
}

// Every keystroke narrows the tree anew; the categories that hold matches
// stand open. An emptied box gives the tree back as it is at the start, with
// the chosen entry in view.
QModelIndex CatalogueWindow::entryRow(const QString& key) const
{
    return m_filter->indexOf(key);
}

// Esc empties the search box, and the whole tree is back.
bool CatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !m_search->text().isEmpty()) {
        m_search->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CatalogueWindow::narrow(const QString& text)
{
    const QString key = selectedKey();
    m_filter->setSearchText(text);
    if (m_filter->searching()) {
        m_tree->expandAll();
    } else {
        m_tree->collapseAll();
        m_tree->expand(m_filter->indexOf(QStringLiteral("root")));
    }
    if (!key.isEmpty())
        setObjTreeItem(key);
}

// A new file has no local models: the previous file's must not stay on offer.
void CatalogueWindow::rescanKeepingSelection()
{
    const QString key = selectedKey();
    rescanObjTree();
    setObjTreeItem(key);
}

void CatalogueWindow::addNewUserLibrary(const QString& path)
{
    m_catalogue.addNewUserLibrary(path);
}

void CatalogueWindow::addNewTarvexLibrary(const QString& path)
{
    m_catalogue.addNewTarvexLibrary(path);
}

QString CatalogueWindow::selectedKey() const
{
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_filter->keyAt(selected.first());
}

QString CatalogueWindow::selectedText() const
{
    return m_catalogue.model().text(selectedKey());
}

QString CatalogueWindow::getObjectName(const QString& key) const
{
    return m_catalogue.getObjectName(key);
}

void CatalogueWindow::setObjTreeItem(const QString& key)
{
    const QModelIndex index = m_filter->indexOf(key);
    if (!index.isValid()) {
        // An entry the search hides is chosen by no one: no other entry may
        // stay chosen in its place.
        if (m_catalogue.model().contains(key))
            m_tree->selectionModel()->clear();
        return;
    }
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
}

bool CatalogueWindow::selectedIsLibraryObject() const
{
    return m_catalogue.isLibraryObject(selectedKey());
}
bool CatalogueWindow::selectedIsEffect() const
{
    return m_catalogue.isEffect(selectedKey());
}
bool CatalogueWindow::selectedIsGenBuild() const
{
    return m_catalogue.isGenBuild(selectedKey());
}
bool CatalogueWindow::selectedIsMisc() const
{
    return m_catalogue.isMisc(selectedKey());
}
bool CatalogueWindow::selectedIsPlaceable() const
{
    return m_catalogue.isPlaceable(selectedKey());
}
bool CatalogueWindow::selectedIsLocalModel() const
{
    return m_catalogue.isLocalModel(selectedKey());
}

void CatalogueWindow::ObjTree_Click()
{
    const QString key = selectedKey();
    if (!key.isEmpty())
        Q_EMIT pictureRequested(key);
}

void CatalogueWindow::ObjTree_MouseUp(const QPoint& globalPosition)
{
    if (selectedKey().isEmpty())
        return;
    ObjTree_Click();
    if (m_contextMenu)
        m_contextMenu->popup(globalPosition);
}

void CatalogueWindow::ObjTree_DblClick()
{
    if (!m_session.document.isOpen())
        return;
    if (selectedIsLibraryObject() || selectedIsEffect() || selectedIsGenBuild() || selectedIsMisc())
        m_session.commands.mAddNewEnd_Click();
}

void CatalogueWindow::ObjTree_KeyPress(QChar character)
{
    const struct
    {
        char16_t character;
        bool before;
    } keys[] = {{u'e', false}, {u'p', true}};
    for (const auto& k : keys) {
        if (character != QChar(k.character))
            continue;
        runReported([&] {
            // As its menu entry would be: the root and the categories are no objects.
            const EntryStates states = entryStates(m_session);
            const std::optional<bool> enabled = k.before ? states.addNewBefore : states.addNewEnd;
            if (enabled.value_or(false))
                addSelectedEntry(k.before);
        });
    }
}

void CatalogueWindow::addSelectedEntry(bool before)
{
    m_session.commands.addChosen(before);
}

void CatalogueWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void CatalogueWindow::Form_Resize()
{
    runTrapped(QStringLiteral("Form_Resize"), kForm, [this] { fitTree(); });
}

void CatalogueWindow::fitTree()
{
    if (!m_dockState)
        return;
    const int state = m_dockState();
    const int w = width(), h = height();
    for (const TreeFit& f : kTreeFits) {
        if (state < f.firstState || state > f.lastState)
            continue;
        if (w > twipsToPixels(f.minWidth) && h > twipsToPixels(f.minHeight))
            placeTree(QRect(twipsToPixels(f.left), twipsToPixels(f.top), w - twipsToPixels(f.widthMargin),
                            h - twipsToPixels(f.heightMargin)));
    }
}

// The search box takes the top of the tree's place, as wide as the tree.
void CatalogueWindow::placeTree(const QRect& place)
{
    const int box = m_search->sizeHint().height();
    m_search->setGeometry(place.left(), place.top(), place.width(), box);
    m_tree->setGeometry(place.adjusted(0, box, 0, 0));
}

} // namespace hx
