// SPDX-License-Identifier: GPL-3.0-or-later
// Verbs over sets of objects in nested files: a removal of many scattered
// objects ends where removing them one by one ends, and a block move holds an
// object back only for what stands in its own parent.
#include "app/session.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {

QByteArray objectXml(int n, const QByteArray& inside = {})
{
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"" + QByteArray::number(n) +
           "\" lon=\"1\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
           "imageComplexity=\"NORMAL\"><LibraryObject name=\"AAAA000" +
           QByteArray::number(n % 10) + "\" scale=\"1.0\"/>" + inside + "</SceneryObject>";
}

// Objects as an airport file nests them: one in a Jetway of the Airport, two
// straight in the Airport, and one that holds another. Indices:
// 1:0, 2:1, 3:2, 4:3, 5:4, 6:5 (inside 5), 7:6.
QByteArray nestedFile()
{
    return "<FSData version=\"9.0\">" + objectXml(1) +
           "<Airport ident=\"LEAB\" lat=\"38.9484724402428\" lon=\"-1.86304181814194\" alt=\"701.344M\">"
           "<Jetway gateName=\"PARKING\" parkingNumber=\"1\">" +
           objectXml(2) + "</Jetway>" + objectXml(3) + objectXml(4) + "</Airport>" +
           objectXml(5, objectXml(6)) + objectXml(7) + "</FSData>";
}

// Twenty objects in a row, every fourth holding one more.
QByteArray flatFile()
{
    QByteArray xml = "<FSData version=\"9.0\">";
    for (int n = 1; n <= 20; ++n)
        xml += n % 4 == 0 ? objectXml(n, objectXml(100 + n)) : objectXml(n);
    return xml + "</FSData>";
}

QStringList objects(const Session& s)
{
    QStringList out;
    for (int i = 0; i < s.document.objectCount(); ++i)
        out << commentText(s.document.object(i));
    return out;
}

QStringList rows(const PlacementListModel& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < PlacementListModel::ColumnCount; ++c)
            out << list.cellText(r, c);
    }
    return out;
}

// The rows a list built now from the document shows, named as the session names them.
QStringList freshRows(Session& s)
{
    PlacementListModel fresh(s.editor);
    fresh.setNameLookup([&s](const QString& key) { return s.catalogue.getObjectName(key); });
    fresh.refill();
    return rows(fresh);
}

struct Editors : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
};

} // namespace

// Few ranges go row by row, many at once; either way the rows, the
// selection and the current object end as the single removals leave them.
TEST_F(Editors, ARemovalOfManyObjectsEndsAsRemovingThemOneByOne)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        std::vector<int> removed, selected;
        int current;
    } cases[] = {
        {"one range, the current among them", flatFile(), {3, 4}, {2, 3, 4}, 3},
        {"every other object, the current among them",
         flatFile(),
         {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
         {2, 22},
         22},
        {"scattered, the current past the last",
         flatFile(),
         {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21},
         {24},
         24},
        {"scattered, the selection untouched", flatFile(), {1, 5, 9, 13, 14, 17, 18, 19, 20, 21}, {0, 2}, 2},
        {"the objects at the end, the current among them",
         flatFile(),
         {15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         {14, 24},
         24},
        {"a holder with what it holds, and the rest", nestedFile(), {0, 1, 2, 4, 5, 6}, {3, 5}, 5},
        {"everything", nestedFile(), {0, 1, 2, 3, 4, 5, 6}, {0, 6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session bulk, single;
        for (Session* s : {&bulk, &single}) {
            ASSERT_TRUE(s->document.loadBuffer(c.file).ok);
            s->selection.setSelection(c.selected, c.current);
        }
        const QByteArray opened = bulk.document.serialized();
        QSignalSpy told(&bulk.editor, &PlacementEditor::objectsRemoved);
        ASSERT_TRUE(bulk.editor.removeObjects(c.removed));
        EXPECT_EQ(told.count(), 1);
        EXPECT_EQ(bulk.undo.count(), 1);
        for (auto i = c.removed.rbegin(); i != c.removed.rend(); ++i)
            single.editor.removeObject(*i); // a nested one may have gone with its holder
        EXPECT_EQ(objects(bulk), objects(single));
        EXPECT_EQ(bulk.selection.selected(), single.selection.selected());
        EXPECT_EQ(bulk.selection.current(), single.selection.current());
        EXPECT_EQ(rows(bulk.listModel), freshRows(bulk));
        ASSERT_TRUE(bulk.editor.undo());
        EXPECT_EQ(bulk.document.serialized(), opened);
    }
}

TEST_F(Editors, ABlockMovesWithinEachParentAndIsHeldOnlyByItsOwnNeighbours)
{
    struct Case
    {
        const char* what;
        std::vector<int> set;
        bool upwards;
        QList<int> order; // the objects by their number, in document order
        int first;        // where the first moved object stands, -1 for none moved
    } cases[] = {
        {"up: first of its Airport and what it holds back; the next parent's one moves",
         {2, 3, 4},
         true,
         {5, 6, 2, 3, 4, 1, 7},
         0},
        {"up: past a holder whose first object stays", {5, 6}, true, {1, 2, 3, 4, 7, 5, 6}, 4},
        {"up: past a neighbour in the same Airport", {3}, true, {1, 2, 4, 3, 5, 6, 7}, 2},
        {"up: alone in its Jetway", {1}, true, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"up: the first root object, and one alone in its Jetway", {0, 1}, true, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"down: a root object behind one alone in its Jetway", {0, 1}, false, {5, 6, 2, 3, 4, 1, 7}, 5},
        {"down: a holder whose last object stays", {4, 5}, false, {1, 2, 3, 4, 7, 5, 6}, 5},
        {"down: a block at the bottom of the root", {6, 4}, false, {1, 2, 3, 4, 5, 6, 7}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        ASSERT_TRUE(s.document.loadBuffer(nestedFile()).ok);
        const EditResult moved = c.upwards ? s.editor.moveObjectsUp(c.set) : s.editor.moveObjectsDown(c.set);
        QStringList expected;
        for (int n : c.order)
            expected << QStringLiteral("Object %1").arg(n);
        EXPECT_EQ(objects(s), expected);
        EXPECT_EQ(moved.done() ? moved.index : -1, c.first);
        EXPECT_EQ(rows(s.listModel), freshRows(s));
    }
}
