// SPDX-License-Identifier: GPL-3.0-or-later
// Editing through the session's editor with no window: the list rows and the
// current object follow every verb, each verb is one undo step, and undoing
// them all gives the file back byte for byte.
#include "app/session.h"
#include "document/objectkind.h"
#include "geo/editorimport.h"

#include "scriptedprompts.h"
#include "shapefilefixtures.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace hx;

namespace {

QByteArray objectXml(int n, const QByteArray& kind)
{
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"" + QByteArray::number(n) +
           "\" lon=\"" + QByteArray::number(n * 10) +
           "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
           "imageComplexity=\"NORMAL\">" +
           kind + "</SceneryObject>";
}

const QByteArray kLibrary = "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>";
const QByteArray kEffect = "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>";

// Four objects, the third inside an Airport, and a model declared last.
const QByteArray kFile = "<FSData version=\"9.0\">" + objectXml(1, kLibrary) + objectXml(2, kEffect) +
                         "<Airport ident=\"XX\">" + objectXml(3, kLibrary) + "</Airport>" +
                         objectXml(4, kLibrary) + "<ModelData name=\"M\" sourceFile=\"m.mdl\"/></FSData>";

struct Editing : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    PlacementEditor& editor = s.editor;

    void SetUp() override { ASSERT_TRUE(s.document.loadBuffer(kFile).ok); }

    // The comment column of the list rows, which must be the document's objects.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < s.listModel.rowCount(); ++r)
            out << s.listModel.cellText(r, PlacementListModel::Comment);
        return out;
    }
    QStringList objects() const
    {
        QStringList out;
        for (int i = 0; i < s.document.objectCount(); ++i)
            out << commentText(s.document.object(i));
        return out;
    }
    QString currentComment() const { return commentText(s.currentObject()); }
    QString lat(int index) const { return attributeText(s.document.object(index), "lat"); }
};

} // namespace

TEST_F(Editing, EveryVerbIsOneUndoStepAndTheViewsStateFollows)
{
    const QByteArray opened = s.document.serialized();
    EXPECT_EQ(s.selection.current(), 0);
    EXPECT_EQ(rows(), objects());

    // Edit: only the object whose address table was filled is written.
    EXPECT_FALSE(editor.setProperty(1, 0, QStringLiteral("9")));
    ASSERT_EQ(editor.showProperties(1).front().name, QStringLiteral("lat"));
    ASSERT_TRUE(editor.setProperty(1, 0, QStringLiteral("52.5")));
    EXPECT_EQ(s.listModel.cellText(1, PlacementListModel::Latitude), QStringLiteral("52.5"));
    EXPECT_EQ(s.undo.count(), 1);

    // Move: the current object goes with its row; moves take no undo step.
    s.selection.setCurrent(1);
    const EditResult up = editor.moveUp(1);
    ASSERT_TRUE(up);
    EXPECT_EQ(up.index, 0);
    EXPECT_EQ(s.selection.current(), 0);
    EXPECT_EQ(currentComment(), QStringLiteral("Object 2"));
    EXPECT_EQ(rows(), objects());
    EXPECT_FALSE(editor.moveUp(0));
    EXPECT_EQ(s.undo.count(), 1);

    // Add before the current object; the current object stays the same one.
    const EditResult added = editor.addNewObject(QStringLiteral("AAAA0002"), 0, {1, 2, 3});
    ASSERT_TRUE(added);
    EXPECT_EQ(added.index, 0);
    EXPECT_EQ(currentComment(), QStringLiteral("Object 2"));
    EXPECT_EQ(s.selection.current(), 1);
    EXPECT_EQ(rows(), objects());

    // Remove the current object: the one that took its place is current.
    ASSERT_TRUE(editor.removeObject(1));
    EXPECT_EQ(currentComment(), QStringLiteral("Object 1"));
    EXPECT_EQ(rows(), objects());

    // A set: the nested object and the last one, as one step.
    ASSERT_TRUE(editor.removeObjects({3, 2, 3}));
    EXPECT_EQ(objects(), QStringList({"Object 5", "Object 1"}));
    EXPECT_EQ(rows(), objects());
    EXPECT_EQ(s.undo.count(), 4);

    for (int step = 4; step > 0; --step)
        ASSERT_TRUE(editor.undo()) << step;
    EXPECT_FALSE(editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);
    EXPECT_EQ(rows(), objects());
    EXPECT_EQ(s.selection.current(), 0);
}

TEST_F(Editing, AnImportAppendsWithoutTouchingTheCurrentObjectAndUndoesPointByPoint)
{
    const QByteArray opened = s.document.serialized();
    s.selection.setCurrent(2);
    const QString path = app.file(QStringLiteral("points.shp"));
    ASSERT_TRUE(test::writeShapefile(
        path, SHPT_POINT,
        {{155000, 463000, "rectangular"}, {155100, 463000, "fx_beacon.fx"}, {155200, 463000, "AAAA0002"}}));
    QSignalSpy current(&s.selection, &ObjectSelection::currentChanged);
    QSignalSpy resets(&s.listModel, &QAbstractItemModel::modelReset);
    EditorImportSink sink(editor, 45);
    const ImportResult result = importSHP(path, sink);
    EXPECT_EQ(result.status, ImportStatus::Completed);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(sink.lastAdded(), 6);
    EXPECT_EQ(s.listModel.rowCount(), 7);
    EXPECT_EQ(s.listModel.cellText(6, PlacementListModel::Name), QStringLiteral("!unknown!"));
    EXPECT_EQ(attributeText(s.document.object(5), "heading"), QStringLiteral("45"));
    EXPECT_EQ(objectKind(s.document.object(4)), ObjectKind::RectangularBuilding);
    EXPECT_EQ(s.undo.count(), 3);

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(s.document.objectCount(), 6);
    EXPECT_EQ(rows(), objects());
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);
}

TEST_F(Editing, SetFormsMoveAndRetargetSeveralObjectsAsOneStep)
{
    ASSERT_TRUE(s.document
                    .loadBuffer("<FSData>" + objectXml(1, kLibrary) + objectXml(2, kEffect) +
                                objectXml(3, kLibrary) + objectXml(4, kLibrary) + "</FSData>")
                    .ok);
    // Down: the set keeps its order; an object at the bottom stays.
    ASSERT_TRUE(editor.moveObjectsDown({0, 1}));
    EXPECT_EQ(objects(), QStringList({"Object 3", "Object 1", "Object 2", "Object 4"}));
    EXPECT_EQ(rows(), objects());
    EXPECT_FALSE(editor.moveObjectsDown({2, 3})); // a block at the bottom
    // Up: the first object of the set is already at the top and holds the second back.
    const EditResult up = editor.moveObjectsUp({0, 1, 3});
    ASSERT_TRUE(up);
    EXPECT_EQ(up.index, 2);
    EXPECT_EQ(objects(), QStringList({"Object 3", "Object 1", "Object 4", "Object 2"}));
    EXPECT_EQ(rows(), objects());

    const QByteArray moved = s.document.serialized();
    ASSERT_TRUE(editor.retargetObjects({0, 1, 2}, QStringLiteral("AAAA0009")));
    EXPECT_EQ(s.undo.count(), 1);
    EXPECT_EQ(s.listModel.cellText(0, PlacementListModel::Name), QStringLiteral("!unknown!"));
    ASSERT_TRUE(editor.setPropertyOf({0, 1, 2, 3}, QStringLiteral("scale"), QStringLiteral("2.5")));
    EXPECT_EQ(s.undo.count(), 2);
    EXPECT_EQ(attributeText(kindElement(s.document.object(2)), "scale"), QStringLiteral("2.5"));
    EXPECT_FALSE(kindElement(s.document.object(3)).attribute("scale")); // the effect has none
    EXPECT_FALSE(editor.setPropertyOf({0}, QStringLiteral("no such row"), QStringLiteral("1")));
    EXPECT_EQ(s.undo.count(), 2);
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(s.document.serialized(), moved);
}

// The selection stays on the same objects while a block of them moves past
// unselected neighbours and past each other.
TEST_F(Editing, TheSelectionRidesAlongWithABlockMoveAndIsToldOnce)
{
    QByteArray xml = "<FSData>";
    for (int n = 1; n <= 6; ++n)
        xml += objectXml(n, kLibrary);
    ASSERT_TRUE(s.document.loadBuffer(xml + "</FSData>").ok);
    s.selection.setSelection({1, 2, 4}, 2);
    const auto selectedComments = [this] {
        QStringList out;
        for (int i : s.selection.selected())
            out << commentText(s.document.object(i));
        return out;
    };
    QSignalSpy changed(&s.selection, &ObjectSelection::selectionChanged);
    QSignalSpy current(&s.selection, &ObjectSelection::currentChanged);
    s.commands.moveSelected(false); // the views hear of the block once
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(objects(),
              QStringList({"Object 1", "Object 4", "Object 2", "Object 3", "Object 6", "Object 5"}));
    EXPECT_EQ(s.selection.selected(), std::vector<int>({2, 3, 5}));
    EXPECT_EQ(selectedComments(), QStringList({"Object 2", "Object 3", "Object 5"}));
    EXPECT_EQ(currentComment(), QStringLiteral("Object 3"));
    ASSERT_TRUE(editor.moveObjectsUp(s.selection.selected()));
    ASSERT_TRUE(editor.moveObjectsUp(s.selection.selected()));
    ASSERT_TRUE(editor.moveObjectsUp(s.selection.selected())); // two at the top hold, the third closes up
    EXPECT_EQ(objects(),
              QStringList({"Object 2", "Object 3", "Object 5", "Object 1", "Object 4", "Object 6"}));
    EXPECT_EQ(selectedComments(), QStringList({"Object 2", "Object 3", "Object 5"}));
    EXPECT_EQ(currentComment(), QStringLiteral("Object 3"));
}

// Objects that hold others move as a reset of the views; the selection and
// the current object still stay on the moved objects, not on their old places.
TEST_F(Editing, TheSelectionStaysOnMovedObjectsThatHoldOthers)
{
    const QByteArray xml = "<FSData>" + objectXml(1, kLibrary) +
                           objectXml(2, kLibrary + objectXml(3, kLibrary)) + objectXml(4, kLibrary) +
                           objectXml(5, kLibrary + objectXml(6, kLibrary)) + "</FSData>";
    ASSERT_TRUE(s.document.loadBuffer(xml).ok);
    s.selection.setSelection({1, 4}, 4);
    s.commands.moveSelected(true);
    EXPECT_EQ(objects(),
              QStringList({"Object 2", "Object 3", "Object 1", "Object 5", "Object 6", "Object 4"}));
    EXPECT_EQ(s.selection.selected(), std::vector<int>({0, 3}));
    EXPECT_EQ(currentComment(), QStringLiteral("Object 5"));
}

// The positions of the objects are read lazily; an exchange told before they
// are, or past what was read, must leave every object findable at its place.
TEST_F(Editing, AnExchangeKeepsEveryObjectFoundAtItsPlace)
{
    QByteArray xml = "<FSData>";
    for (int n = 1; n <= 5; ++n)
        xml += objectXml(n, kLibrary);
    ASSERT_TRUE(s.document.loadBuffer(xml + "</FSData>").ok);
    const auto exchange = [this](int upper) {
        pugi::xml_node first = s.document.object(upper);
        first.parent().insert_move_after(first, s.document.object(upper + 1));
        s.document.objectsSwapped(upper);
    };
    for (int upper : {2, 0, 3}) {
        exchange(upper);
        for (int i = 0; i < s.document.objectCount(); ++i)
            EXPECT_EQ(s.document.indexOf(s.document.object(i)), i) << "after the exchange at " << upper;
    }
    EXPECT_EQ(lat(0), QStringLiteral("2"));
}

TEST_F(Editing, NothingToDoTakesNoStepAndAClosedDocumentLeavesNothingCurrent)
{
    EXPECT_EQ(editor.removeObject(9).status, EditStatus::Nothing);
    EXPECT_EQ(editor.UpdateObject(1, QString()).status, EditStatus::Nothing);
    EXPECT_EQ(editor.switchRoofType(0).status, EditStatus::Nothing);
    EXPECT_EQ(editor.moveDown(3).status, EditStatus::Nothing);
    EXPECT_EQ(editor.addNewObject(QString(), kAtEnd, {}).status, EditStatus::Nothing);
    EXPECT_EQ(s.undo.count(), 0);

    editor.showProperties(0);
    s.document.close();
    EXPECT_EQ(s.selection.current(), -1);
    EXPECT_TRUE(s.selection.selected().empty());
    EXPECT_EQ(s.listModel.rowCount(), 0);
    EXPECT_EQ(editor.propertiesObject(), -1);
    EXPECT_EQ(editor.addNewObject(QStringLiteral("AAAA0002"), kAtEnd, {}).status, EditStatus::Nothing);
}

// An undo keeps the user where they were: the same rows stay current and
// selected, except that an undone addition leaves the object before the rows
// it had added current and an undone removal selects what it brought back.
// The views hear of the current object once, as they read every object anew.
TEST_F(Editing, AnUndoKeepsTheCurrentObjectAndTheSelectionOnTheirRows)
{
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        int current;
        std::function<bool()> step;
        std::vector<int> wantSelected;
        int wantCurrent;
    };
    const auto setLat = [this] {
        return bool(editor.setPropertyOf(s.selection.selected(), QStringLiteral("lat"), QStringLiteral("9")));
    };
    const auto add = [this](bool before) {
        return [this, before] { return s.commands.addObject(QStringLiteral("AAAA0002"), before, 1, 2); };
    };
    const auto remove = [this] {
        const int before = s.undo.count();
        s.commands.removeSelected();
        return s.undo.count() == before + 1;
    };
    const Case cases[] = {
        {"an edit far down", {6}, 6, setLat, {6}, 6},
        {"an edit of several", {2, 3, 6}, 3, setLat, {2, 3, 6}, 3},
        {"an addition at the end", {5}, 5, add(false), {7}, 7},
        {"an addition before the current object", {3}, 3, add(true), {2}, 2},
        {"an addition before the first object", {0}, 0, add(true), {0}, 0},
        {"a removal", {4}, 4, remove, {4}, 4},
        {"a removal of the last object", {7}, 7, remove, {7}, 7},
        {"a removal of several", {1, 5}, 5, remove, {1, 5}, 1},
        {"a duplicate after the current object",
         {2, 3},
         3,
         [this] { return s.commands.duplicateSelected(); },
         {3},
         3},
    };
    QByteArray xml = "<FSData>";
    for (int n = 1; n <= 8; ++n)
        xml += objectXml(n, kLibrary);
    xml += "</FSData>";
    for (const Case& c : cases) {
        ASSERT_TRUE(s.document.loadBuffer(xml).ok) << c.name;
        s.selection.setSelection(c.selected, c.current);
        ASSERT_TRUE(c.step()) << c.name;
        QSignalSpy told(&s.selection, &ObjectSelection::currentChanged);
        ASSERT_TRUE(editor.undo()) << c.name;
        EXPECT_EQ(s.document.serialized(), xml) << c.name;
        EXPECT_EQ(s.selection.selected(), c.wantSelected) << c.name;
        EXPECT_EQ(s.selection.current(), c.wantCurrent) << c.name;
        EXPECT_EQ(told.count(), 1) << c.name;
    }
}

// Each undo takes back its own step's rows, however the steps were mixed.
TEST_F(Editing, UndoingSeveralStepsKeepsEachStepsPlaces)
{
    s.selection.setCurrent(1);
    ASSERT_TRUE(s.commands.addObject(QStringLiteral("AAAA0002"), false, 1, 2)); // the fifth object
    s.selection.setSelection({0, 2});
    s.commands.removeSelected();
    ASSERT_TRUE(editor.setPropertyOf({1}, QStringLiteral("lat"), QStringLiteral("9")));
    s.selection.setCurrent(2);
    ASSERT_TRUE(editor.undo()); // the edit: the places stay
    EXPECT_EQ(s.selection.current(), 2);
    ASSERT_TRUE(editor.undo()); // the removal: both objects are back
    EXPECT_EQ(s.selection.selected(), std::vector<int>({0, 2}));
    EXPECT_EQ(s.selection.current(), 0);
    s.selection.setCurrent(4);
    ASSERT_TRUE(editor.undo()); // the addition: the object before it
    EXPECT_EQ(s.selection.current(), 3);
    EXPECT_EQ(rows(), objects());
}

// At a user's pace, with every view of the session following: each verb finds
// the state before it written in the background, an undo leaves the next
// step's snapshot in place, and undoing everything gives the file back.
TEST_F(Editing, AtAUsersPaceEveryStepTakesTheSnapshotWrittenBetweenEdits)
{
    const QByteArray opened = s.document.serialized();
    s.undo.prepareSnapshots();
    const auto pause = [&](const char* after) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.undo.waitForSnapshot()) << after;
    };
    std::vector<QByteArray> before;
    const auto verbs = std::vector<std::pair<const char*, std::function<bool()>>>{
        {"edit",
         [&] {
             editor.showProperties(1);
             return bool(editor.setProperty(1, 0, QStringLiteral("52.5")));
         }},
        {"move", [&] { return bool(editor.moveDown(0)); }},
        {"add",
         [&] {
             return bool(editor.addNewObject(QStringLiteral("fx_beacon.fx"), 2, {1, 2, 3}));
         }},
        {"remove",
         [&] {
             return bool(editor.removeObjects({0, 3}));
         }},
    };
    pause("open");
    for (const auto& [name, verb] : verbs) {
        before.push_back(s.document.serialized());
        ASSERT_TRUE(verb()) << name;
        pause(name);
    }
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(s.undo.waitForSnapshot()) << "the file just read is the next step's";
    editor.showProperties(0);
    ASSERT_TRUE(editor.setProperty(0, 0, QStringLiteral("7")));
    pause("edit after undo");
    // The move has no step: it goes with the undo of the edit before it.
    for (const QByteArray& state : {before[3], before[2], before[0]}) {
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(s.document.serialized(), state);
        EXPECT_EQ(rows(), objects());
    }
    EXPECT_EQ(s.undo.count(), 0);
    EXPECT_EQ(s.document.serialized(), opened);
}
