// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/mainwindow.h"

#include "app/about.h"
#include "app/entrystates.h"
#include "app/filecommands.h"
#include "app/librarycommands.h"
#include "app/session.h"
#include "app/shapefilecommands.h"
#include "app/simlinkmonitor.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/menutree.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/clipboard.h"
#include "common/errors.h"
#include "common/terminationrequests.h"
#include "compile/widgets/compilecommand.h"
#include "document/widgets/placementlistwindow.h"
#include "geo/widgets/coordinatewindow.h"
#include "geo/widgets/importprogressdialog.h"
#include "geo/widgets/scalerandomizerwindow.h"
#include "map/widgets/mapwindow.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"
#include "validation/widgets/problemswindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

namespace hx {

MainWindow::MainWindow(Session& session)
    : m_session(session), m_docking(new DockingLayer(*this)), m_status(new MainStatusBar(*m_docking, this)),
      m_fileCommands(new FileCommands(session, this)), m_timer(new QTimer(this)), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    new AccessibleNames(this);
    setWindowTitle(QStringLiteral("Halvoret XML"));
    // The program's icon, so every window without one of its own (the document
    // window, the floating tools, dialogs) shows it rather than Qt's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/halvoret-xml.svg")));
    setStatusBar(m_status);
    setCentralWidget(m_mdi);
    // Copies go where other programs find them.
    m_session.setClipboard(std::make_unique<SystemClipboard>());
    m_actions = buildMenuTree(*this);
    createWindows();
    wireFileMenu();
    wireEditMenu();
    wireObjectsMenu();
    wireViewMenu();
    wireDocument();
    wireWindows();
    wireEntryStates();
    wireDesktopEntries();
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(10000);
    m_timer->start();
    resize(1100, 760);
}

MainWindow::~MainWindow() = default;

void MainWindow::createWindows()
{
    m_list = new PlacementListWindow(m_session); // the document area owns it once added
    m_mdi->addSubWindow(m_list);
    m_list->hide();
    m_tree = new CatalogueWindow(m_session, this);
    m_properties = new PropertyWindow(m_session, this);
    m_preview = new PreviewWindow(m_session, this);
    m_map = new MapWindow(m_session, this);
    m_problems = new ProblemsWindow(m_session, this);
    m_coordinates = new CoordinateWindow(m_session, this);
    m_scaleRandomizer = new ScaleRandomizerWindow(m_session, this);
    m_simLink = new SimLinkMonitor(m_session, this);
    m_compile = new CompileCommand(m_session, this);
    m_shapefiles = new ShapefileCommands(m_session, this);
    m_libraries = new LibraryCommands(m_session, this);
}

// What the windows tell, to whom it matters; and where each is docked.
void MainWindow::wireWindows()
{
    m_list->setContextMenu(m_actions.mXMLList);
    m_tree->setContextMenu(m_actions.mObjects);
    connect(m_tree, &CatalogueWindow::pictureRequested, m_preview, &PreviewWindow::loadPreviewPicture);
    connect(&m_session.undo, &UndoHistory::catalogueChanged, m_tree, &CatalogueWindow::rescanObjTree);
    connect(m_libraries, &LibraryCommands::rescanRequested, m_tree, &CatalogueWindow::rescanObjTree);
    connect(m_libraries, &LibraryCommands::entryChosen, m_tree, &CatalogueWindow::setObjTreeItem);
    connect(this, &MainWindow::shuttingDown, &m_session.undo, &UndoHistory::clearUndoSteps);
    connect(m_simLink, &SimLinkMonitor::linkChecked, m_status, &MainStatusBar::setLinkState);
    connect(m_simLink, &SimLinkMonitor::linkChecked, this, [this](bool up) {
        m_session.simLinkUp = up;
        updateEntryStates();
    });
    connect(m_timer, &QTimer::timeout, m_simLink, &SimLinkMonitor::Timer1_Timer);
    m_compile->setOwner(this);
    m_shapefiles->setProgressFactory([this] { return std::make_unique<ImportProgressDialog>(this); });
    const auto dockState = [this](const char* key) {
        return [this, k = QString::fromLatin1(key)] { return getFormDockStatus(k); };
    };
    m_tree->setDockStateSource(dockState("frmObjTree"));
    m_properties->setDockStateSource(dockState("frmObjProp"));
    m_preview->setDockStateSource(dockState("frmPreview"));
    m_map->setContextMenu(m_actions.mMapMenu);
    connect(m_actions.mPasteHere, &QAction::triggered, m_map, &MapWindow::mPasteHere_Click);
    connect(m_actions.mAddLayer, &QAction::triggered, m_map, &MapWindow::mAddLayer_Click);
    connect(m_actions.mRemoveLayer, &QAction::triggered, m_map, &MapWindow::mRemoveLayer_Click);
}

QAction* MainWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* MainWindow::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

void MainWindow::wireDesktopEntries()
{
    // Quit takes the path of the window's own close control: the save question and the shut-down.
    connect(m_actions.mQuit, &QAction::triggered, this, &QWidget::close);
    // So does a termination signal (a logout, a service manager, kill), instead
    // of ending the program with the work unsaved.
    connect(new TerminationRequests(this), &TerminationRequests::requested, this,
            &MainWindow::terminationRequested);
    connect(m_actions.mAbout, &QAction::triggered, this, [] { prompts().message(aboutMessage()); });
}

void MainWindow::wireFileMenu()
{
    const MenuActions& m = m_actions;
    FileCommands* f = m_fileCommands;
    connect(m.mNew, &QAction::triggered, f, &FileCommands::mNew_Click);
    connect(m.mOpen, &QAction::triggered, f, &FileCommands::mOpen_Click);
    connect(m.mSave, &QAction::triggered, f, &FileCommands::mSave_Click);
    connect(m.mSaveAs, &QAction::triggered, f, &FileCommands::mSaveAs_Click);
    for (QAction* entry : m.mLastFile)
        connect(entry, &QAction::triggered, f, [f, entry] { f->mLastFile_Click(entry->data().toString()); });
    connect(m.mCompile, &QAction::triggered, m_compile, &CompileCommand::mCompile_Click);
    connect(m.mExportSHP, &QAction::triggered, m_shapefiles, &ShapefileCommands::mExportSHP_Click);
    connect(&m_session.recent, &RecentFiles::changed, this, &MainWindow::fillLastFileMenu);
    connect(f, &FileCommands::listWindowCloseRequested, m_list, &PlacementListWindow::closeForCommand);
}

void MainWindow::wireCommands(std::initializer_list<std::pair<QAction*, void (ObjectCommands::*)()>> entries)
{
    ObjectCommands& c = m_session.commands;
    for (const auto& [entry, handler] : entries)
        connect(entry, &QAction::triggered, this, [&c, h = handler] { (c.*h)(); });
}

void MainWindow::wireEditMenu()
{
    const MenuActions& m = m_actions;
    wireCommands({
        {m.mUndo, &ObjectCommands::mUndo_Click},
        {m.mCut, &ObjectCommands::mCut_Click},
        {m.mCopy, &ObjectCommands::mCopy_Click},
        {m.mPaste, &ObjectCommands::mPaste_Click},
        {m.mPasteAtAircraft, &ObjectCommands::mPasteAtAircraft_Click},
        {m.mDuplicate, &ObjectCommands::mDuplicate_Click},
        {m.mFindNext, &ObjectCommands::mFindNext_Click},
        {m.mFindPrevious, &ObjectCommands::mFindPrevious_Click},
    });
    connect(m.mImportSHP, &QAction::triggered, m_shapefiles, &ShapefileCommands::mImportSHP_Click);
    connect(m.mFind, &QAction::triggered, m_list, &PlacementListWindow::showFindBar);
    wireToolWindowEntry(m.mScaleRand, QStringLiteral("frmScaleRand"));
    wireToolWindowEntry(m.mCoorConv, QStringLiteral("frmCoorConv"));
}

// The Edit menu's check entry of a floating tool window: choosing it shows or
// hides the window through the docking layer; the menu shows it checked while
// the window is visible.
void MainWindow::wireToolWindowEntry(QAction* entry, const QString& dockKey)
{
    connect(entry, &QAction::triggered, this, [this, entry, dockKey] { toggleDockWindow(dockKey, entry); });
    connect(m_actions.mEdit, &QMenu::aboutToShow, this, [this, entry, dockKey] {
        const DockEntry* e = m_docking->findDockWindow(dockKey);
        entry->setChecked(e && e->visible);
    });
}

void MainWindow::wireObjectsMenu()
{
    const MenuActions& m = m_actions;
    wireCommands({
        {m.mAddNewBefore, &ObjectCommands::mAddNewBefore_Click},
        {m.mAddNewEnd, &ObjectCommands::mAddNewEnd_Click},
        {m.mUpdateObject, &ObjectCommands::mUpdateObject_Click},
        {m.mReplaceAll, &ObjectCommands::mReplaceAll_Click},
        {m.mSelectInstances, &ObjectCommands::mSelectInstances_Click},
        {m.mRemoveObject, &ObjectCommands::mRemoveObject_Click},
        {m.mMoveUp, &ObjectCommands::mMoveUp_Click},
        {m.mMoveDown, &ObjectCommands::mMoveDown_Click},
    });
    LibraryCommands* l = m_libraries;
    const std::pair<QAction*, void (LibraryCommands::*)()> libraries[] = {
        {m.mAddLib, &LibraryCommands::mAddLib_Click},
        {m.mTarvexLibrary, &LibraryCommands::mTarvexLibrary_Click},
        {m.mAddMDL, &LibraryCommands::mAddMDL_Click},
        {m.mAddMDLFolder, &LibraryCommands::mAddMDLFolder_Click},
    };
    for (const auto& [entry, handler] : libraries)
        connect(entry, &QAction::triggered, l, [l, h = handler] { runReported([l, h] { (l->*h)(); }); });
    // The entry removed is the one the tree shows selected.
    connect(m.mRemoveMDL, &QAction::triggered, l,
            [l, tree = m_tree] { runReported([l, tree] { l->mRemoveMDL_Click(tree->selectedKey()); }); });
    connect(m.mRescanTree, &QAction::triggered, l, &LibraryCommands::mRescanTree_Click);
}

// The states follow every change they depend on, so a shortcut never acts on
// the state of the last time a menu opened; an opened menu shows them afresh.
void MainWindow::wireEntryStates()
{
    const PlacementEditor* editor = &m_session.editor;
    for (auto change : kObjectListReplaced)
        connect(editor, change, this, &MainWindow::updateEntryStates);
    connect(editor, &PlacementEditor::objectsInserted, this, &MainWindow::updateEntryStates);
    connect(editor, &PlacementEditor::objectsRemoved, this, &MainWindow::updateEntryStates);
    connect(&m_session.selection, &ObjectSelection::currentChanged, this, &MainWindow::updateEntryStates);
    connect(&m_session.selection, &ObjectSelection::selectionChanged, this, &MainWindow::updateEntryStates);
    connect(&m_session.undo, &UndoHistory::stepsChanged, this, &MainWindow::updateEntryStates);
    connect(&m_session.finder, &ObjectFinder::textChanged, this, &MainWindow::updateEntryStates);
    connect(m_tree, &CatalogueWindow::selectionChanged, this, &MainWindow::updateEntryStates);
    for (QMenu* menu : {m_actions.mFile, m_actions.mEdit, m_actions.mXMLList})
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateEntryStates);
    connect(m_actions.mObjects, &QMenu::aboutToShow, this, [this] {
        runTrapped(QStringLiteral("mObjects_click"), QStringLiteral("MDIForm1"),
                   [this] { updateEntryStates(); });
    });
    updateEntryStates();
}

void MainWindow::updateEntryStates()
{
    const EntryStates e = entryStates(m_session);
    const MenuActions& m = m_actions;
    const std::pair<QAction*, bool> fixed[] = {
        {m.mSave, e.save},
        {m.mSaveAs, e.saveAs},
        {m.mCompile, e.compile},
        {m.mExportSHP, e.exportShp},
        {m.mUndo, e.undo},
        {m.mImportSHP, e.importShp},
        {m.mMoveUp, e.moveUp},
        {m.mMoveDown, e.moveDown},
        {m.mCut, e.cut},
        {m.mCopy, e.copy},
        {m.mPaste, e.paste},
        {m.mPasteAtAircraft, e.pasteAtAircraft},
        {m.mDuplicate, e.duplicate},
        {m.mPasteHere, e.paste},
        {m.mFind, e.find},
        {m.mFindNext, e.findNext},
        {m.mFindPrevious, e.findPrevious},
        {m.mReplaceAll, e.replaceAll},
        {m.mSelectInstances, e.selectInstances},
    };
    for (const auto& [entry, enabled] : fixed)
        entry->setEnabled(enabled);
    if (e.undoCaption)
        m.mUndo->setText(*e.undoCaption);
    const std::pair<QAction*, std::optional<bool>> kept[] = {
        {m.mAddNewBefore, e.addNewBefore}, {m.mAddNewEnd, e.addNewEnd},
        {m.mUpdateObject, e.updateObject}, {m.mAddMDL, e.addMdl},
        {m.mAddMDLFolder, e.addMdlFolder}, {m.mRemoveMDL, e.removeMdl},
    };
    for (const auto& [entry, enabled] : kept) {
        if (enabled)
            entry->setEnabled(*enabled);
    }
}

void MainWindow::fillLastFileMenu()
{
    const QStringList entries = m_session.recent.entries();
    m_actions.mNothingLastFile->setVisible(!entries.isEmpty());
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* entry = m_actions.mLastFile[size_t(i)];
        entry->setVisible(i < entries.size());
        const QString path = i < entries.size() ? entries[i] : QString();
        // The entry keeps the path itself; its caption doubles "&" so that a
        // folder name holding one shows it instead of an access key.
        entry->setData(path);
        entry->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

namespace {
// The View menu's entries and the docked windows they show and hide.
const std::pair<QAction * MenuActions::*, const char*> kViewEntries[] = {
    {&MenuActions::mPreviewWindow, "frmpreview"},
    {&MenuActions::mObjectProperties, "frmobjprop"},
    {&MenuActions::mObjectTree, "frmobjtree"},
    {&MenuActions::mMapWindow, "frmmap"},
    {&MenuActions::mProblemsWindow, "frmproblems"}};
} // namespace

void MainWindow::wireViewMenu()
{
    connect(m_actions.mView, &QMenu::aboutToShow, this, &MainWindow::mView_Click);
    for (const auto& [name, key] : kViewEntries) {
        QAction* entry = m_actions.*name;
        const QString k = QString::fromLatin1(key);
        connect(entry, &QAction::triggered, this, [this, entry, k] { toggleDockWindow(k, entry); });
    }
}

void MainWindow::mView_Click()
{
    for (const auto& [name, key] : kViewEntries) {
        QAction* entry = m_actions.*name;
        const DockEntry* e = m_docking->findDockWindow(QString::fromLatin1(key));
        entry->setChecked(e && e->visible);
    }
}

void MainWindow::toggleDockWindow(const QString& key, QAction* entry)
{
    // A checkable action has already flipped its check when triggered: the
    // state before the click decides.
    const bool wasChecked = !entry->isChecked();
    entry->setChecked(!wasChecked);
    if (wasChecked)
        m_docking->hideDockWindow(key);
    else
        m_docking->showDockWindow(key);
}

int MainWindow::getFormDockStatus(const QString& windowName)
{
    const DockEntry* e = m_docking->findDockWindow(windowName);
    if (!e || e->state == 2)
        return 0;
    return e->area;
}

void MainWindow::wireDocument()
{
    DocumentStore& store = m_session.store;
    connect(&store, &DocumentStore::created, m_list, &PlacementListWindow::showDocument);
    connect(&store, &DocumentStore::loaded, m_list, &PlacementListWindow::showDocument);
    // The problem counts stand beside the status line while the window may be hidden.
    auto* counts = new QLabel(m_status);
    counts->setObjectName(QStringLiteral("problemCounts"));
    m_status->addPermanentWidget(counts);
    connect(&m_session.problems, &ProblemList::countsChanged, counts, &QLabel::setText);
    // A problem that leads to a catalogue entry needs the catalogue in view.
    connect(&m_session.problemNavigator, &ProblemNavigator::entryRequested, this,
            [this] { m_docking->showDockWindow(QStringLiteral("frmObjTree")); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!MDIForm_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace hx
