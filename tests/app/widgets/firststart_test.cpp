// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/dockinglayer.h"
#include "common/errors.h"

#include "editorfixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

namespace {
const QByteArray kNoSimulator = "WINE REGISTRY Version 2\n";
const QByteArray kSimulatorAtFs9 = "WINE REGISTRY Version 2\n\n"
                                   "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\9.0] 1\n"
                                   "\"EXE Path\"=\"C:\\\\FS9\"\n";
} // namespace

TEST(FirstStart, NewConfigDocksTheDefaultWay)
{
    test::FakeWinePrefix prefix(kSimulatorAtFs9);
    QDir(prefix.path()).mkpath(QStringLiteral("drive_c/FS9/effects"));
    test::Editor editor;
    test::writeFile(editor.app.file(QStringLiteral("generic.xml")), test::kOneObjectCatalogue);
    ASSERT_TRUE(editor.start());
    EXPECT_TRUE(QFile::exists(editor.app.file(QStringLiteral("config.xml"))));
    DockingLayer& d = editor.window->docking();
    EXPECT_EQ(d.findDockWindow(QStringLiteral("frmObjTree"))->area, 3);
    EXPECT_EQ(d.findDockWindow(QStringLiteral("frmObjProp"))->area, 4);
    EXPECT_EQ(d.findDockWindow(QStringLiteral("frmPreview"))->area, 4);
    for (const char* key : {"frmObjTree", "frmObjProp", "frmPreview"})
        EXPECT_TRUE(d.findDockWindow(QString::fromLatin1(key))->visible) << key;
    EXPECT_EQ(editor.app.endCount(), 0);
}

// Starts the program once over the app folder; gives the caption of the first
// message start-up showed (it must end the program).
static QString failedStartCaption(const test::TempAppFolder& app, int endsSoFar)
{
    resetProgramEnded();
    test::ScriptedPrompts prompts;
    Session session;
    MainWindow window(session);
    EXPECT_FALSE(window.MDIForm_Load());
    EXPECT_EQ(app.endCount(), endsSoFar + 1);
    setUnexpectedErrorHandler({});
    return prompts.messages.empty() ? QString() : prompts.messages[0].caption;
}

TEST(FirstStart, NoSimulatorEndsNowAndTheNextStartStopsAtTheCatalogue)
{
    test::FakeWinePrefix prefix(kNoSimulator);
    test::TempAppFolder app;
    test::writeFile(app.file(QStringLiteral("generic.xml")), test::kOneObjectCatalogue);
    EXPECT_EQ(failedStartCaption(app, 0), QStringLiteral("Halvoret XML error"));
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("config.xml"))).contains("<FsPath/>"));
    // The file written stays: the next start reads it and stops at the effects folder.
    EXPECT_EQ(failedStartCaption(app, 1), QStringLiteral("Halvoret XML error"));
}
