// SPDX-License-Identifier: GPL-3.0-or-later
// The preview among the other windows: the list and the catalogue decide
// whether the timer draws, and a library row shows its picture.
#include "../buildingfixtures.h"
#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "document/widgets/placementlistwindow.h"
#include "preview/widgets/previewcanvas.h"
#include "preview/widgets/previewwindow.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

TEST(PreviewInMainWindow, TimerDrawsTheBuildingRowOnlyWithAGenericBuildingEntry)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    const QByteArray guid = "ce97888c4988454d39db07a908b86dab";
    test::writeFile(app.file(QStringLiteral("generic.xml")),
                    "<Library><LibraryObject><Name>house</Name><GUID>" + guid +
                        "</GUID></LibraryObject></Library>");
    test::writeFile(
        app.file(QStringLiteral("config.xml")),
        "<Configuration><FsPath>" HX_BINARY_DIR "/demo-sim</FsPath><MDLPath/><XMLPath/>"
        "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/><frmObjProp align=\"4\" docked=\"1\" "
        "visible=\"1\"/><frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/></Configuration>");
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(app.file(QStringLiteral("pics")));
    ASSERT_TRUE(
        red.save(app.file(QStringLiteral("pics/") + QString::fromLatin1(guid) + QStringLiteral(".bmp"))));
    const QString scenery = app.file(QStringLiteral("scenery.xml"));
    test::writeFile(
        scenery, "<FSData version=\"9.0\"><SceneryObject lat=\"52\" lon=\"4\" alt=\"0\" pitch=\"0\" "
                 "bank=\"0\" heading=\"0\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><LibraryObject "
                 "name=\"" +
                     guid +
                     "\" scale=\"1\"/></SceneryObject><SceneryObject lat=\"52\" lon=\"4\" "
                     "alt=\"0\" pitch=\"0\" bank=\"0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
                     "imageComplexity=\"NORMAL\">" +
                     QByteArray(test::kRectangular) + "</SceneryObject></FSData>");

    Session session;
    MainWindow main(session);
    ASSERT_TRUE(main.MDIForm_Load()) << prompts.texts().join(u'\n').toStdString();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    PreviewRenderer& renderer = main.previewWindow()->renderer();
    if (!renderer.rendererReady) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "no GL 1.1 context on this display";
        GTEST_SKIP() << "no GL 1.1 context on this display";
    }
    // Docked at the right: the box sits at (75, 400) twips, 150 narrower and 500 lower than the window.
    const QRect box = main.previewWindow()->picPreview().geometry();
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    auto twips = [dpi](int pixels) { return pixels * 1440.0 / dpi; };
    EXPECT_EQ(main.getFormDockStatus(QStringLiteral("frmPreview")), 4);
    EXPECT_EQ(box.topLeft(), QPoint(twipsToPixels(75), twipsToPixels(400)));
    EXPECT_NEAR(twips(box.width()), twips(main.previewWindow()->width()) - 150, 15);
    EXPECT_NEAR(twips(box.height()), twips(main.previewWindow()->height()) - 500, 15);

    ASSERT_TRUE(session.store.loadXML(scenery));

    main.listWindow()->selectRow(2);
    main.listWindow()->XMLListClick();
    ASSERT_EQ(main.listWindow()->cellText(2, 0), QStringLiteral("RectangularBuilding"));
    ASSERT_TRUE(main.catalogueWindow()->selectedIsGenBuild());
    EXPECT_TRUE(QTest::qWaitFor([&] { return renderer.previewAngle >= 6; }, 3000));
    ASSERT_TRUE(renderer.previewBuilding());
    EXPECT_STREQ(renderer.previewBuilding().first_child().attribute("sizeX").value(), "40");

    // A library row: its picture, and the timer leaves the angle alone.
    main.listWindow()->selectRow(1);
    main.listWindow()->XMLListClick();
    EXPECT_FALSE(main.catalogueWindow()->selectedIsGenBuild());
    const float angle = renderer.previewAngle;
    QTest::qWait(300);
    EXPECT_EQ(renderer.previewAngle, angle);
    const QImage shown = main.previewWindow()->picPreview().grabFramebuffer();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));
    prompts.answer(Answer::No); // the save question of the shut-down
    main.close();
}
