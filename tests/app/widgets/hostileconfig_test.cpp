// SPDX-License-Identifier: GPL-3.0-or-later
// config.xml as a hand edit may leave it: the editor starts, and shut-down
// writes back values it can read again.
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"

#include "editorfixture.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct HandEditedConfig : test::EditorTest
{
    QByteArray savedConfig() const { return test::readFile(app.file(QStringLiteral("config.xml"))); }
};

QByteArray windows(const QByteArray& treeAttributes)
{
    return "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/><frmObjProp align=\"4\" docked=\"1\" "
           "visible=\"1\"/>"
           "<frmObjTree " +
           treeAttributes + "/>";
}
} // namespace

TEST_F(HandEditedConfig, OddDockValuesStartAndAreWrittenBackUsable)
{
    struct Case
    {
        const char* attributes;
        const char* written; // the catalogue window's element after shut-down
    };
    const Case cases[] = {
        {"align=\"99\" docked=\"-1\" visible=\"1\"", "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"},
        {"align=\"left\" docked=\"yes\" visible=\"no\"",
         "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"},
        {"align=\"1.6\" docked=\"2.4\" visible=\"0\"",
         "<frmObjTree align=\"2\" docked=\"2\" visible=\"0\"/>"},
        {"", "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"},
        {"align=\"99999999999999999999999\" docked=\"-99999999999999\"",
         "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        test::layOutApp(app, {.windows = windows(c.attributes)});
        ASSERT_TRUE(start());
        window->close();
        window.reset();
        EXPECT_TRUE(savedConfig().contains(c.written)) << savedConfig().toStdString();
    }
}

// More recent files than the menu holds, and a BGL path that lost its file
// name: the menu shows the first eight, a new file goes first.
TEST_F(HandEditedConfig, SurplusRecentFilesAndABglPathWithoutItsFileName)
{
    QByteArray extra = "<BGLPath>c:\\lost.bgl</BGLPath>";
    for (int i = 0; i < 11; ++i)
        extra += "<LastFile>c:\\f" + QByteArray::number(i) + ".xml</LastFile>";
    test::layOutApp(app, {.windows = test::kDockedWindows + extra});
    ASSERT_TRUE(start());
    EXPECT_EQ(window->action(QStringLiteral("mLastFile7"))->text(), QStringLiteral("c:\\f7.xml"));
    session.store.newXML(app.file(QStringLiteral("new.xml")));
    session.recent.addLastFile(QStringLiteral("C:\\New.xml"));
    EXPECT_EQ(window->action(QStringLiteral("mLastFile0"))->text(), QStringLiteral("c:\\new.xml"));
    EXPECT_EQ(window->action(QStringLiteral("mLastFile1"))->text(), QStringLiteral("c:\\f0.xml"));
    EXPECT_EQ(session.config.elements("BGLPath").size(), 2u);
}
