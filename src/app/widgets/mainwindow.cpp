// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/mainwindow.h"

#include "app/about.h"
#include "app/filecommands.h"
#include "app/session.h"
#include "app/widgets/accessiblenames.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/menutree.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "compile/widgets/compilecommand.h"
#include "document/widgets/placementlistwindow.h"
#include "geo/widgets/coordinatewindow.h"
#include "geo/widgets/scalerandomizerwindow.h"
#include "geo/widgets/shapefilecommands.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"
#include "properties/widgets/simlinkmonitor.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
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
    setWindowIcon(QIcon(QStringLiteral(":/icons/halvoret-xml.svg")));
    setStatusBar(m_status);
    setCentralWidget(m_mdi);
    buildMenuTree(*this);
    createWindows();
    wireFileMenu();
    wireViewMenu();
    wireDocument();
    wireDesktopEntries();
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(10000);
    m_timer->start();
    resize(1100, 760);
}

MainWindow::~MainWindow() = default;

void MainWindow::createWindows()
{
    m_windows.main = this;
    m_windows.list = new PlacementListWindow(m_session);
    m_mdi->addSubWindow(m_windows.list);
    m_windows.list->hide();
    m_windows.tree = new CatalogueWindow(m_session, this);
    m_windows.properties = new PropertyWindow(m_session, this);
    m_windows.preview = new PreviewWindow(m_session, this);
    m_windows.coordinates = new CoordinateWindow(m_session, this);
    m_windows.scaleRandomizer = new ScaleRandomizerWindow(m_session, this);
    m_windows.simLink = new SimLinkMonitor(m_session, this);
    m_windows.compile = new CompileCommand(m_session, this);
    m_windows.shapefiles = new ShapefileCommands(m_session, this);
    m_windows.list->wire(m_windows);
    m_windows.tree->wire(m_windows);
    m_windows.properties->wire(m_windows);
    m_windows.preview->wire(m_windows);
    m_windows.coordinates->wire(m_windows);
    m_windows.scaleRandomizer->wire(m_windows);
    m_windows.simLink->wire(m_windows);
    m_windows.compile->wire(m_windows);
    m_windows.shapefiles->wire(m_windows);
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
    connect(action(QStringLiteral("mQuit")), &QAction::triggered, this, &QWidget::close);
    connect(action(QStringLiteral("mAbout")), &QAction::triggered, this,
            [] { prompts().message(aboutMessage()); });
}

void MainWindow::wireFileMenu()
{
    FileCommands* f = m_fileCommands;
    connect(action(QStringLiteral("mNew")), &QAction::triggered, f, &FileCommands::mNew_Click);
    connect(action(QStringLiteral("mOpen")), &QAction::triggered, f, &FileCommands::mOpen_Click);
    connect(action(QStringLiteral("mSave")), &QAction::triggered, f, &FileCommands::mSave_Click);
    connect(action(QStringLiteral("mSaveAs")), &QAction::triggered, f, &FileCommands::mSaveAs_Click);
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* entry = action(QStringLiteral("mLastFile%1").arg(i));
        connect(entry, &QAction::triggered, f, [f, entry] { f->mLastFile_Click(entry->data().toString()); });
    }
    connect(menu(QStringLiteral("mFile")), &QMenu::aboutToShow, this, [this] {
        const FileCommands::FileMenuState s = m_fileCommands->fileMenuState();
        action(QStringLiteral("mSave"))->setEnabled(s.save);
        action(QStringLiteral("mSaveAs"))->setEnabled(s.saveAs);
        action(QStringLiteral("mCompile"))->setEnabled(s.compile);
        action(QStringLiteral("mExportSHP"))->setEnabled(s.exportShp);
    });
    connect(&m_session.recent, &RecentFiles::changed, this, &MainWindow::fillLastFileMenu);
    connect(f, &FileCommands::listWindowCloseRequested, m_windows.list,
            &PlacementListWindow::closeForCommand);
}

void MainWindow::fillLastFileMenu()
{
    const QStringList entries = m_session.recent.entries();
    action(QStringLiteral("mNothingLastFile"))->setVisible(!entries.isEmpty());
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* entry = action(QStringLiteral("mLastFile%1").arg(i));
        entry->setVisible(i < entries.size());
        const QString path = i < entries.size() ? entries[i] : QString();
        // The entry keeps the path itself; its caption doubles "&" so that a
        // folder name holding one shows it instead of an access key.
        entry->setData(path);
        entry->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

void MainWindow::wireViewMenu()
{
    connect(menu(QStringLiteral("mView")), &QMenu::aboutToShow, this, &MainWindow::mView_Click);
    const std::pair<const char*, const char*> entries[] = {
        {"mObjectTree", "frmobjtree"}, {"mObjectProperties", "frmobjprop"}, {"mPreviewWindow", "frmpreview"}};
    for (const auto& [name, key] : entries) {
        QAction* entry = action(QString::fromLatin1(name));
        const QString k = QString::fromLatin1(key);
        connect(entry, &QAction::triggered, this, [this, entry, k] { toggleDockWindow(k, entry); });
    }
}

void MainWindow::mView_Click()
{
    const std::pair<const char*, const char*> entries[] = {
        {"mPreviewWindow", "frmpreview"}, {"mObjectProperties", "frmobjprop"}, {"mObjectTree", "frmobjtree"}};
    for (const auto& [name, key] : entries) {
        const DockEntry* e = m_docking->findDockWindow(QString::fromLatin1(key));
        action(QString::fromLatin1(name))->setChecked(e && e->visible);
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
    PlacementListWindow* list = m_windows.list;
    connect(&store, &DocumentStore::created, list, &PlacementListWindow::showDocument);
    connect(&store, &DocumentStore::loaded, list, &PlacementListWindow::showDocument);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    MDIForm_Unload();
    event->accept();
}

} // namespace hx
