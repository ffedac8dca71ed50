// SPDX-License-Identifier: GPL-3.0-or-later
// The property window's layout follows where the main window docks it.
#include "properties/widgets/propertywindow.h"

#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"

#include "editorfixture.h"

#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
void layOut(const test::TempAppFolder& app, const QByteArray& propertyElement)
{
    test::layOutApp(app, {.catalogue = test::kOneObjectCatalogue,
                          .windows = "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/>" +
                                     propertyElement + "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>",
                          .effect = false});
}
} // namespace

TEST(PropertyDocking, GridAndLabelFollowTheDockState)
{
    const struct
    {
        const char* element;
        int state;
        int left;
        int top;
        int widthCut;
        int heightCut;
    } cases[] = {
        {"<frmObjProp align=\"4\" docked=\"1\" visible=\"1\"/>", 4, 75, 400, 150, 1000},
        {"<frmObjProp align=\"3\" docked=\"1\" visible=\"1\"/>", 3, 75, 400, 150, 1000},
        {"<frmObjProp align=\"2\" docked=\"1\" visible=\"1\"/>", 2, 400, 100, 500, 700},
        {"<frmObjProp align=\"4\" docked=\"2\" visible=\"1\"/>", 0, 0, 0, 150, 700},
    };
    for (const auto& c : cases) {
        test::TempAppFolder app;
        test::ScriptedPrompts prompts;
        layOut(app, c.element);
        Session session;
        MainWindow main(session);
        ASSERT_TRUE(main.MDIForm_Load()) << c.element;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        PropertyWindow* props = main.propertyWindow();
        ASSERT_EQ(main.getFormDockStatus(QStringLiteral("frmObjProp")), c.state) << c.element;
        props->resize(props->width() + 1, props->height() + 1);
        QCoreApplication::processEvents();
        ASSERT_TRUE(props->isVisible()) << c.element;
        const QRect grid = props->grid()->geometry();
        EXPECT_EQ(grid.left(), twipsToPixels(c.left)) << c.element;
        EXPECT_EQ(grid.top(), twipsToPixels(c.top)) << c.element;
        // Sizes go through twips and back: allow a pixel either way.
        EXPECT_NEAR(grid.width(), props->width() - twipsToPixels(c.widthCut), 2) << c.element;
        EXPECT_NEAR(grid.height(), props->height() - twipsToPixels(c.heightCut), 2) << c.element;
        const QLabel* label = props->findChild<QLabel*>(QStringLiteral("lbl_prop"));
        EXPECT_EQ(label->x(), grid.left()) << c.element;
        EXPECT_NEAR(label->y(), grid.top() + grid.height(), 2) << c.element;
        EXPECT_NEAR(label->height(), twipsToPixels(500), 1) << c.element;
    }
}
