// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/cataloguewindow.h"

#include "app/entrystates.h"
#include "app/session.h"
#include "catalogue/widgets/librarycommands.h"
#include "catalogue/widgets/objtreeview.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "common/widgets/twipsitem.h"

#include <QAction>
#include <QCoreApplication>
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
    : QWidget(parent), m_session(session), m_catalogue(session.catalogue), m_tree(new ObjTreeView(this)),
      m_commands(new LibraryCommands(session, *this))
{
    setObjectName(kForm);
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Available objects"));
    m_tree->setModel(&m_catalogue.model());
    m_tree->setGeometry(0, twipsToPixels(400), width(), height());
    connect(m_tree, &ObjTreeView::leftReleased, this, &CatalogueWindow::ObjTree_Click);
    connect(m_tree, &ObjTreeView::keyReleased, this, &CatalogueWindow::ObjTree_Click);
    connect(m_tree, &ObjTreeView::rightReleased, this, &CatalogueWindow::ObjTree_MouseUp);
    connect(m_tree, &ObjTreeView::treeDoubleClicked, this, &CatalogueWindow::ObjTree_DblClick);
    connect(m_tree, &ObjTreeView::characterTyped, this, &CatalogueWindow::ObjTree_KeyPress);
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CatalogueWindow::choose);
    connect(&session.selection, &ObjectSelection::currentChanged, this, &CatalogueWindow::followCurrent);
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

// The entry selected is the session's chosen entry, which the commands place.
void CatalogueWindow::choose()
{
    m_session.chosenEntry = selectedKey();
    Q_EMIT selectionChanged(m_session.chosenEntry);
}

void CatalogueWindow::rescanObjTree()
{
    m_catalogue.rescanObjTree();
    m_tree->expand(m_catalogue.model().indexOf(QStringLiteral("root")));
    choose();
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

void CatalogueWindow::addLocalModelNode(const QString& guid, const QString& sourceFile)
{
    if (m_catalogue.addLocalModel(guid, sourceFile))
        setObjTreeItem(guid);
}

QString CatalogueWindow::selectedKey() const
{
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_catalogue.model().keyAt(selected.first());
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
    const QModelIndex index = m_catalogue.model().indexOf(key);
    if (!index.isValid())
        return;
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
            m_tree->setGeometry(twipsToPixels(f.left), twipsToPixels(f.top), w - twipsToPixels(f.widthMargin),
                                h - twipsToPixels(f.heightMargin));
    }
}

} // namespace hx
