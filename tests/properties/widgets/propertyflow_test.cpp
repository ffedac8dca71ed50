// SPDX-License-Identifier: GPL-3.0-or-later
// The grid filled by the placement list and written back through it.
#include "properties/widgets/propertywindow.h"

#include "app/session.h"
#include "document/objectkind.h"
#include "document/widgets/placementlistwindow.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct Flow : ::testing::Test
{
    test::QtWarnings warnings; // none is expected from anything the grid does
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;
    QMdiArea area;
    PlacementListWindow* list = new PlacementListWindow(session);
    std::unique_ptr<PropertyWindow> props = std::make_unique<PropertyWindow>(session);

    void SetUp() override
    {
        area.addSubWindow(list);
        session.document.createEmpty();
        area.show();
        props->resize(400, 800);
        props->show();
        props->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(props.get()));
    }
    void TearDown() override { EXPECT_EQ(warnings.seen(), QStringList()); }
    QStringList names()
    {
        QStringList n;
        for (int row = 0; row < props->propertyRowCount(); ++row)
            n << props->propertyName(row);
        return n;
    }
    int row(const char* name) { return names().indexOf(QString::fromLatin1(name)); }
    void clickValue(int r)
    {
        QTableView* grid = props->grid();
        grid->scrollTo(grid->model()->index(r, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(r, 1)).center());
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    pugi::xml_node object(int i) { return session.document.object(i); }
};
const QStringList kPosition{
    "lat", "lon", "alt", "pitch", "bank", "heading", "altitudeIsAgl", "imageComplexity", "comment"};
} // namespace

TEST_F(Flow, EachKindFillsItsRows)
{
    ASSERT_TRUE(
        session.commands.addObject(QStringLiteral("0123456789abcdef0123456789abcdef"), false, 52.5, 4.25));
    EXPECT_EQ(names(), kPosition + QStringList{"scale"});
    EXPECT_EQ(props->getXMLListCount(), 0);
    EXPECT_EQ(props->propertyValue(0), QStringLiteral("52.5"));

    ASSERT_TRUE(session.commands.addObject(QStringLiteral("fueltrigger"), false, 1, 2));
    const QStringList trigger{"type",     "availability", "vertex1x", "vertex1z", "vertex2x",
                              "vertex2z", "vertex3x",     "vertex3z", "vertex4x", "vertex4z"};
    EXPECT_EQ(names(), kPosition + trigger);
    EXPECT_EQ(props->getXMLListCount(), 1);

    ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 1, 2));
    const QStringList building = names();
    ASSERT_GE(building.size(), 15);
    EXPECT_EQ(building.mid(9, 5),
              (QStringList{"scale", "bottomTexture", "windowTexture", "topTexture", "roofTexture"}));
    EXPECT_EQ(building[14], QStringLiteral("roofType"));
}

TEST_F(Flow, CommittedTextReachesTheDocumentAndEscLeavesIt)
{
    ASSERT_TRUE(
        session.commands.addObject(QStringLiteral("0123456789abcdef0123456789abcdef"), false, 52.5, 4.25));
    clickValue(row("heading"));
    QTest::keyClicks(focused(), QStringLiteral("5"));
    QTest::keyClick(focused(), Qt::Key_Escape);
    const QString heading = QString::fromUtf8(object(0).attribute("heading").value());
    EXPECT_EQ(props->propertyValue(row("heading")), heading);

    clickValue(row("lat"));
    QTest::keyClicks(focused(), QStringLiteral("1"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_STREQ(object(0).attribute("lat").value(), "52.51");
    EXPECT_EQ(list->cellText(1, 1), QStringLiteral("52.51"));
    EXPECT_EQ(QString::fromUtf8(object(0).attribute("heading").value()), heading);

    clickValue(row("scale"));
    QTest::keyClicks(focused(), QStringLiteral("5"));
    QTest::keyClick(focused(), Qt::Key_Tab); // the last row: commits and stays
    EXPECT_STREQ(kindElement(object(0)).attribute("scale").value(), "1.05");
    EXPECT_EQ(props->grid()->currentIndex().row(), row("scale"));
}

TEST_F(Flow, RoofTypeRestructuresOnlyWhenChanged)
{
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 1, 2));
    auto* combo = props->findChild<QComboBox*>(QStringLiteral("cmb_prop"));
    const auto shapeAttributes = [this] {
        QStringList n;
        for (pugi::xml_attribute a : buildingElement(object(0)).attributes())
            n << QString::fromUtf8(a.name());
        return n;
    };
    const QStringList flat = shapeAttributes();
    clickValue(14);
    combo->showPopup();
    combo->setCurrentIndex(0);
    combo->hidePopup();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(shapeAttributes(), flat);

    clickValue(14);
    combo->showPopup();
    combo->setCurrentIndex(1);
    combo->hidePopup();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_STREQ(buildingElement(object(0)).attribute("roofType").value(), "PEAKED");
    EXPECT_NE(shapeAttributes(), flat);
    // The grid shows the rebuilt building.
    EXPECT_EQ(names().size(), 14 + shapeAttributes().size());
    EXPECT_EQ(props->propertyValue(14), QStringLiteral("PEAKED"));
    EXPECT_EQ(props->grid()->currentIndex().row(), 14);

    // Tab after a switch goes on to the next row of the rebuilt building.
    clickValue(14);
    combo->showPopup();
    combo->setCurrentIndex(2);
    combo->hidePopup();
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_STREQ(buildingElement(object(0)).attribute("roofType").value(), "RIDGE");
    EXPECT_EQ(props->grid()->currentIndex().row(), 15);
    auto* text = props->findChild<QLineEdit*>(QStringLiteral("txt_prop"));
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(focused(), text);
    EXPECT_EQ(text->text(), props->propertyValue(15));
}

TEST_F(Flow, EditsStayWithTheirObjectWhenObjectsBeforeItGo)
{
    for (double lat : {1.0, 2.0, 3.0})
        ASSERT_TRUE(
            session.commands.addObject(QStringLiteral("0123456789abcdef0123456789abcdef"), false, lat, 0));
    list->selectRow(3);
    list->XMLListClick();
    ASSERT_EQ(props->getXMLListCount(), 2);
    ASSERT_TRUE(session.editor.changeDocument(UndoRemoveObject, [](PlacementDocument& d) {
        const pugi::xml_node first = d.object(0);
        return first.parent().remove_child(first.previous_sibling()) && first.parent().remove_child(first);
    }));
    QCoreApplication::processEvents();
    ASSERT_EQ(props->getXMLListCount(), list->selectedRow() - 1);
    clickValue(0);
    QTest::keyClicks(focused(), QStringLiteral("9"));
    QTest::keyClick(focused(), Qt::Key_Return);
    const int shown = props->getXMLListCount();
    EXPECT_EQ(QString::fromUtf8(object(shown).attribute("lat").value()), props->propertyValue(0));
    for (int i = 0; i < session.document.objectCount(); ++i) {
        if (i != shown) {
            EXPECT_FALSE(QString::fromUtf8(object(i).attribute("lat").value()).endsWith(QLatin1Char('9')))
                << i;
        }
    }
}

TEST_F(Flow, SpinningATextureWritesTheDocumentAtOnce)
{
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 1, 2));
    const int topRow = row("topTexture");
    const pugi::xml_node generic = kindElement(object(0));
    clickValue(topRow);
    auto* spin = props->findChild<QWidget*>(QStringLiteral("spn_prop"));
    ASSERT_FALSE(spin->isHidden());
    QTest::keyClicks(focused(), QStringLiteral("12"));
    EXPECT_STREQ(generic.attribute("topTexture").value(), "12");
    QTest::keyClicks(focused(), QStringLiteral("0")); // 120 is past 85: the box shows 85 and writes it
    EXPECT_STREQ(generic.attribute("topTexture").value(), "85");
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_STREQ(generic.attribute("topTexture").value(), "85");
    EXPECT_EQ(props->propertyValue(topRow), QStringLiteral("85"));
}

TEST_F(Flow, TheGridStaysOnItsObjectWhenAnObjectBeforeItIsRemoved)
{
    for (double lat : {1.0, 2.0, 3.0})
        ASSERT_TRUE(
            session.commands.addObject(QStringLiteral("0123456789abcdef0123456789abcdef"), false, lat, 0));
    ASSERT_EQ(props->getXMLListCount(), 2);
    ASSERT_TRUE(session.editor.removeObject(0));
    EXPECT_EQ(list->selectedRow(), 2);
    EXPECT_EQ(props->getXMLListCount(), 1);
    EXPECT_EQ(props->propertyValue(0), QStringLiteral("3"));
    props->writeProperty(0, QStringLiteral("3.5"));
    EXPECT_STREQ(object(1).attribute("lat").value(), "3.5");
}
