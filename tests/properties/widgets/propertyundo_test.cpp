// SPDX-License-Identifier: GPL-3.0-or-later
// Edits made in the property grid, seen through the whole program and undone.
#include "properties/widgets/propertywindow.h"

#include "common/widgets/spinbox.h"
#include "document/objectkind.h"
#include "document/widgets/placementlistwindow.h"

#include "editorfixture.h"
#include "widgetinput.h"

#include <QAction>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct GridUndo : test::EditorTest
{
    void SetUp() override
    {
        startEditor(std::make_unique<test::FixedSim>(52.5, 4.25, 90));
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, "<FSData version=\"9.0\"/>");
        ASSERT_TRUE(session.store.loadXML(path));
        ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 1, 2));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    PlacementListWindow& list() { return *window->listWindow(); }
    PropertyWindow& props() { return *window->propertyWindow(); }
    int row(const char* name)
    {
        for (int r = 0; r < props().propertyRowCount(); ++r) {
            if (props().propertyName(r) == QLatin1String(name))
                return r;
        }
        return -1;
    }
    void clickValue(int r)
    {
        QTableView* grid = props().grid();
        grid->scrollTo(grid->model()->index(r, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(grid->model()->index(r, 1)).center());
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    QString lat() { return QString::fromUtf8(session.document.object(0).attribute("lat").value()); }
    QString generic(const char* attribute)
    {
        return QString::fromUtf8(kindElement(session.document.object(0)).attribute(attribute).value());
    }
    QString building(const char* attribute)
    {
        return QString::fromUtf8(buildingElement(session.document.object(0)).attribute(attribute).value());
    }
    // Undoes step by step until the document reads `state` again; the steps
    // taken, or -1 when it never did.
    int undoUntil(const QByteArray& state)
    {
        QAction* undo = window->action(QStringLiteral("mUndo"));
        int steps = 0;
        while (steps < 5 && session.document.serialized() != state) {
            undo->trigger();
            ++steps;
        }
        QCoreApplication::processEvents();
        return session.document.serialized() == state ? steps : -1;
    }
};
} // namespace

TEST_F(GridUndo, EachEditorKindsEditIsTakenBackByUndo)
{
    const QByteArray before = session.document.serialized();
    const QString oldLat = lat();
    const QString roofTexture = generic("roofTexture");

    clickValue(0); // text box
    QTest::keyClicks(focused(), QStringLiteral("7"));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(lat(), oldLat + QStringLiteral("7"));
    EXPECT_EQ(list().cellText(1, 1), oldLat + QStringLiteral("7"));
    const QByteArray afterText = session.document.serialized();

    clickValue(row("roofTexture")); // spin box
    auto* spin = props().findChild<SpinBox*>(QStringLiteral("spn_prop"));
    test::clickSpinArrow(spin, QStyle::SC_SpinBoxUp);
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_EQ(generic("roofTexture").toInt(), roofTexture.toInt() + 1);
    const QByteArray afterSpin = session.document.serialized();

    clickValue(row("roofType")); // combo box, restructuring the building
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_EQ(building("roofType"), QStringLiteral("PEAKED"));

    // Each edit goes by itself, newest first, and the grid follows.
    EXPECT_GT(undoUntil(afterSpin), 0);
    EXPECT_EQ(props().propertyValue(row("roofType")), QStringLiteral("FLAT"));
    EXPECT_EQ(props().propertyValue(row("roofTexture")).toInt(), roofTexture.toInt() + 1);
    EXPECT_GT(undoUntil(afterText), 0);
    EXPECT_EQ(props().propertyValue(row("roofTexture")), roofTexture);
    EXPECT_EQ(props().propertyValue(0), oldLat + QStringLiteral("7"));
    EXPECT_GT(undoUntil(before), 0);
    EXPECT_EQ(props().propertyValue(0), oldLat);

    // The grid shows the restored building whole, and an edit still reaches it.
    int shapeAttributes = 0;
    for ([[maybe_unused]] pugi::xml_attribute a : buildingElement(session.document.object(0)).attributes())
        ++shapeAttributes;
    EXPECT_EQ(props().propertyRowCount(), 14 + shapeAttributes);
    clickValue(0);
    QTest::keyClicks(focused(), QStringLiteral("3"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(lat(), oldLat + QStringLiteral("3"));
}

TEST_F(GridUndo, TabbingThroughComboRowsUnchangedTakesNoUndoStep)
{
    const QByteArray before = session.document.serialized();
    const int steps = session.undo.count();
    clickValue(row("altitudeIsAgl"));
    // altitudeIsAgl, imageComplexity, comment, the five generic rows, roofType and on.
    for (int r = row("altitudeIsAgl"); r <= row("roofType"); ++r)
        QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(session.undo.count(), steps);
    EXPECT_EQ(session.document.serialized(), before);

    // A choice that really differs is still one step.
    clickValue(row("imageComplexity"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(session.undo.count(), steps + 1);
    EXPECT_EQ(QString::fromUtf8(session.document.object(0).attribute("imageComplexity").value()),
              QStringLiteral("DENSE"));
}
