// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/problemlist.h"

#include "app/session.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace hx;

namespace {
// Two objects: the first with a latitude past the pole.
const QByteArray kFile =
    "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"95\" lon=\"4\" alt=\"0M\">"
    "<LibraryObject name=\"AAAA0001AAAA0001AAAA0001AAAA0001\" scale=\"1\"/></SceneryObject>"
    "<!--Object 2--><SceneryObject lat=\"52\" lon=\"4.001\" alt=\"0M\">"
    "<LibraryObject name=\"AAAA0001AAAA0001AAAA0001AAAA0001\" scale=\"1\"/></SceneryObject>"
    "</FSData>";

struct Live : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;
    ProblemList& list = session.problems;

    void SetUp() override
    {
        test::layOutCatalogue(
            app, session,
            "<Library><LibraryObject><Name>house</Name><GUID>AAAA0001AAAA0001AAAA0001AAAA0001</GUID>"
            "</LibraryObject></Library>");
        ASSERT_TRUE(session.catalogue.rescanObjTree()); // as start-up does
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, kFile);
        ASSERT_TRUE(session.store.loadXML(path));
    }
    QString cell(int row, int column) const { return list.index(row, column).data().toString(); }
    int latitudeRow()
    {
        const std::vector<PropertyRow> rows = session.editor.showProperties(0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].name == QLatin1String("lat"))
                return int(i);
        }
        return -1;
    }
};
} // namespace

TEST_F(Live, ShowsTheProblemsOfTheOpenFileAsATable)
{
    EXPECT_TRUE(list.checkPending()); // the load asked for a check
    list.checkNow();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(cell(0, ProblemList::SeverityColumn), QStringLiteral("Error"));
    EXPECT_EQ(cell(0, ProblemList::CodeColumn), QStringLiteral("HX102"));
    EXPECT_EQ(cell(0, ProblemList::RowColumn), QStringLiteral("1"));
    EXPECT_EQ(cell(0, ProblemList::ObjectColumn), QStringLiteral("house"));
    EXPECT_TRUE(cell(0, ProblemList::MessageColumn).startsWith(QStringLiteral("lat is 95")));
    EXPECT_TRUE(list.index(0, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("line 3")));
    EXPECT_EQ(list.headerData(ProblemList::MessageColumn, Qt::Horizontal).toString(),
              QStringLiteral("Message"));
}

// A burst of edits is checked once, when it has settled.
TEST_F(Live, EditsAreCheckedOnceTheyHaveSettled)
{
    list.checkNow();
    QSignalSpy checks(&list, &ProblemList::countsChanged);
    const int row = latitudeRow();
    ASSERT_GE(row, 0);
    for (const char* typed : {"5", "52", "52.", "52.1"}) {
        ASSERT_TRUE(session.editor.setProperty(0, row, QLatin1String(typed)));
        EXPECT_TRUE(list.checkPending());
    }
    EXPECT_EQ(checks.count(), 0);
    EXPECT_EQ(list.rowCount(), 1); // still the last check's rows
    ASSERT_TRUE(checks.wait(5 * ProblemList::kSettleMs));
    EXPECT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).toString(), QStringLiteral("No problems"));
    EXPECT_EQ(list.rowCount(), 0);

    // An undo brings the file of before back, and its problem.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session.editor.undo());
    EXPECT_TRUE(list.checkPending());
    list.checkNow();
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(Live, AClosedFileHasNoProblemsAtOnce)
{
    list.checkNow();
    ASSERT_EQ(list.rowCount(), 1);
    session.store.closeXML();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.problemAt(0), nullptr);
}

// A row double-clicked before the check after an edit has run shows a
// problem from before the edit: it leads to the object as it stands now.
// It used to lead to whatever object had taken the old row.
TEST_F(Live, AProblemActivatedBeforeTheNextCheckIsTheOneOfTheFileAsItStands)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
        int leadsTo; // the object's index now; -1 when the problem is gone
    } cases[] = {
        {"an object added before it",
         [this] {
             session.editor.addNewObject(QStringLiteral("AAAA0001AAAA0001AAAA0001AAAA0001"), 0, {52, 4, 0});
         },
         1},
        {"the object after it removed", [this] { session.editor.removeObject(1); }, 0},
        {"the object mended",
         [this] { session.editor.setProperty(0, latitudeRow(), QStringLiteral("52.1")); }, -1},
        {"nothing since the check", [] {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.checkNow();
        ASSERT_EQ(list.rowCount(), 1);
        ASSERT_EQ(list.problemAt(0)->objectIndex, 0);
        c.edit();
        const Problem* now = list.currentProblemAt(0);
        EXPECT_FALSE(list.checkPending());
        if (c.leadsTo < 0) {
            EXPECT_EQ(now, nullptr);
        } else {
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->objectIndex, c.leadsTo);
            EXPECT_EQ(now->code(), QStringLiteral("HX102"));
        }
        while (session.undo.count() > 0)
            ASSERT_TRUE(session.editor.undo());
    }
}
