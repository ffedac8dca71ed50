// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/mainwindow.h"

#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// An app folder with a catalogue and a simulator folder, and a config.xml
// built from the given window elements.
struct Shell : test::EditorTest
{
    void layOut(const QByteArray& windowsXml, bool withModule = true)
    {
        test::layOutApp(app, {.catalogue = test::kOneObjectCatalogue,
                              .windows = windowsXml,
                              .effect = false,
                              .module = withModule});
    }
    DockEntry& entry(const char* key) { return *window->docking().findDockWindow(QString::fromLatin1(key)); }
    // What start-up said, less the preview's notice about textures (these
    // folders hold none).
    std::vector<Message> startMessages() const
    {
        std::vector<Message> kept;
        for (const Message& m : prompts.messages) {
            if (!m.text.contains(QStringLiteral("building textures")))
                kept.push_back(m);
        }
        return kept;
    }
};

const QByteArray& kDefaults = test::kDockedWindows;
} // namespace

TEST_F(Shell, StartUpDocksFromConfigAndFloatsTheDialogs)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    EXPECT_EQ(entry("frmObjTree").area, 3);
    EXPECT_EQ(entry("frmObjProp").area, 4);
    EXPECT_EQ(entry("frmPreview").area, 4);
    EXPECT_EQ(window->getFormDockStatus(QStringLiteral("FRMOBJTREE")), 3);
    EXPECT_EQ(entry("frmCoorConv").state, 2);
    EXPECT_FALSE(entry("frmCoorConv").visible);
    EXPECT_EQ(window->getFormDockStatus(QStringLiteral("frmScaleRand")), 0);
    EXPECT_EQ(window->getFormDockStatus(QStringLiteral("nosuchwindow")), 0);
    EXPECT_TRUE(startMessages().empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(Shell, OnlyTheExactTextZeroHidesAWindow)
{
    for (const char* visible : {"0", "", "false", "00"}) {
        layOut("<frmPreview align=\"4\" docked=\"1\" visible=\"" + QByteArray(visible) +
               "\"/><frmObjProp align=\"4\" docked=\"1\" visible=\"1\"/><frmObjTree align=\"3\" docked=\"1\" "
               "visible=\"1\"/>");
        Session s;
        MainWindow w(s);
        ASSERT_TRUE(w.MDIForm_Load());
        w.mView_Click();
        EXPECT_EQ(w.action(QStringLiteral("mPreviewWindow"))->isChecked(), qstrcmp(visible, "0") != 0)
            << visible;
    }
}

TEST_F(Shell, ViewEntriesHideAndShow)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    QAction* entryTree = window->action(QStringLiteral("mObjectTree"));
    entryTree->trigger();
    EXPECT_FALSE(entry("frmObjTree").visible);
    window->mView_Click();
    EXPECT_FALSE(entryTree->isChecked());
    entryTree->trigger();
    EXPECT_TRUE(entry("frmObjTree").visible);
    // Closed with the dock's own close button: unchecked at the next opening.
    entry("frmObjProp").dock->close();
    window->mView_Click();
    EXPECT_FALSE(window->action(QStringLiteral("mObjectProperties"))->isChecked());
}

TEST_F(Shell, DockingLockKeepsWindowsWhereTheyAre)
{
    layOut("<frmPreview align=\"4\" docked=\"2\" visible=\"1\"/><frmObjProp align=\"4\" docked=\"1\" "
           "visible=\"1\"/>"
           "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>");
    ASSERT_TRUE(start());
    MainStatusBar& bar = window->status();
    bar.StatusBar_PanelClick(1);
    bar.StatusBar_PanelClick(3);
    EXPECT_EQ(entry("frmObjTree").allowedPlaces, places::Anywhere);
    bar.StatusBar_PanelClick(2);
    EXPECT_FALSE(bar.panel(2)->isEnabled());
    EXPECT_EQ(entry("frmObjTree").allowedPlaces, places::Left);
    EXPECT_EQ(entry("frmObjTree").dock->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(entry("frmPreview").allowedPlaces, places::Float);
    EXPECT_EQ(entry("frmObjProp").allowedPlaces, places::Right);
    bar.StatusBar_PanelClick(2);
    EXPECT_TRUE(bar.panel(2)->isEnabled());
    for (const char* k : {"frmObjTree", "frmPreview", "frmObjProp", "frmCoorConv"})
        EXPECT_EQ(entry(k).allowedPlaces, places::Anywhere) << k;
}

TEST_F(Shell, ShutDownWritesDockStatesAndConfig)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    session.recent.addLastFile(QStringLiteral("C:\\A.xml"));
    window->docking().hideDockWindow(QStringLiteral("frmPreview"));
    window->close();
    const QByteArray written = test::readFile(app.file(QStringLiteral("config.xml")));
    EXPECT_TRUE(written.contains("<frmPreview align=\"4\" docked=\"1\" visible=\"0\"/>\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>\r\n"));
    EXPECT_TRUE(written.contains("<LastFile>c:\\a.xml</LastFile>"));
}

TEST_F(Shell, MissingWindowElementFailsTheDockingStep)
{
    layOut("<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/><frmObjProp align=\"4\" docked=\"1\" "
           "visible=\"1\"/>");
    EXPECT_TRUE(start()); // the main window still opens
    const std::vector<Message> said = startMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].text.startsWith(QStringLiteral("Error ")));
    EXPECT_TRUE(said[0].text.endsWith(QStringLiteral("in procedure MDIForm_Load of Form MDIForm1")));
    EXPECT_EQ(app.endCount(), 0);
    // The splash stays until clicked, and goes with the main window.
    auto* splash = window->findChild<QWidget*>(QStringLiteral("frmSplash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    QTest::mouseClick(splash, Qt::LeftButton);
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(Shell, SplashClosesAtTheEndOfAStartUp)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSplash") && w->isVisible());
}

namespace {
// Clicks the splash as soon as it shows, before the first step text.
struct SplashClicker : QObject
{
    bool clicked = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!clicked && event->type() == QEvent::Show &&
            watched->objectName() == QStringLiteral("frmSplash")) {
            clicked = true;
            QCoreApplication::postEvent(watched, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                 QPointF(5, 5), Qt::LeftButton,
                                                                 Qt::LeftButton, Qt::NoModifier));
        }
        return false;
    }
};
} // namespace

TEST_F(Shell, AClickOnTheSplashClosesItAndStartUpGoesOnWithLaterTextsGoingNowhere)
{
    layOut(kDefaults);
    SplashClicker clicker;
    qApp->installEventFilter(&clicker);
    const bool started = start();
    qApp->removeEventFilter(&clicker);
    ASSERT_TRUE(clicker.clicked);
    EXPECT_TRUE(started);
    EXPECT_EQ(entry("frmObjTree").area, 3); // the steps after the click ran
    auto* splash = window->findChild<QWidget*>(QStringLiteral("frmSplash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("lblWarning"))->text(),
              QStringLiteral("Initializing generic building preview"));
}

TEST_F(Shell, MissingSimulatorModuleIsANoticeOnly)
{
    layOut(kDefaults, false);
    ASSERT_TRUE(start());
    const std::vector<Message> said = startMessages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(
        said[0].text,
        QStringLiteral("FSUIPC was not found on your system, communication with FS will not be possible"));
    EXPECT_EQ(said[0].icon, Icon::Information);
}

TEST_F(Shell, MenusStartAsTheTreeSays)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    struct Expect
    {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled, visible;
    } entries[] = {
        {"mNew", "&New XML...", "Ctrl+N", true, true},
        // With no file open the file entries and Undo start disabled, and Undo
        // shows the caption the Edit menu gives it while nothing can be undone.
        {"mSaveAs", "Save XML &As...", "F12", false, true},
        {"mCompile", "Compile &BGL...", "Ctrl+B", false, true},
        {"mNothingLastFile", "", "", true, false},
        {"mLastFile0", "", "", true, false},
        {"mUndo", "Undo", "Ctrl+Z", false, true},
        // The clipboard entries wait for a file; Copy takes the desktop's key.
        {"mCopy", "C&opy", "Ctrl+C", false, true},
        {"mPaste", "&Paste", "Ctrl+V", false, true},
        {"mDuplicate", "&Duplicate", "Ctrl+D", false, true},
        {"mPasteAtAircraft", "Paste at &aircraft", "", false, true},
        {"mAddNewBefore", "Add new &object before selected", "", false, true},
        {"mAddMDLFolder", "Mass add MDL &folder...", "", false, true},
        {"mRemoveObject", "Remove object", "", true, true},
    };
    for (const Expect& e : entries) {
        QAction* a = window->action(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        if (!a->isSeparator()) {
            EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        }
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.name;
        EXPECT_EQ(a->isVisible(), e.visible) << e.name;
        if (e.visible) { // Qt reports every hidden entry as disabled
            EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
        }
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvoret XML"));
    EXPECT_EQ(window->status().panel(2)->text(), QStringLiteral("Dockable"));
    EXPECT_EQ(window->status().panel(3)->text(), QStringLiteral("FSUIPC failed"));
    EXPECT_EQ(window->timer1().interval(), 10000);
    EXPECT_TRUE(window->timer1().isActive());
}

TEST_F(Shell, RecentMenuMirrorsTheList)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    session.recent.addLastFile(QStringLiteral("c:\\a & b.xml"));
    session.recent.addLastFile(QStringLiteral("c:\\c.xml"));
    EXPECT_TRUE(window->action(QStringLiteral("mNothingLastFile"))->isVisible());
    EXPECT_EQ(window->action(QStringLiteral("mLastFile0"))->text(), QStringLiteral("c:\\c.xml"));
    // The caption shows the "&" (doubled, so it is no access key); the entry opens the path itself.
    EXPECT_EQ(window->action(QStringLiteral("mLastFile1"))->text(), QStringLiteral("c:\\a && b.xml"));
    EXPECT_EQ(window->action(QStringLiteral("mLastFile1"))->data().toString(),
              QStringLiteral("c:\\a & b.xml"));
    EXPECT_FALSE(window->action(QStringLiteral("mLastFile2"))->isVisible());
}

TEST_F(Shell, DockingLockTogglesWithRealClicksOnThePanel)
{
    layOut(kDefaults);
    ASSERT_TRUE(start());
    window->show();
    QLabel* lock = window->status().panel(2);
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_EQ(entry("frmObjTree").allowedPlaces, places::Left);
    // The locked panel is greyed, yet a click on it must still unlock.
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_EQ(entry("frmObjTree").allowedPlaces, places::Anywhere);
}

TEST_F(Shell, SimulatorModuleIsFoundWhateverTheCaseOfItsName)
{
    layOut(kDefaults, false);
    const QString sim = app.file(QStringLiteral("sim"));
    ASSERT_TRUE(QDir().rename(sim + QStringLiteral("/modules"), sim + QStringLiteral("/Modules")));
    test::writeFile(sim + QStringLiteral("/Modules/FSUIPC.dll"), "");
    ASSERT_TRUE(start());
    EXPECT_TRUE(startMessages().empty()) << prompts.texts().join(u'\n').toStdString();
}
