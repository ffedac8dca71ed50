// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "app/simlinkmonitor.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/mainwindow.h"
#include "properties/simconversions.h"
#include "properties/websocketsimlink.h"

#include "../simstubprocess.h"
#include "editorfixture.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// A main window whose config.xml names the stand-in simulator.
struct Monitor : test::EditorTest
{
    void SetUp() override
    {
        session.config.createDefaults(app.path());
        session.config.append(kSimLinkAddressElement);
        window = std::make_unique<MainWindow>(session);
    }
    void pointAt(const QString& address) { session.config.setText(kSimLinkAddressElement, address); }
    void tick() { window->simLinkMonitor()->Timer1_Timer(); }
    QLabel& panel() { return *window->status().panel(3); }
    bool shownOk() { return panel().text() == QLatin1String("FSUIPC OK"); }
    bool raised() { return panel().frameShadow() == QFrame::Raised; }
};
} // namespace

TEST_F(Monitor, FirstTickConnectsAndShowsOkAndAStoppedSimulatorFails)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    pointAt(stub.address());
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC failed"));

    tick(); // no link open yet: opened, and the new connection checked at once
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC OK"));
    EXPECT_FALSE(raised());
    EXPECT_NEAR(session.sim().readSimLatitude(), 52.3086, 1e-9);

    tick();
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC OK"));
    EXPECT_FALSE(raised());

    stub.stop();
    tick();
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC failed"));
    EXPECT_TRUE(raised());
    EXPECT_EQ(session.sim().readSimLatitude(), 0.0);

    // The simulator comes back (here on another port): one tick reconnects and shows it.
    test::SimStubProcess again;
    ASSERT_TRUE(again.running());
    pointAt(again.address());
    tick();
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC OK"));
    tick();
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC OK"));
    EXPECT_TRUE(prompts.messages.empty());
}

// Between ticks the panel and the paste-at-aircraft state follow the link
// itself: a simulator that goes away shows as failed before the next check.
TEST_F(Monitor, ALinkThatDropsShowsFailedAtOnce)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    pointAt(stub.address());
    tick();
    ASSERT_TRUE(shownOk());
    ASSERT_TRUE(session.simLinkUp);
    stub.stop();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shownOk(); }, 5000));
    EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC failed"));
    EXPECT_TRUE(raised());
    EXPECT_FALSE(session.simLinkUp);
    EXPECT_FALSE(dynamic_cast<WebSocketSimLink&>(session.sim()).isOpen());
}

TEST_F(Monitor, AnotherSimulatorVersionFailsOnEveryTick)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    pointAt(stub.address());
    tick();
    tick();
    ASSERT_TRUE(shownOk());
    const unsigned char other[kSimVersionSize] = {9, 0};
    ASSERT_TRUE(session.sim().queueLinkWrite(kSimVersionOffset, kSimVersionSize, other));
    ASSERT_TRUE(session.sim().processSimRequests());
    for (int i = 0; i < 2; ++i) {
        tick();
        EXPECT_EQ(panel().text(), QStringLiteral("FSUIPC failed")) << i;
        EXPECT_TRUE(raised()) << i;
    }
    // Reconnected each time, so the position still reads.
    EXPECT_NEAR(session.sim().readSimLongitude(), 4.7639, 1e-9);
}

TEST_F(Monitor, MainWindowTimerDrivesTheCheck)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    pointAt(stub.address());
    window->timer1().setInterval(20);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shownOk(); }, 10000));
}

TEST(SimLinkInstall, TheWindowInstallsTheLinkUnlessAStandInIsThere)
{
    test::TempAppFolder app;
    Session plain;
    MainWindow first(plain);
    EXPECT_NE(dynamic_cast<WebSocketSimLink*>(&plain.sim()), nullptr);

    Session faked;
    faked.setSim(
        std::make_unique<test::FixedSim>(1.0, 2.0, 3.0)); // a stand-in put in place before the window
    MainWindow second(faked);
    EXPECT_NE(dynamic_cast<test::FixedSim*>(&faked.sim()), nullptr);
}
