// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/session.h"
#include "app/widgets/mainwindow.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace hx::test {

// generic.xml with a house and a tower.
inline const QByteArray kTwoObjectCatalogue =
    "<Library><LibraryObject><Name>house</Name><GUID>AAAA0001</GUID></LibraryObject>"
    "<LibraryObject><Name>tower</Name><GUID>AAAA0002</GUID></LibraryObject></Library>";

// generic.xml with a house only.
inline const QByteArray kOneObjectCatalogue =
    "<Library><LibraryObject><Name>house</Name><GUID>0123</GUID></LibraryObject></Library>";

// The three window elements start-up needs, each docked and shown.
inline const QByteArray kDockedWindows =
    "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/><frmObjProp align=\"4\" docked=\"1\" "
    "visible=\"1\"/><frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>";

// What differs between the app folders the window tests start from. The
// simulator folder always has its effects and modules folders.
struct AppLayout
{
    QByteArray catalogue = kTwoObjectCatalogue; // generic.xml
    QByteArray windows = kDockedWindows;        // the window elements of config.xml
    bool effect = true;                         // effects/fx_beacon.fx
    bool module = true;                         // modules/fsuipc4.dll
};

// Writes a simulator folder, generic.xml and a config.xml naming that folder
// into `app`; gives the simulator folder.
QString layOutApp(const TempAppFolder& app, const AppLayout& layout = {});

// The program over a temporary app folder: its session and main window.
struct Editor
{
    TempAppFolder app;
    ScriptedPrompts prompts;
    Session session;
    std::unique_ptr<MainWindow> window;
    bool started = false; // what MDIForm_Load answered

    // Creates the main window over the app folder as it stands and loads it.
    bool start();
    // Lays out the app folder, puts `sim` in place when given (the window
    // then keeps it) and starts; a failed start fails the test. What start-up
    // said is cleared: it belongs to windows other than the one tested.
    void startEditor(std::unique_ptr<SimPosition> sim = nullptr, const AppLayout& layout = {});
    // Writes `content` as `name` in the app folder, loads it and shows the
    // window active, as shortcuts act only in the active window; a file that
    // does not load, or a window that never gets active, fails the test.
    void openShown(const QString& name, const QByteArray& content);
};

// A Qt warning while the test runs fails it: each one seen so far showed a
// mistake in the code under test (an editor closed twice, a message missing
// an argument).
struct EditorTest : ::testing::Test, Editor
{
    QtWarnings warnings;
    void TearDown() override;
};

} // namespace hx::test
