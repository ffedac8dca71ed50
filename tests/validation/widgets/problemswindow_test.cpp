// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/widgets/problemswindow.h"

#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainstatusbar.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "validation/problemlist.h"

#include "editorfixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Three objects; the second places a GUID that is too short, the third
// stands at a latitude past the pole.
const QByteArray kFile =
    "<FSData version=\"9.0\">"
    "<!--Object 1--><SceneryObject lat=\"52\" lon=\"4\" alt=\"0M\"><Effect effectName=\"fx_beacon.fx\"/>"
    "</SceneryObject><!--Object 2--><SceneryObject lat=\"52\" lon=\"4.001\" alt=\"0M\"><LibraryObject "
    "name=\"0123\"/></SceneryObject><!--Object 3--><SceneryObject lat=\"95\" lon=\"4.002\" alt=\"0M\">"
    "<Effect effectName=\"fx_beacon.fx\"/></SceneryObject></FSData>";

// Every test starts from the same two table rows: row 0 is the short GUID of the second object
// (index 1), row 1 the latitude of the third (index 2). The first object has no problem, so a test
// can make it current and see any jump away from it.
struct Problems : test::EditorTest
{
    void SetUp() override
    {
        startEditor();
        const QString path = app.file(QStringLiteral("town.xml"));
        test::writeFile(path, kFile);
        ASSERT_TRUE(session.store.loadXML(path));
        // Loading only leaves a check pending until edits settle. Running it here fills the table
        // before a test reads it, with no waiting.
        session.problems.checkNow();
    }
    // Looked up by object name at each call and not kept in a member, because a test may destroy
    // the window and start another; a stored reference would then dangle. Call these helpers only
    // while a window exists.
    ProblemsWindow& problems() { return *window->findChild<ProblemsWindow*>(QStringLiteral("frmProblems")); }
    QTableView& table() { return problems().table(); }
    DockEntry& dock() { return *window->docking().findDockWindow(QStringLiteral("frmProblems")); }
};
} // namespace

TEST_F(Problems, DocksAsProblemsAndCountsInTheStatusBar)
{
    EXPECT_EQ(problems().windowTitle(), QStringLiteral("Problems"));
    EXPECT_TRUE(dock().visible);
    EXPECT_EQ(dock().area, 2); // along the bottom for a configuration that never had it
    ASSERT_EQ(table().model()->rowCount(), 2);
    EXPECT_EQ(table().model()->index(0, ProblemList::CodeColumn).data().toString(), QStringLiteral("HX104"));
    // This column counts objects from 1 while the selection counts from 0: the "3" here is the
    // object that becomes current as index 2 on activation.
    EXPECT_EQ(table().model()->index(1, ProblemList::RowColumn).data().toString(), QStringLiteral("3"));
    const auto* counts = window->status().findChild<QLabel*>(QStringLiteral("problemCounts"));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->text(), QStringLiteral("2 errors, 0 warnings"));
}

TEST_F(Problems, DoubleClickAndEnterMakeTheObjectCurrent)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    session.selection.setCurrent(0);
    const QModelIndex second = table().model()->index(1, ProblemList::MessageColumn);
    // The row must be scrolled into view first, since the click lands at the centre of its visual
    // rectangle. That rectangle is in viewport coordinates, so the mouse events go to the viewport
    // and not to the table.
    table().scrollTo(second);
    const QPoint at = table().visualRect(second).center();
    // A double-click is a press, a release and the double-click itself.
    QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(session.selection.current(), 2);

    // Enter acts on the table's current row. Moving from row 1 back to row 0 takes the selection
    // from 2 to 1, so the result of the double-click cannot pass for this one.
    table().setCurrentIndex(table().model()->index(0, 0));
    table().setFocus();
    QTest::keyClick(&table(), Qt::Key_Return);
    EXPECT_EQ(session.selection.current(), 1);
}

TEST_F(Problems, ViewEntryHidesItAndShutDownKeepsItsState)
{
    QAction* entry = window->action(QStringLiteral("mProblemsWindow"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Problems"));
    entry->trigger();
    EXPECT_FALSE(dock().visible);
    window->mView_Click();
    EXPECT_FALSE(entry->isChecked());
    // The answer must be ready before close(), which asks its question during the call.
    prompts.answer(Answer::No); // the save question of the open file
    window->close();
    const QByteArray written = test::readFile(app.file(QStringLiteral("config.xml")));
    EXPECT_TRUE(written.contains("<frmProblems align=\"2\" docked=\"1\" visible=\"0\"/>"))
        << written.toStdString();
}

TEST_F(Problems, AStoredStateIsWhereItStarts)
{
    // SetUp has already started an editor without this stored state. The window goes first, then
    // the configuration is written and a new start reads it. Area 4 and hidden both differ from
    // the defaults, 2 and visible, so defaults cannot pass the test.
    window.reset();
    test::layOutApp(
        app, {.windows = test::kDockedWindows + "<frmProblems align=\"4\" docked=\"1\" visible=\"0\"/>"});
    ASSERT_TRUE(start());
    EXPECT_EQ(dock().area, 4);
    EXPECT_FALSE(dock().visible);
}

// A model that no object uses has no list row: Enter on its problem chooses
// its entry in the catalogue, brought into view even when the catalogue was
// hidden and its search left the entry out; the current object stays.
TEST_F(Problems, EnterOnAModelsProblemChoosesItsCatalogueEntry)
{
    const QString guid = QStringLiteral("0a1b2c3d4e5f40718293a4b5c6d7e8f9");
    const QString path = app.file(QStringLiteral("models.xml"));
    // The model's source is this XML file itself, simply because it exists: a missing source would
    // add an HX105 row beside HX205, and the table must hold exactly one.
    test::writeFile(path, "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"52\" lon=\"4\" "
                          "alt=\"0M\"><Effect effectName=\"fx_beacon.fx\"/></SceneryObject><!--Object "
                          "definition--><ModelData name=\"" +
                              guid.toLatin1() + "\" sourceFile=\"" + QFile::encodeName(path) +
                              "\"/></FSData>");
    ASSERT_TRUE(session.store.loadXML(path));
    session.problems.checkNow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* tree = window->findChild<CatalogueWindow*>(QStringLiteral("frmObjTree"));
    ASSERT_TRUE(tree);
    // The filter text does not match the model, so its entry can be chosen only once the search is
    // cleared.
    tree->search()->setText(QStringLiteral("house"));
    window->docking().hideDockWindow(QStringLiteral("frmObjTree"));
    session.selection.setCurrent(0);

    ASSERT_EQ(table().model()->rowCount(), 1);
    EXPECT_EQ(table().model()->index(0, ProblemList::CodeColumn).data().toString(), QStringLiteral("HX205"));
    table().setCurrentIndex(table().model()->index(0, 0));
    table().setFocus();
    QTest::keyClick(&table(), Qt::Key_Return);

    EXPECT_EQ(tree->selectedKey(), guid);
    EXPECT_TRUE(tree->search()->text().isEmpty());
    EXPECT_TRUE(window->docking().findDockWindow(QStringLiteral("frmObjTree"))->visible);
    EXPECT_EQ(session.selection.current(), 0);
    const QString status = window->status().panel(1)->text();
    EXPECT_TRUE(status.contains(QStringLiteral("HX205 at line 7 (models.xml): No object uses")))
        << status.toStdString();
}
