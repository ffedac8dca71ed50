// SPDX-License-Identifier: GPL-3.0-or-later
// Finding objects by their text, and replacing or selecting every instance of
// a catalogue entry, through the session with no window.
#include "app/session.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementedits.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <vector>

using namespace hx;

namespace {

// Puts the comment directly in front of the SceneryObject element, as its sibling and not its
// child. That is where the program looks for the comment belonging to an object.
QByteArray objectXml(const QByteArray& comment, const QByteArray& kind)
{
    return "<!--" + comment +
           "--><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" "
           "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">" +
           kind + "</SceneryObject>";
}

QByteArray library(const char* guid)
{
    return "<LibraryObject name=\"" + QByteArray(guid) + "\" scale=\"1.0\"/>";
}

const QByteArray kBeacon = "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>";
const QByteArray kFuel =
    "<Trigger type=\"REFUEL_REPAIR\"><Fuel type=\"100\" availability=\"YES\"/></Trigger>";
const QByteArray kBuilding =
    "<GenericBuilding scale=\"1.0\"><RectangularBuilding roofType=\"FLAT\"/></GenericBuilding>";

// Seven objects of every kind; the fifth inside an Airport; an unknown GUID last.
const QByteArray kFile =
    "<FSData version=\"9.0\">" + objectXml("Object 1", library("AAAA0001")) +
    objectXml("Runway beacon", kBeacon) + objectXml("Geb\xC3\xA4ude Nord", library("AAAA0002")) +
    objectXml("Object 4", kBuilding) + "<Airport ident=\"XX\">" + objectXml("Object 5", library("AAAA0001")) +
    "</Airport>" + objectXml("fuel stop", kFuel) + objectXml("Object 7", library("FFFF9999")) + "</FSData>";

// Builds the catalogue file that ties a GUID to a readable name. The values go in unescaped, so
// they must not contain markup characters.
QByteArray genericXml(const std::vector<std::pair<QByteArray, QByteArray>>& objects)
{
    QByteArray xml = "<Library>";
    for (const auto& [name, guid] : objects)
        xml += "<LibraryObject><Name>" + name + "</Name><GUID>" + guid + "</GUID></LibraryObject>";
    return xml + "</Library>";
}

// A session over an app folder whose catalogue names the house and the tower
// and holds two effects.
struct Finding : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;

    void SetUp() override
    {
        // The order counts here: the effect files must be in place before writeGeneric rescans the
        // catalogue, and the catalogue is ready before the document is opened.
        const QString sim = test::layOutCatalogue(app, s, {});
        for (const char* fx : {"/effects/fx_beacon.fx", "/effects/fx_smoke.fx"})
            test::writeFile(sim + QLatin1String(fx), "");
        writeGeneric({{"house", "AAAA0001"}, {"tower", "AAAA0002"}, {"shed", "AAAA0003"}});
        open(kFile);
    }
    // Replaces the whole generic catalogue and rescans it, so a test can also call it to rename
    // entries while a document is open. An ASSERT that fails in here leaves this helper alone; the
    // calling test goes on.
    void writeGeneric(const std::vector<std::pair<QByteArray, QByteArray>>& objects)
    {
        test::writeFile(app.file(QStringLiteral("generic.xml")), genericXml(objects));
        ASSERT_TRUE(s.catalogue.rescanObjTree());
    }
    // Reuses one path, so a second call overwrites the first scenery file before loading it.
    void open(const QByteArray& xml)
    {
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, xml);
        ASSERT_TRUE(s.store.loadXML(path));
    }
    std::vector<int> find(const char* text) { return s.finder.find(QString::fromUtf8(text)); }
    // The comment row of an object's property rows, which setProperty writes.
    int commentRow(int index)
    {
        const std::vector<PropertyRow> rows = s.editor.showProperties(index);
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].name == QLatin1String("comment"))
                return int(r);
        ADD_FAILURE() << "no comment row";
        return -1;
    }
    void setComment(int index, const char* text)
    {
        ASSERT_TRUE(s.editor.setProperty(index, commentRow(index), QString::fromUtf8(text)));
    }
    // Drops everything up to and including the first "] " of the log line and keeps the rest, even
    // if that holds another "] ". A line without this mark gives an empty text.
    QString status() const { return StatusLog::instance().current().section(QStringLiteral("] "), 1); }
    // The key is the GUID for a library object and the file name for an effect.
    QString key(int index) const { return catalogueFocus(s.document.object(index)).key; }
};

using Matches = std::vector<int>;

} // namespace

// The expected numbers are positions in kFile, counted from 0 in file order: 0 and 4 are the
// house, 1 the beacon, 2 the tower, 3 the building, 5 the fuel trigger and 6 the GUID without a
// catalogue entry. The object nested in the Airport counts like the others.
TEST_F(Finding, EachFieldMatchesAsASubstringWithCaseIgnored)
{
    const struct
    {
        const char* text;
        Matches matches;
    } cases[] = {
        {"house", {0, 4}},               // the catalogue name
        {"HoUsE", {0, 4}},               // any case
        {"aaaa0002", {2}},               // the GUID
        {"A000", {0, 2, 4}},             // part of it
        {"fx_beacon.fx", {1}},           // an effect's file name
        {"runway", {1}},                 // the comment
        {"GEB\xC3\x84UDE", {2}},         // beyond ASCII
        {"object ", {0, 3, 4, 6}},       // comments, not the kind names
        {"effect", {1}},                 // the kinds
        {"libraryobject", {0, 2, 4, 6}}, //
        {"genericbuilding", {3}},        //
        {"rectangular", {3}},            // a building's shape, the name the list shows
        {"fuel", {5}},                   // a trigger's name and its comment
        {"trigger", {5}},                //
        {"!unknown!", {6}},              // a GUID the catalogue does not know
        {"ffff9999", {6}},               //
        {"houseaaaa", {}},               // no match runs from one field into the next
        {"zzz", {}},                     //
        {"", {}},                        // nothing to find
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.text), c.matches) << c.text;
}

TEST_F(Finding, MatchesFollowEditsInsertsRemovalsMovesAndUndo)
{
    // Searching before the edit gives the finder a result that it could wrongly reuse for the
    // longer text below.
    EXPECT_EQ(find("tow"), Matches({2}));
    // Object 3 is the building, so from here on it matches "tower" through its comment, while
    // object 2 matches through its catalogue name.
    setComment(3, "Tower base");
    // An extended text after an edit must not narrow the matches found before it.
    EXPECT_EQ(find("tower"), Matches({2, 3}));
    const QByteArray edited = s.document.serialized();

    // The steps build on one another, so each expected list holds for the document the step before
    // left behind. Adding a tower at 0 moves matches 2 and 3 to 3 and 4, and removing it moves
    // them back. Retargeting object 0 makes it a match, and moving it down swaps it with the
    // beacon, giving 1, 2 and 3.
    const struct
    {
        const char* what;
        std::function<bool()> edit;
        const char* text;
        Matches matches;
    } steps[] = {
        {"added before the first",
         [&] { return s.editor.addNewObject(QStringLiteral("AAAA0002"), 0, {}).done(); },
         "tower",
         {0, 3, 4}},
        {"the added one removed", [&] { return s.editor.removeObject(0).done(); }, "tower", {2, 3}},
        {"the house retargeted",
         [&] { return s.editor.UpdateObject(0, QStringLiteral("AAAA0002")).done(); },
         "tower",
         {0, 2, 3}},
        {"and the other house left", [] { return true; }, "house", {4}},
        {"moved down past the beacon", [&] { return s.editor.moveDown(0).done(); }, "tower", {1, 2, 3}},
        {"a set removed",
         [&] {
             // Takes out the moved tower at 1 and the unknown GUID at 6. The two matches that
             // remain slide from 2 and 3 to 1 and 2.
             return s.editor.removeObjects({1, 6}).done();
         },
         "tower",
         {1, 2}},
        // Moves take no step of their own: the first undo keeps the move.
        {"the set back", [&] { return s.editor.undo(); }, "tower", {1, 2, 3}},
        {"the retarget undone", [&] { return s.editor.undo(); }, "tower", {2, 3}},
        {"the removal undone", [&] { return s.editor.undo(); }, "tower", {0, 3, 4}},
        {"the addition undone", [&] { return s.editor.undo(); }, "tower", {2, 3}},
        {"the comment undone", [&] { return s.editor.undo(); }, "tower", {2}},
    };
    for (const auto& st : steps) {
        // Stops at the first edit that fails, since the later positions would mean nothing.
        ASSERT_TRUE(st.edit()) << st.what;
        EXPECT_EQ(find(st.text), st.matches) << st.what;
    }
    // The five undos above used up all the steps: the set, the retarget, the removal, the addition
    // and the comment.
    EXPECT_FALSE(s.editor.undo());
    // The bytes were taken after the comment was changed, and the last undo took that change back,
    // so they must differ.
    EXPECT_NE(s.document.serialized(), edited);
}

TEST_F(Finding, RenamedCatalogueEntriesAreFoundByTheirNewName)
{
    // This first search makes the finder read the old names, so the next ones show that a rescan
    // replaces them without any edit to the document.
    EXPECT_EQ(find("house"), Matches({0, 4}));
    writeGeneric({{"cottage", "AAAA0001"}, {"tower", "AAAA0002"}});
    EXPECT_EQ(find("house"), Matches());
    EXPECT_EQ(find("cottage"), Matches({0, 4}));
}

// Many scattered changes between two searches: the texts that shift with them
// are dropped and read again, and the matches are still those of the file.
TEST_F(Finding, AFloodOfChangesBetweenSearchesStillGivesTheFilesMatches)
{
    QByteArray xml = "<FSData>";
    // Every third object, from 0 on, is a tower and the others are houses: 1000 and 2000.
    for (int i = 0; i < 3000; ++i)
        xml += objectXml("Object " + QByteArray::number(i), library(i % 3 ? "AAAA0001" : "AAAA0002"));
    open(xml + "</FSData>");
    // Works out the right answer from the comments alone, without the finder. The match here is
    // case-sensitive, so it is given "Object 12" where the finder gets "object 12". In the fresh
    // file that fits 12, 120 to 129 and 1200 to 1299, which makes 111 objects.
    const auto expected = [&](const QString& comment) {
        Matches out;
        for (int i = 0; i < s.document.objectCount(); ++i)
            if (commentText(s.document.object(i)).contains(comment))
                out.push_back(i);
        return out;
    };
    EXPECT_EQ(find("object 12"), expected(QStringLiteral("Object 12")));
    std::vector<int> spread;
    // Removes every fourth object, 750 in all, so nearly all the remaining ones change position,
    // by differing amounts.
    for (int i = 0; i < 3000; i += 4)
        spread.push_back(i);
    ASSERT_TRUE(s.editor.removeObjects(spread));
    EXPECT_EQ(find("object 12"), expected(QStringLiteral("Object 12")));
    // Each insertion shifts what follows, so stepping by two places the new sheds at 0, 2, 4 and
    // so on up to 398, alternating with old objects.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(s.editor.addNewObject(QStringLiteral("AAAA0003"), 2 * i, {}));
    EXPECT_EQ(find("object 12"), expected(QStringLiteral("Object 12")));
    EXPECT_EQ(find("shed").size(), 200u);
    // Counted from the keys in the document. Of the 1000 towers, the 250 whose number divides by
    // 12 went with the removal, which leaves 750.
    int towers = 0;
    for (int i = 0; i < s.document.objectCount(); ++i)
        towers += key(i) == QLatin1String("AAAA0002");
    EXPECT_EQ(find("tower").size(), size_t(towers));
}

TEST_F(Finding, TypingMakesTheFirstMatchFromTheCurrentObjectCurrent)
{
    s.selection.setCurrent(1);
    // The return value is the number of matches, not a position. The search starts at the current
    // object 1, so it settles on 4 and not on the house at 0.
    EXPECT_EQ(s.commands.findText(QStringLiteral("house")), 2);
    EXPECT_EQ(s.selection.current(), 4); // the first match after the current object
    EXPECT_EQ(s.commands.findText(QStringLiteral("hous")), 2);
    EXPECT_EQ(s.selection.current(), 4); // still a match: it stays
    // Without a match the current object stays where it was.
    EXPECT_EQ(s.commands.findText(QStringLiteral("zzz")), 0);
    EXPECT_EQ(s.selection.current(), 4);
    EXPECT_EQ(s.commands.matchSummary(), QStringLiteral("No matches"));
    s.commands.findText(QStringLiteral("beacon"));
    EXPECT_EQ(s.commands.matchSummary(), QStringLiteral("1 match"));
    EXPECT_EQ(s.selection.current(), 1); // round past the end
}

TEST_F(Finding, NextAndPreviousGoRoundAndSayWhere)
{
    // The matches are 0, 3, 4 and 6. The status counts places in this list, so object 3 is "Match
    // 2 of 4".
    s.commands.findText(QStringLiteral("object "));
    // Object 0 is already a match and so stays current; the steps below depend on starting there.
    ASSERT_EQ(s.selection.current(), 0);
    const struct
    {
        bool backwards;
        int current;
        const char* status;
    } steps[] = {
        {false, 3, "Match 2 of 4"},
        {false, 4, "Match 3 of 4"},
        {false, 6, "Match 4 of 4"},
        {false, 0, "Passed the end of the list, went on from the top: Match 1 of 4"},
        {true, 6, "Passed the top of the list, went on from the bottom: Match 4 of 4"},
        {true, 4, "Match 3 of 4"},
    };
    for (const auto& st : steps) {
        EXPECT_TRUE(s.commands.findNext(st.backwards));
        EXPECT_EQ(s.selection.current(), st.current) << st.status;
        EXPECT_EQ(status(), QLatin1String(st.status));
        // A step also narrows the selection down to the object it lands on.
        EXPECT_EQ(s.selection.selected(), std::vector<int>({st.current}));
    }
    // From an object that is no match the steps go to its neighbours among them.
    s.selection.setCurrent(5);
    EXPECT_TRUE(s.commands.findNext(true));
    EXPECT_EQ(s.selection.current(), 4);

    s.commands.findText(QStringLiteral("zzz"));
    // The failed step still writes a status line, but it leaves the current object alone.
    EXPECT_FALSE(s.commands.findNext(false));
    EXPECT_EQ(status(), QStringLiteral("No object holds \"zzz\""));
    EXPECT_EQ(s.selection.current(), 4);
}

TEST_F(Finding, SelectAllMatchesSelectsThemAndCounts)
{
    // Starting on the second house shows that selecting all the matches does not jump to the first
    // one.
    s.selection.setCurrent(4);
    s.commands.findText(QStringLiteral("house"));
    ASSERT_TRUE(s.commands.selectAllMatches());
    EXPECT_EQ(s.selection.selected(), std::vector<int>({0, 4}));
    EXPECT_EQ(s.selection.current(), 4); // a match already current stays so
    EXPECT_EQ(status(), QStringLiteral("Selected 2 objects holding \"house\""));

    s.commands.findText(QStringLiteral("beacon"));
    ASSERT_TRUE(s.commands.selectAllMatches());
    EXPECT_EQ(s.selection.selected(), std::vector<int>({1}));
    EXPECT_EQ(status(), QStringLiteral("Selected 1 object holding \"beacon\""));

    s.commands.findText(QStringLiteral("zzz"));
    EXPECT_FALSE(s.commands.selectAllMatches());
    // With nothing found, the selection from the beacon search is kept.
    EXPECT_EQ(s.selection.selected(), std::vector<int>({1}));
}

TEST_F(Finding, ReplaceAllInstancesAsksRetargetsThemAllInOneStepAndUndoes)
{
    // Kept to compare whole files: a refused replacement and an undone one must both give back
    // exactly these bytes.
    const QByteArray opened = s.document.serialized();
    s.selection.setCurrent(0);
    s.chosenEntry = QStringLiteral("AAAA0003");
    ASSERT_TRUE(s.commands.canReplaceAllInstances());

    prompts.answer(Answer::No);
    // Answering No returns 0 and must leave neither a change nor an undo step behind.
    EXPECT_EQ(s.commands.replaceAllInstances(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Replace 2 instances of house by shed?"));
    EXPECT_EQ(prompts.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(s.document.serialized(), opened);
    EXPECT_EQ(s.undo.count(), 0);

    prompts.answer(Answer::Yes);
    EXPECT_EQ(s.commands.replaceAllInstances(), 2);
    EXPECT_EQ(key(0), QStringLiteral("AAAA0003"));
    EXPECT_EQ(key(4), QStringLiteral("AAAA0003")); // the one inside the Airport too
    EXPECT_EQ(key(2), QStringLiteral("AAAA0002"));
    // The list has to show the new name as well, not just the document.
    EXPECT_EQ(s.listModel.cellText(4, PlacementListModel::Name), QStringLiteral("shed"));
    EXPECT_EQ(status(), QStringLiteral("2 instances of house replaced by shed"));
    // Two objects changed, yet they share one undo step, so the single undo below restores both.
    EXPECT_EQ(s.undo.count(), 1);
    EXPECT_EQ(s.undo.updateUndoMenu().caption, QStringLiteral("Undo change parameter")); // as Update object
    EXPECT_FALSE(s.commands.canReplaceAllInstances()); // the current one is a shed now
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);

    // An effect by another effect, counted in the singular.
    s.selection.setCurrent(1);
    s.chosenEntry = QStringLiteral("fx_smoke.fx");
    prompts.answer(Answer::Yes);
    EXPECT_EQ(s.commands.replaceAllInstances(), 1);
    // The script keeps the earlier questions too, so the newest one is at the back.
    EXPECT_EQ(prompts.messages.back().text,
              QStringLiteral("Replace 1 instance of fx_beacon.fx by fx_smoke.fx?"));
    EXPECT_EQ(key(1), QStringLiteral("fx_smoke.fx"));
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(Finding, ReplaceAllInstancesActsOnlyOnAnotherEntryOfTheSameKind)
{
    // A replacement needs a current object that has an entry, and a chosen entry of the same kind
    // with a different key. Each refused row breaks one of these conditions.
    const struct
    {
        int current;
        const char* chosen;
        bool can;
    } cases[] = {
        {0, "AAAA0002", true},     // a library object by another
        {0, "AAAA0001", false},    // by itself
        {0, "fx_smoke.fx", false}, // by an effect
        {1, "AAAA0002", false},    // an effect by a library object
        {1, "fx_smoke.fx", true},  //
        {3, "AAAA0002", false},    // a building has no entry to replace
        {3, "pyramidal", false},   //
        {0, "root", false},        // no entry chosen
        {0, "", false},            //
        {6, "AAAA0002", true},     // a GUID the catalogue does not know can be replaced
    };
    const QByteArray opened = s.document.serialized();
    for (const auto& c : cases) {
        s.selection.setCurrent(c.current);
        s.chosenEntry = QLatin1String(c.chosen);
        EXPECT_EQ(s.commands.canReplaceAllInstances(), c.can) << c.current << " by " << c.chosen;
        // Runs the command just where it is refused, to show that it checks for itself and returns
        // 0. The allowed rows would put up a question, and no answer is queued for one.
        if (!c.can) {
            EXPECT_EQ(s.commands.replaceAllInstances(), 0);
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(s.document.serialized(), opened);
    s.store.closeXML();
    // With the file closed there is no current object left to act on.
    EXPECT_FALSE(s.commands.canReplaceAllInstances());
    EXPECT_FALSE(s.commands.canSelectAllInstances());
}

TEST_F(Finding, SelectAllInstancesSelectsEveryObjectOfTheCurrentKey)
{
    // The current object's key decides what is selected. The building and the trigger have no
    // catalogue entry, so the status names them by their kind, while a GUID that isn't in the
    // catalogue appears as !unknown!.
    const struct
    {
        int current;
        std::vector<int> selected;
        const char* status;
    } cases[] = {
        {4, {0, 4}, "2 instances of house selected"},
        {1, {1}, "1 instance of fx_beacon.fx selected"},
        {3, {3}, "1 instance of Rectangular building selected"},
        {5, {5}, "1 instance of Fuel trigger selected"},
        {6, {6}, "1 instance of !unknown! selected"},
    };
    for (const auto& c : cases) {
        s.selection.setCurrent(c.current);
        EXPECT_TRUE(s.commands.canSelectAllInstances());
        EXPECT_EQ(s.commands.selectAllInstances(), int(c.selected.size()));
        EXPECT_EQ(s.selection.selected(), c.selected) << c.status;
        // The current object stays put even when, as in the first row, it isn't the first of its
        // instances.
        EXPECT_EQ(s.selection.current(), c.current);
        EXPECT_EQ(status(), QLatin1String(c.status));
    }
}

// The real airport file: 368 library objects of 63 GUIDs, some nested, flags
// before their kind element.
TEST_F(Finding, OnTheRealAirportFileEveryInstanceIsReplacedAndSelectedInOneStep)
{
    // Works on a copy, so the shared sample file stays unchanged.
    const QString copy = app.file(QStringLiteral("airport.xml"));
    ASSERT_TRUE(QFile::copy(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml")), copy));
    ASSERT_TRUE(s.store.loadXML(copy));
    const QByteArray opened = s.document.serialized();
    // The GUID placed most often, counted here by a walk of its own.
    std::map<QString, std::vector<int>> byGuid;
    for (int i = 0; i < s.document.objectCount(); ++i)
        if (objectKind(s.document.object(i)) == ObjectKind::LibraryObject)
            byGuid[key(i)].push_back(i);
    ASSERT_EQ(byGuid.size(), 63u);
    // When several GUIDs are placed equally often, the first in map order wins, so each run picks
    // the same one.
    const auto most = std::max_element(byGuid.begin(), byGuid.end(), [](const auto& a, const auto& b) {
        return a.second.size() < b.second.size();
    });
    const std::vector<int> instances = most->second;
    // A single instance would prove nothing about replacing many in one step, and the plural
    // status text below would not fit.
    ASSERT_GT(instances.size(), 1u);
    // Kinds behind their flags, and kinds the editor does not know, are found by name.
    const auto ofKind = [&](const char* name) {
        std::vector<int> out;
        for (int i = 0; i < s.document.objectCount(); ++i)
            if (std::strcmp(kindElement(s.document.object(i)).name(), name) == 0)
                out.push_back(i);
        return out;
    };
    EXPECT_EQ(ofKind("Effect").size(), 4u);
    EXPECT_EQ(s.finder.find(QStringLiteral("EFFECT")), ofKind("Effect"));
    EXPECT_EQ(ofKind("Windsock").size(), 2u);
    EXPECT_EQ(s.finder.find(QStringLiteral("windsock")), ofKind("Windsock"));
    // Starts from the last instance, so the commands have to reach back to the earlier ones as
    // well.
    s.selection.setCurrent(instances.back());

    EXPECT_EQ(s.commands.selectAllInstances(), int(instances.size()));
    EXPECT_EQ(s.selection.selected(), instances);
    // Searching for the GUID in lower case must give the same number as selecting by key.
    EXPECT_EQ(s.commands.findText(most->first.toLower()), int(instances.size()));

    s.chosenEntry = QStringLiteral("AAAA0002");
    prompts.answer(Answer::Yes);
    EXPECT_EQ(s.commands.replaceAllInstances(), int(instances.size()));
    // The fixture's catalogue doesn't list this GUID, so the old name reads !unknown!, while the
    // new entry is known as tower.
    EXPECT_EQ(status(), QStringLiteral("%1 instances of !unknown! replaced by tower").arg(instances.size()));
    int towers = 0;
    for (int i = 0; i < s.document.objectCount(); ++i)
        towers += key(i) == QLatin1String("AAAA0002");
    // Equal counts show that no instance was missed and that nothing else became a tower.
    EXPECT_EQ(towers, int(instances.size()));
    // The finder must have dropped the old texts, so the replaced GUID is no longer found
    // anywhere.
    EXPECT_EQ(s.finder.find(most->first).size(), 0u);
    EXPECT_EQ(s.undo.count(), 1);
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);
}
