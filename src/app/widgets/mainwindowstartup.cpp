// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start-up and shut-down sequences.
#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"
#include "app/widgets/splashwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/errors.h"
#include "config/configstore.h"
#include "config/systemfiles.h"
#include "document/widgets/placementlistwindow.h"
#include "geo/widgets/coordinatewindow.h"
#include "geo/widgets/scalerandomizerwindow.h"
#include "map/widgets/mapwindow.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"
#include "validation/widgets/problemswindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace hx {

namespace {
const QString kForm = QStringLiteral("MDIForm1");

struct ToolWindows
{
    QWidget *tree, *preview, *properties, *problems, *coordinates, *scaleRandomizer, *map;
};

const char* const kProblemsWindow = "frmProblems";

void registerToolWindows(Session& s, DockingLayer& d, const ToolWindows& w)
{
    const std::pair<const char*, QWidget*> tools[] = {{"frmObjTree", w.tree},
                                                      {"frmPreview", w.preview},
                                                      {"frmObjProp", w.properties},
                                                      {"frmMap", w.map},
                                                      {kProblemsWindow, w.problems}};
    for (const auto& [name, window] : tools) {
        const std::optional<DockPlace> place = s.config.dockPlace(name);
        if (!place)
            throw HxError(ErrObjectRequired,
                          QCoreApplication::translate("hx::Startup", "config.xml has no %1 element")
                              .arg(QLatin1String(name)));
        d.registerDockWindow(window, place->docked, place->align, QString::fromLatin1(name),
                             places::Anywhere);
    }
    d.registerDockWindow(w.coordinates, 2, 3, QStringLiteral("frmCoorConv"), places::Float);
    d.registerDockWindow(w.scaleRandomizer, 2, 3, QStringLiteral("frmScaleRand"), places::Float);
    for (int area : {3, 4, 1, 2})
        d.setAreaExtent(area, 3800);
    d.arrangeDocking();
    for (const char* key : {"frmCoorConv", "frmScaleRand"}) {
        d.floatDockWindow(QString::fromLatin1(key));
        d.hideDockWindow(QString::fromLatin1(key));
    }
    for (const char* name : {"frmPreview", "frmObjProp", "frmObjTree", "frmMap", kProblemsWindow}) {
        // Every one of them has its place by now: a missing one ended the start above.
        if (!s.config.dockPlace(name)->visible)
            d.hideDockWindow(QString::fromLatin1(name));
        else
            d.showDockWindow(QString::fromLatin1(name));
    }
}

} // namespace

// The built-in texture decoder stands in for the image-conversion libraries.
static bool graphicsDllsPresent()
{
    return true;
}

bool MainWindow::MDIForm_Load()
{
    // Owned by the main window: after a failed start-up it stays until clicked.
    // A click closes it but never deletes it, since every step text that
    // follows still goes to it (unseen).
    auto* splash = new SplashWindow(this);
    splash->show();
    QCoreApplication::processEvents();
    bool keepGoing = true;
    const bool finished = runTrapped(
        QStringLiteral("MDIForm_Load"), kForm,
        [&] {
            splash->setSplashText(
                QCoreApplication::translate("hx::Startup", "Creating internal objects and variables"));
            splash->setSplashText(QCoreApplication::translate("hx::Startup", "Reading configuration"));
            if (!(keepGoing = loadConfig(m_session.config)))
                return;
            // Claims the app folder's snapshots for this run before another editor can.
            m_session.undo.prepareSnapshots();
            fillLastFileMenu();
            splash->setSplashText(QCoreApplication::translate("hx::Startup", "Docking windows"));
            registerToolWindows(
                m_session, *m_docking,
                {m_tree, m_preview, m_properties, m_problems, m_coordinates, m_scaleRandomizer, m_map});
            splash->setSplashText(QCoreApplication::translate("hx::Startup", "Reading available objects"));
            m_tree->rescanObjTree();
            if (!(keepGoing = !programEnded()))
                return;
            splash->setSplashText(QCoreApplication::translate("hx::Startup", "Checking for runtime files"));
            if (!(keepGoing = checkRuntimeFiles()))
                return;
            checkSimulatorModule(m_session.config.fsPath());
            splash->setSplashText(
                QCoreApplication::translate("hx::Startup", "Initializing generic building preview"));
            if (graphicsDllsPresent())
                m_preview->initPreviewRenderer();
        },
        AfterReport::Continue);
    // After a trapped failure the splash stays until clicked.
    if (finished)
        splash->close();
    if (!keepGoing || programEnded())
        return false;
    m_started = true;
    if (m_closeWhenStarted)
        QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

void MainWindow::terminationRequested()
{
    // Start-up runs to its end first, as the close control waits for it.
    if (m_started)
        close();
    else
        m_closeWhenStarted = true;
}

bool MainWindow::MDIForm_Unload()
{
    // A file whose save failed keeps the program running, with its undo history.
    if (!m_list->closeForCommand())
        return false;
    runTrapped(
        QStringLiteral("MDIForm_Unload"), kForm,
        [this] {
            for (const char* name : {"frmPreview", "frmObjTree", "frmObjProp", "frmMap", kProblemsWindow}) {
                const DockEntry* e = m_docking->findDockWindow(QString::fromLatin1(name));
                if (!e || !m_session.config.setDockPlace(name, {e->state, e->area, e->visible}))
                    throw HxError(ErrObjectRequired,
                                  QCoreApplication::translate("hx::Startup", "%1 is not docked")
                                      .arg(QLatin1String(name)));
            }
            saveConfig(m_session.config);
            m_session.sim().closeSimLink();
            Q_EMIT shuttingDown();
        },
        AfterReport::Continue);
    return true;
}

} // namespace hx
