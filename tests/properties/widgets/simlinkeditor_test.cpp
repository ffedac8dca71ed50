// SPDX-License-Identifier: GPL-3.0-or-later
// The whole editor against the stand-in simulator: the position reaches
// placed objects through the add commands and the property grid, and goes
// back to the simulator from the grid.
#include "app/session.h"
#include "app/simlinkmonitor.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/numbertext.h"
#include "document/widgets/placementlistwindow.h"
#include "properties/simconversions.h"
#include "properties/websocketsimlink.h"
#include "properties/widgets/propertywindow.h"

#include "../simstubprocess.h"
#include "editorfixture.h"

#include <QAction>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// A locale whose decimal separator is a comma, for the length of a test.
struct CommaLocale
{
    QLocale saved;
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~CommaLocale() { QLocale::setDefault(saved); }
};

struct LinkedEditor : test::EditorTest
{
    test::SimStubProcess stub;
    CommaLocale locale;

    void SetUp() override
    {
        ASSERT_TRUE(stub.running());
        startEditor();
        session.config.append(kSimLinkAddressElement);
        session.config.setText(kSimLinkAddressElement, stub.address());
    }
    void tick() { window->simLinkMonitor()->Timer1_Timer(); }
    QString panel() { return window->status().panel(3)->text(); }
    PropertyWindow& props() { return *window->propertyWindow(); }
    void coordinateEntry(int i)
    {
        QAction* entry = props().findChild<QAction*>(QStringLiteral("mCoorEntry%1").arg(i));
        ASSERT_NE(entry, nullptr) << i;
        entry->trigger();
    }
    int row(const char* name)
    {
        for (int r = 0; r < props().propertyRowCount(); ++r)
            if (props().propertyName(r) == QLatin1String(name))
                return r;
        ADD_FAILURE() << name << " is not a row of the grid";
        return 0;
    }
    void addHouseAtTheAircraft()
    {
        window->catalogueWindow()->setObjTreeItem(QStringLiteral("AAAA0001"));
        session.commands.mAddNewEnd_Click();
    }
    // lat, lon and heading of object i as the document holds them.
    QStringList position(int i)
    {
        const pugi::xml_node o = session.document.object(i);
        QStringList out;
        for (const char* name : {"lat", "lon", "heading"})
            out << QString::fromUtf8(o.attribute(name).value());
        return out;
    }
    WebSocketSimLink& link() { return dynamic_cast<WebSocketSimLink&>(session.sim()); }
    // What the stand-in holds, read over a connection of the test's own and
    // written as the document writes numbers.
    QStringList simulatorHolds()
    {
        WebSocketSimLink reader([this] { return stub.address(); });
        EXPECT_TRUE(reader.openSimLink(0));
        return {formatNumber(reader.readSimLatitude()), formatNumber(reader.readSimLongitude()),
                formatNumber(reader.readSimHeading())};
    }
};
} // namespace

TEST_F(LinkedEditor, AircraftPositionReachesPlacedObjectsAndGoesBack)
{
    tick();
    tick();
    ASSERT_EQ(panel(), QStringLiteral("FSUIPC OK"));
    session.store.newXML(app.file(QStringLiteral("new.xml")));

    addHouseAtTheAircraft(); // position and heading of the parked aircraft
    const QStringList parked = simulatorHolds();
    ASSERT_EQ(parked.mid(0, 2), (QStringList{"52.3086", "4.7639"}));
    EXPECT_EQ(position(0), parked);

    // Only the cell texts go out: a comma ends the number.
    props().writeProperty(row("lat"), QStringLiteral("45,75"));
    props().writeProperty(row("lon"), QStringLiteral("-170.5"));
    props().writeProperty(row("heading"), QStringLiteral("270"));
    coordinateEntry(1);
    WebSocketSimLink other([this] { return stub.address(); });
    ASSERT_TRUE(other.openSimLink(0));
    EXPECT_DOUBLE_EQ(other.readSimLatitude(), 45.0);
    EXPECT_DOUBLE_EQ(other.readSimLongitude(), -170.5);
    EXPECT_DOUBLE_EQ(other.readSimHeading(), 270.0);

    other.writeSimLatitude(-33.125);
    other.writeSimLongitude(151.25);
    other.writeSimHeading(12.5);
    coordinateEntry(0);
    // 12.5 is no whole number of heading units: the reading is what the units give.
    EXPECT_EQ(position(0), simulatorHolds());
    EXPECT_EQ(position(0).mid(0, 2), (QStringList{"-33.125", "151.25"}));
    EXPECT_TRUE(position(0)[2].startsWith(QStringLiteral("12.500000"))) << position(0)[2].toStdString();

    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(LinkedEditor, StoppedSimulatorGivesZerosWithoutAWord)
{
    tick();
    session.store.newXML(app.file(QStringLiteral("new.xml")));
    addHouseAtTheAircraft();
    ASSERT_EQ(position(0), simulatorHolds());

    stub.stop();
    coordinateEntry(0);
    EXPECT_EQ(position(0), (QStringList{"0", "0", "0"}));
    coordinateEntry(1); // nothing to send it to
    addHouseAtTheAircraft();
    EXPECT_EQ(position(1), (QStringList{"0", "0", "0"}));
    tick();
    EXPECT_EQ(panel(), QStringLiteral("FSUIPC failed"));
    EXPECT_EQ(window->status().panel(3)->frameShadow(), QFrame::Raised);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(LinkedEditor, ShutDownClosesTheLink)
{
    tick();
    ASSERT_TRUE(link().isOpen());
    window->close();
    EXPECT_FALSE(link().isOpen());
}
