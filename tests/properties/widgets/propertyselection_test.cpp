// SPDX-License-Identifier: GPL-3.0-or-later
// The property grid over several selected objects in the running program:
// differing values show the placeholder, an edit reaches every object as one
// undo step, and the aircraft's position goes to the current object alone.
#include "properties/widgets/propertywindow.h"

#include "common/widgets/spinbox.h"
#include "document/objectkind.h"
#include "properties/propertymodel.h"

#include "editorfixture.h"
#include "widgetinput.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace hx;

namespace {
QByteArray objectXml(int n, const char* scale)
{
    return "<!--Object " + QByteArray::number(n) +
           "--><SceneryObject lat=\"52\" lon=\"4\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
           "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><LibraryObject name=\"AAAA0001\" scale=\"" +
           scale + "\"/></SceneryObject>";
}

struct SeveralObjects : test::EditorTest
{
    void SetUp() override
    {
        startEditor(std::make_unique<test::FixedSim>(52.5, 4.25, 90));
        openShown(QStringLiteral("scenery.xml"), "<FSData version=\"9.0\">" + objectXml(1, "1.0") +
                                                     objectXml(2, "1.0") + objectXml(3, "2.5") + "</FSData>");
    }
    PropertyWindow& props() { return *window->propertyWindow(); }
    QTableView* grid() { return props().grid(); }
    QModelIndex value(const char* name)
    {
        for (int r = 0; r < props().propertyRowCount(); ++r) {
            if (props().propertyName(r) == QLatin1String(name))
                return grid()->model()->index(r, PropertyModel::kValueColumn);
        }
        return {};
    }
    // How many colours the inside of the cell shows: one for an empty cell.
    int colours(const QModelIndex& cell)
    {
        grid()->scrollTo(cell);
        QCoreApplication::processEvents();
        const QRect inside = grid()->visualRect(cell).adjusted(2, 2, -2, -2);
        const QImage image = grid()->viewport()->grab(inside).toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        }
        return int(seen.size());
    }
    QString attribute(int i, const char* name, bool kind = false)
    {
        const pugi::xml_node object = session.document.object(i);
        return attributeText(kind ? kindElement(object) : object, name);
    }
};
} // namespace

TEST_F(SeveralObjects, DifferingValuesShowThePlaceholderAndAnEditReachesEveryObjectInOneStep)
{
    const QByteArray opened = session.document.serialized();
    session.selection.setSelection({0, 1, 2}, 1);
    const QModelIndex scale = value("scale");
    ASSERT_TRUE(scale.isValid());
    EXPECT_EQ(scale.data().toString(), QString());
    EXPECT_EQ(scale.data(PropertyModel::PlaceholderRole).toString(), QStringLiteral("(different values)"));
    EXPECT_GT(colours(scale), 1); // the placeholder is painted into the empty cell
    EXPECT_EQ(value("heading").data().toString(), QStringLiteral("0"));
    EXPECT_FALSE(value("heading").data(PropertyModel::PlaceholderRole).isValid());
    // One object: its own value, no placeholder.
    session.selection.setCurrent(2);
    EXPECT_EQ(value("scale").data().toString(), QStringLiteral("2.5"));
    EXPECT_FALSE(value("scale").data(PropertyModel::PlaceholderRole).isValid());
    session.selection.setSelection({0, 1, 2}, 1);

    // The editor opens empty, with the placeholder; what is typed goes to all three.
    grid()->scrollTo(value("scale"));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid()->visualRect(value("scale")).center());
    auto* text = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QString());
    EXPECT_EQ(text->placeholderText(), QStringLiteral("(different values)"));
    QTest::keyClicks(text, QStringLiteral("3"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(
        QStringList({attribute(0, "scale", true), attribute(1, "scale", true), attribute(2, "scale", true)}),
        QStringList({"3", "3", "3"}));
    EXPECT_EQ(session.undo.count(), 1);
    EXPECT_EQ(value("scale").data().toString(), QStringLiteral("3"));
    EXPECT_FALSE(value("scale").data(PropertyModel::PlaceholderRole).isValid());

    window->action(QStringLiteral("mUndo"))->trigger();
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(SeveralObjects, TheAircraftsPositionGoesToTheCurrentObjectAlone)
{
    session.selection.setSelection({0, 1, 2}, 2);
    ASSERT_EQ(value("lat").data().toString(), QStringLiteral("52"));
    props().mCoorEntry_Click(0); // Read position from FS
    EXPECT_EQ(QStringList({attribute(0, "lat"), attribute(1, "lat"), attribute(2, "lat")}),
              QStringList({"52", "52", "52.5"}));
    EXPECT_EQ(attribute(2, "heading"), QStringLiteral("90"));
    EXPECT_EQ(attribute(0, "heading"), QStringLiteral("0"));
    // The rows still stand for all three, now differing in the position.
    EXPECT_EQ(value("lat").data().toString(), QString());
    EXPECT_EQ(value("lat").data(PropertyModel::PlaceholderRole).toString(),
              QStringLiteral("(different values)"));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

namespace {
QByteArray buildingXml(int n, const char* roofTexture)
{
    return "<!--Object " + QByteArray::number(n) +
           "--><SceneryObject lat=\"52\" lon=\"4\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
           "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><GenericBuilding scale=\"1.0\" "
           "bottomTexture=\"18\" windowTexture=\"32\" topTexture=\"18\" roofTexture=\"" +
           roofTexture +
           "\"><RectangularBuilding roofType=\"FLAT\" sizeX=\"40\" sizeZ=\"40\" sizeBottomY=\"10\" "
           "textureIndexBottomX=\"256\" textureIndexBottomZ=\"256\" sizeWindowY=\"80\" "
           "textureIndexWindowX=\"512\" textureIndexWindowY=\"1024\" textureIndexWindowZ=\"512\" "
           "sizeTopY=\"10\" textureIndexTopX=\"256\" textureIndexTopZ=\"256\" textureIndexRoofX=\"256\" "
           "textureIndexRoofZ=\"256\"/></GenericBuilding></SceneryObject>";
}

struct SeveralBuildings : SeveralObjects
{
    void SetUp() override
    {
        startEditor(std::make_unique<test::FixedSim>(52.5, 4.25, 90));
        openShown(QStringLiteral("buildings.xml"),
                  "<FSData version=\"9.0\">" + buildingXml(1, "25") + buildingXml(2, "30") + "</FSData>");
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    SpinBox* openSpin(const char* name)
    {
        grid()->scrollTo(value(name));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid()->visualRect(value(name)).center());
        auto* spin = props().findChild<SpinBox*>(QStringLiteral("spn_prop"));
        return spin && !spin->isHidden() ? spin : nullptr;
    }
};
} // namespace

// A number row whose values differ opens its spin box empty, with the
// placeholder; closing it however the user may, without typing, writes
// nothing to any object and takes no undo step.
TEST_F(SeveralBuildings, TheSpinBoxOfDifferingValuesShowsThePlaceholderAndClosingItChangesNothing)
{
    const QByteArray opened = session.document.serialized();
    struct Case
    {
        const char* how;
        std::function<void(SpinBox&)> close;
    } cases[] = {
        {"Enter", [](SpinBox& spin) { QTest::keyClick(spin.textBox(), Qt::Key_Return); }},
        {"Esc", [](SpinBox& spin) { QTest::keyClick(spin.textBox(), Qt::Key_Escape); }},
        {"Tab", [](SpinBox& spin) { QTest::keyClick(spin.textBox(), Qt::Key_Tab); }},
        {"a click on another row",
         [this](SpinBox&) {
             QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                               grid()->visualRect(value("lat")).center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The spin box last held one object's own value.
        session.selection.setCurrent(0);
        SpinBox* single = openSpin("roofTexture");
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->Text(), QStringLiteral("25"));
        QTest::keyClick(single->textBox(), Qt::Key_Escape);
        session.selection.setSelection({0, 1}, 1);
        SpinBox* spin = openSpin("roofTexture");
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->Text(), QString());
        EXPECT_EQ(spin->textBox()->placeholderText(), QStringLiteral("(different values)"));
        c.close(*spin);
        QCoreApplication::processEvents();
        EXPECT_EQ(session.undo.count(), 0);
        EXPECT_EQ(session.document.serialized(), opened);
        EXPECT_EQ(value("roofTexture").data(PropertyModel::PlaceholderRole).toString(),
                  QStringLiteral("(different values)"));
    }
    // A row the objects agree on shows its value and no placeholder; a typed
    // value still goes to both as one step.
    session.selection.setSelection({0, 1}, 1);
    SpinBox* spin = openSpin("topTexture");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Text(), QStringLiteral("18"));
    EXPECT_EQ(spin->textBox()->placeholderText(), QString());
    QTest::keyClick(spin->textBox(), Qt::Key_Escape);
    spin = openSpin("roofTexture");
    ASSERT_NE(spin, nullptr);
    QTest::keyClicks(spin->textBox(), QStringLiteral("7"));
    QTest::keyClick(spin->textBox(), Qt::Key_Return);
    EXPECT_EQ(QStringList({attribute(0, "roofTexture", true), attribute(1, "roofTexture", true)}),
              QStringList({"7", "7"}));
    EXPECT_EQ(session.undo.count(), 1);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

// The arrows of an empty box of differing values step from the current
// object's own value, not from whatever the box held before.
TEST_F(SeveralBuildings, TheArrowsOfDifferingValuesStepFromTheCurrentObjectsValue)
{
    session.selection.setCurrent(0);
    SpinBox* spin = openSpin("windowTexture"); // the box last held 32
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin->textBox(), Qt::Key_Escape);
    for (int current : {1, 0}) {
        SCOPED_TRACE(current);
        session.selection.setSelection({0, 1}, current);
        spin = openSpin("roofTexture");
        ASSERT_NE(spin, nullptr);
        ASSERT_EQ(spin->Text(), QString());
        const QString stepped = QString::number(attribute(current, "roofTexture", true).toInt() + 1);
        test::clickSpinArrow(spin, QStyle::SC_SpinBoxUp);
        QTest::keyClick(spin->textBox(), Qt::Key_Escape);
        EXPECT_EQ(QStringList({attribute(0, "roofTexture", true), attribute(1, "roofTexture", true)}),
                  QStringList({stepped, stepped}));
        ASSERT_TRUE(session.editor.undo());
    }
}
