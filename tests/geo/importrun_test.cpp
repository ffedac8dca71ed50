// SPDX-License-Identifier: GPL-3.0-or-later
// Undo over an import's run of add steps, at the level of the document and
// its history (the list window adds its rows on top of the same calls).
#include "document/objecttemplates.h"
#include "document/placementdocument.h"
#include "document/undohistory.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

namespace {

const char* const kStart =
    R"(<?xml version="1.0"?><FSData version="9.0"><!--Object 1--><SceneryObject lat="1" lon="2" heading="0"><LibraryObject name="k" scale="1.0"/></SceneryObject><ModelData name="m"/></FSData>)";

void addPoint(PlacementDocument& doc, UndoHistory& undo, const BuildingTemplates& templates, int i)
{
    ASSERT_TRUE(undo.saveUndoStep(UndoAddObject));
    insertNewObject(doc, i % 2 ? QStringLiteral("rectangular") : QStringLiteral("fx_x.fx"), {},
                    {52.0 + i, 4.0 + i, 0}, templates);
}

int snapshotFiles(const QString& folder)
{
    return int(QDir(folder).entryList({QStringLiteral("undo*.xml")}, QDir::Files).size());
}

// One object loaded; `states` collects the document before and after each
// point of an import.
struct ImportUndo : ::testing::Test
{
    test::TempAppFolder app;
    PlacementDocument doc;
    UndoHistory undo{doc};
    BuildingTemplates templates;
    std::vector<QByteArray> states;

    void SetUp() override
    {
        ASSERT_TRUE(doc.loadBuffer(kStart).ok);
        states.push_back(doc.serialized());
    }
    void importPoints(int count)
    {
        undo.beginAddRun();
        for (int i = 0; i < count; ++i) {
            addPoint(doc, undo, templates, i);
            states.push_back(doc.serialized());
        }
        undo.endAddRun();
    }
};

} // namespace

TEST_F(ImportUndo, EachPointUndoesOnItsOwnBackToTheStartWithOneSnapshotWritten)
{
    importPoints(5);
    EXPECT_EQ(undo.count(), 5);
    EXPECT_EQ(snapshotFiles(app.path()), 1); // the state before the import only
    EXPECT_EQ(undo.updateUndoMenu().caption, QStringLiteral("Undo add object"));

    // A later ordinary change and its undo leave the run intact.
    ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter));
    doc.object(1).attribute("lat").set_value("9");
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(doc.serialized(), states[5]);

    for (int k = 4; k >= 0; --k) {
        ASSERT_TRUE(undo.undoLastStep()) << k;
        EXPECT_EQ(doc.serialized(), states[size_t(k)]) << "before point " << k;
        EXPECT_EQ(doc.objectCount(), 1 + k);
    }
    EXPECT_EQ(undo.count(), 0);
    EXPECT_FALSE(undo.undoLastStep());
}

TEST_F(ImportUndo, NewStepsAfterPartialUndoReplaceTheRestOfTheRun)
{
    importPoints(4);
    ASSERT_TRUE(undo.undoLastStep());
    ASSERT_TRUE(undo.undoLastStep()); // back to the state before point 2
    EXPECT_EQ(doc.serialized(), states[2]);

    // An ordinary add takes step 2 with a file of its own; a second import follows.
    addPoint(doc, undo, templates, 7);
    const QByteArray afterSeven = doc.serialized();
    undo.beginAddRun();
    addPoint(doc, undo, templates, 8);
    const QByteArray afterEight = doc.serialized();
    addPoint(doc, undo, templates, 9);
    undo.endAddRun();
    EXPECT_EQ(undo.count(), 5);

    for (const QByteArray& state : {afterEight, afterSeven, states[2], states[1], states[0]}) {
        ASSERT_TRUE(undo.undoLastStep());
        EXPECT_EQ(doc.serialized(), state);
    }
    EXPECT_EQ(undo.count(), 0);
}

// The progress dialog lets the event loop run between points, and the user
// pauses before and after the import: the run still writes no snapshot of its
// own steps, the states before and after it are written in the background, and
// every point undoes to the state before it.
TEST_F(ImportUndo, PausesAroundAndBetweenThePointsKeepTheRunsRules)
{
    undo.prepareSnapshots();
    QCoreApplication::processEvents();
    ASSERT_TRUE(undo.waitForSnapshot()); // the state before the import
    undo.beginAddRun();
    for (int i = 0; i < 4; ++i) {
        addPoint(doc, undo, templates, i);
        states.push_back(doc.serialized());
        QCoreApplication::processEvents();
        EXPECT_FALSE(undo.waitForSnapshot()) << "no snapshot within the run, point " << i;
    }
    undo.endAddRun();
    QCoreApplication::processEvents();
    ASSERT_TRUE(undo.waitForSnapshot()); // the state after it, for the next change
    EXPECT_EQ(snapshotFiles(app.path()), 2);
    ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter));
    doc.object(1).attribute("lat").set_value("9");
    EXPECT_EQ(snapshotFiles(app.path()), 2); // the change took the one written

    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(doc.serialized(), states[4]);
    for (int k = 3; k >= 0; --k) {
        ASSERT_TRUE(undo.undoLastStep()) << k;
        EXPECT_EQ(doc.serialized(), states[size_t(k)]) << "before point " << k;
        // A state worked out for the run has no file yet; one read back has.
        EXPECT_EQ(undo.waitForSnapshot(), k == 0) << k;
    }
    EXPECT_FALSE(undo.undoLastStep());
}

TEST(ImportRun, AppendingKeepsTheObjectIndexEqualToAFullScan)
{
    PlacementDocument doc;
    BuildingTemplates templates;
    ASSERT_TRUE(doc.loadBuffer(R"(<FSData><SceneryObject lat="0"><LibraryObject name="a"/></SceneryObject>
        <Group><SceneryObject lat="1"><Effect effectName="b.fx"/></SceneryObject></Group><ModelData name="m"/></FSData>)")
                    .ok);
    ASSERT_EQ(doc.objectCount(), 2);
    doc.setAppending(true);
    for (int i = 0; i < 4; ++i)
        insertNewObject(doc, QStringLiteral("fueltrigger"), {}, {double(i), 0, 0}, templates);
    // Appended behind the ModelData: found, in order, with their numbers.
    const std::vector<pugi::xml_node> scanned = descendantsNamed(doc.xml(), "SceneryObject");
    EXPECT_EQ(doc.objects(), scanned);
    EXPECT_EQ(doc.objectCount(), 6);
    EXPECT_EQ(doc.indexOf(scanned[5]), 5);
    EXPECT_STREQ(scanned[5].previous_sibling().value(), "Object 6");
    doc.setAppending(false);
    doc.root().remove_child(doc.root().first_child());
    doc.structureChanged();
    EXPECT_EQ(doc.objectCount(), 5); // out of the mode every change rescans
}

TEST(ImportRun, AnImportMayPassTheStepLimitAfterWhichChangesAreRefused)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    PlacementDocument doc;
    UndoHistory undo(doc);
    BuildingTemplates templates;
    doc.createEmpty();
    const int points = UndoHistory::kMaxSteps + 2;
    undo.beginAddRun();
    doc.setAppending(true);
    for (int i = 0; i < points; ++i) {
        ASSERT_TRUE(undo.saveUndoStep(UndoAddObject)) << i;
        insertNewObject(doc, QStringLiteral("k"), {}, {0, 0, 0}, templates);
    }
    doc.setAppending(false);
    undo.endAddRun();
    EXPECT_EQ(undo.count(), points);
    EXPECT_EQ(doc.objectCount(), points);
    EXPECT_TRUE(prompts.messages.empty());
    // The history is over its limit: the next ordinary change is refused and said so.
    EXPECT_FALSE(undo.saveUndoStep(UndoChangeParameter));
    EXPECT_EQ(prompts.messages.size(), 1u);
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(doc.objectCount(), points - 1);
}
