// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/statuslog.h"
#include "document/placementdocument.h"
#include "document/undohistory.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct Undo : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    PlacementDocument doc;
    UndoHistory undo{doc};
    Undo()
    {
        EXPECT_TRUE(doc.loadBuffer("<FSData v=\"0\"><!--Object 1--><SceneryObject lat=\"1\"/></FSData>").ok);
    }

    QByteArray state() const { return doc.serialized(); }
    // A recorded change: the snapshot first, then the edit.
    void change(int kind, const char* value)
    {
        ASSERT_TRUE(undo.saveUndoStep(kind));
        doc.root().attribute("v") = value;
    }
};
} // namespace

TEST_F(Undo, TwoChangesUndoneBackToTheOpenedState)
{
    const QByteArray opened = state();
    QSignalSpy restored(&undo, &UndoHistory::restored);
    QSignalSpy rescans(&undo, &UndoHistory::catalogueChanged);
    change(UndoChangeParameter, "1");
    const QByteArray afterFirst = state();
    change(UndoRemoveObject, "2");
    EXPECT_EQ(undo.updateUndoMenu().caption, QStringLiteral("Undo remove object"));
    EXPECT_TRUE(undo.updateUndoMenu().enabled);

    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(state(), afterFirst);
    EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral("] Undo remove object")));
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(state(), opened);
    EXPECT_FALSE(undo.undoLastStep()); // the opened state is the floor
    EXPECT_EQ(state(), opened);
    EXPECT_EQ(restored.count(), 2);
    EXPECT_EQ(rescans.count(), 0);
    const UndoMenuState menu = undo.updateUndoMenu();
    EXPECT_FALSE(menu.enabled);
    EXPECT_EQ(menu.caption, QStringLiteral("Undo"));
}

TEST_F(Undo, CaptionsPerKindAndOnlyModelStepsRebuildTheCatalogue)
{
    struct Case
    {
        int kind;
        std::optional<QString> caption;
        bool rescan;
    } cases[] = {
        {UndoAddObject, QStringLiteral("Undo add object"), false},
        {UndoRemoveObject, QStringLiteral("Undo remove object"), false},
        {UndoChangeParameter, QStringLiteral("Undo change parameter"), false},
        {UndoAddModel, QStringLiteral("Undo add MDL object"), true},
        {UndoRemoveModel, QStringLiteral("Undo remove MDL object"), true},
        {7, std::nullopt, false},
    };
    for (const Case& c : cases) {
        QSignalSpy rescans(&undo, &UndoHistory::catalogueChanged);
        change(c.kind, "x");
        EXPECT_EQ(undo.updateUndoMenu().caption, c.caption) << c.kind;
        undo.undoLastStep();
        EXPECT_EQ(rescans.count(), c.rescan ? 1 : 0) << c.kind;
    }
}

TEST_F(Undo, SnapshotFilesAreNumberedAndOverwrittenAfterAReset)
{
    change(UndoChangeParameter, "a1");
    change(UndoChangeParameter, "a2");
    change(UndoChangeParameter, "a3");
    EXPECT_EQ(undo.snapshotFile(12), app.file(QStringLiteral("undo0012.xml")));
    EXPECT_EQ(undo.snapshotFile(10000), app.file(QStringLiteral("undo10000.xml")));
    // A second document of the same run starts its own history over the files.
    undo.reset();
    ASSERT_TRUE(doc.loadBuffer("<FSData v=\"b0\"/>").ok);
    change(UndoChangeParameter, "b1");
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("undo0000.xml"))).contains("v=\"b0\""));
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("undo0001.xml"))).contains("v=\"a1\""));
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("undo0002.xml"))).contains("v=\"a2\""));
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.highest(), 3);
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_FALSE(undo.undoLastStep());
    EXPECT_EQ(doc.root().attribute("v").value(), std::string("b0"));

    undo.clearUndoSteps();
    for (const char* name : {"undo0000.xml", "undo0001.xml", "undo0002.xml"})
        EXPECT_FALSE(QFile::exists(app.file(QString::fromLatin1(name)))) << name;
}

TEST_F(Undo, AnUnreadableSnapshotKeepsTheDocumentAndTheStep)
{
    change(UndoChangeParameter, "1");
    change(UndoChangeParameter, "2");
    const QByteArray current = state();
    for (const QByteArray& broken : {QByteArray("<FSData"), QByteArray()}) {
        test::writeFile(app.file(QStringLiteral("undo0001.xml")), broken);
        EXPECT_FALSE(undo.undoLastStep());
        EXPECT_EQ(state(), current);
        EXPECT_EQ(undo.count(), 2);
    }
    QFile::remove(app.file(QStringLiteral("undo0001.xml")));
    EXPECT_FALSE(undo.undoLastStep());
    EXPECT_EQ(state(), current);
    EXPECT_EQ(undo.count(), 2);
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("undo0001.xml")));
}

TEST_F(Undo, NothingIsRecordedOrRestoredWithoutADocument)
{
    change(UndoChangeParameter, "1");
    doc.close();
    EXPECT_FALSE(undo.undoLastStep());
    EXPECT_FALSE(doc.isOpen());
    EXPECT_FALSE(undo.saveUndoStep(UndoChangeParameter));
}

TEST_F(Undo, ASnapshotThatCannotBeWrittenRefusesTheChangeWithOneMessage)
{
    QFile::remove(app.file(QStringLiteral("undo0000.xml")));
    ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("undo0000.xml/in-the-way")))); // a folder in the way
    EXPECT_FALSE(undo.saveUndoStep(UndoChangeParameter));
    EXPECT_EQ(undo.count(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(app.file(QStringLiteral("undo0000.xml"))))
        << prompts.messages[0].text.toStdString();
}

TEST_F(Undo, StepNumbersPastFourDigitsAndTheFullHistory)
{
    for (int i = 0; i < UndoHistory::kMaxSteps; ++i)
        ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter)) << i;
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("undo9999.xml"))));
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("undo10000.xml"))));
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("undo32000.xml"))));
    const QByteArray before = state();
    EXPECT_FALSE(undo.saveUndoStep(UndoChangeParameter));
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("undo32001.xml"))));
    EXPECT_EQ(undo.count(), UndoHistory::kMaxSteps);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // Undoing one step makes room again.
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_TRUE(undo.saveUndoStep(UndoChangeParameter));
    undo.clearUndoSteps();
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("undo10000.xml"))));
}

TEST_F(Undo, TextASingleByteFileCannotHoldSurvivesTheUndoOfALaterChange)
{
    // A euro sign typed into an ISO-8859-1 file, then a later change undone,
    // step by step and as part of a run of adds: the typed text is kept and
    // the file goes on being written in its own encoding.
    const QByteArray typed = "Caf\xc3\xa9 \xe2\x82\xac";
    for (const bool inRun : {false, true}) {
        undo.reset();
        ASSERT_TRUE(
            doc.loadBuffer("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FSData v=\"0\"><!--Caf\xe9-->"
                           "<SceneryObject lat=\"1\"/></FSData>")
                .ok);
        change(UndoChangeParameter, "1");
        doc.root().first_child().set_value(typed.constData());
        doc.object(0).attribute("lat") = typed.constData();
        if (inRun)
            undo.beginAddRun();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(undo.saveUndoStep(UndoAddObject));
            doc.root().append_child(pugi::node_comment).set_value("Object");
            doc.root().append_child("SceneryObject");
        }
        if (inRun)
            undo.endAddRun();
        ASSERT_TRUE(undo.undoLastStep()) << inRun;
        EXPECT_STREQ(doc.root().first_child().value(), typed.constData()) << inRun;
        EXPECT_STREQ(doc.object(0).attribute("lat").value(), typed.constData()) << inRun;
        EXPECT_EQ(doc.objectCount(), 2) << inRun;
        EXPECT_EQ(doc.form().encoding, pugi::encoding_latin1) << inRun;
        EXPECT_FALSE(doc.form().byteOrderMark) << inRun;
        ASSERT_TRUE(undo.undoLastStep());
        ASSERT_TRUE(undo.undoLastStep());
        EXPECT_TRUE(state().contains("<!--Caf\xe9-->")) << inRun;
    }
}

TEST_F(Undo, AWideFileIsRestoredInItsOwnEncoding)
{
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><FSData v=\"0\"><!--Łódź €-->"
                       "<SceneryObject lat=\"1\"/></FSData>");
    QByteArray wide("\xFF\xFE", 2);
    for (QChar c : xml)
        wide += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
    ASSERT_TRUE(doc.loadBuffer(wide).ok);
    const QByteArray opened = state();
    change(UndoChangeParameter, "1");
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(doc.form().encoding, pugi::encoding_utf16_le);
    EXPECT_TRUE(doc.form().byteOrderMark);
    EXPECT_EQ(state(), opened);
    EXPECT_STREQ(doc.root().first_child().value(), "\xc5\x81\xc3\xb3"
                                                   "d\xc5\xba \xe2\x82\xac");
}

// A windows-1252 file keeps its encoding through an undo: its euro sign and a
// letter typed later are written as that encoding's bytes.
TEST_F(Undo, AnEightBitFileOfAnotherEncodingIsRestoredInIt)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><FSData v=\"0\"><!--\x80-->"
                            "<SceneryObject lat=\"1\"/></FSData>";
    ASSERT_TRUE(doc.loadBuffer(file).ok);
    EXPECT_STREQ(doc.root().first_child().value(), "\xe2\x82\xac");
    EXPECT_EQ(state(), file);
    change(UndoChangeParameter, "1");
    doc.object(0).attribute("lat") = "\xc5\xa0"; // Š, 0x8A in windows-1252
    ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter));
    doc.object(0).attribute("lat") = "2";
    ASSERT_TRUE(undo.undoLastStep());
    EXPECT_EQ(doc.form().codec, QByteArray("windows-1252"));
    EXPECT_TRUE(state().contains("<!--\x80--><SceneryObject lat=\"\x8a\"/>")) << state().toStdString();
}

// ---- snapshots written in the background between edits

namespace {
// What a test does between and instead of edits. Return gives control back
// to the event loop once (the writer starts and may still be running);
// Pause waits until the user could have read the screen (the writer is done)
// and marks the snapshot it left, so that an undo shows which step used it;
// Ready marks it too, but expects it complete with no event loop run.
enum class Act { Return, Pause, Ready, Edit, Refused, Undo, Block, Unblock, Close };
struct Op
{
    Act act;
    const char* value = "";
};
// A step undone, newest first: the value it gives back and whether it came
// from a snapshot written in the background (marked at a pause).
struct Undone
{
    const char* value;
    bool marked;
};
struct Ordering
{
    const char* name;
    std::vector<Op> ops;
    std::vector<Undone> undone;
    int messages = 0;
};

struct Background : Undo
{
    Background() { undo.prepareSnapshots(); }

    QString next() const { return undo.snapshotFile(undo.count()); }
    void pause()
    {
        QCoreApplication::processEvents();
        if (undo.waitForSnapshot())
            mark();
    }
    void mark()
    {
        // The snapshot is the state as it is now, completely.
        QByteArray bytes = test::readFile(next());
        PlacementDocument written;
        ASSERT_TRUE(written.loadBuffer(bytes).ok) << next().toStdString();
        EXPECT_EQ(written.root().attribute("v").value(), std::string(doc.root().attribute("v").value()));
        EXPECT_EQ(written.snapshot(), doc.snapshot());
        bytes.replace("<FSData ", "<FSData marked=\"1\" ");
        test::writeFile(next(), bytes);
    }
    void closeAndOpen()
    {
        const QByteArray before = doc.snapshot();
        const QString file = next();
        doc.close();
        // Stopped before it committed, or complete: never half a file.
        if (QFile::exists(file)) {
            EXPECT_EQ(test::readFile(file), before);
        }
        undo.reset();
        ASSERT_TRUE(doc.loadBuffer("<FSData v=\"c\"><SceneryObject lat=\"1\"/></FSData>").ok);
    }
    void run(const Op& op)
    {
        switch (op.act) {
        case Act::Return:
            QCoreApplication::processEvents();
            break;
        case Act::Pause:
            pause();
            break;
        case Act::Ready:
            ASSERT_TRUE(undo.waitForSnapshot());
            mark();
            break;
        case Act::Edit:
            change(UndoChangeParameter, op.value);
            break;
        case Act::Refused:
            EXPECT_FALSE(undo.saveUndoStep(UndoChangeParameter));
            break;
        case Act::Undo:
            EXPECT_TRUE(undo.undoLastStep());
            break;
        case Act::Block:
            // A folder in the way of the next snapshot file: no writer can create it.
            QFile::remove(next());
            ASSERT_TRUE(QDir().mkpath(next() + QStringLiteral("/in-the-way")));
            break;
        case Act::Unblock:
            ASSERT_TRUE(QDir(next()).removeRecursively());
            break;
        case Act::Close:
            closeAndOpen();
            break;
        }
    }
};
} // namespace

TEST_F(Background, EveryOrderingOfEditsAndWritersUndoesToTheStateBeforeEachEdit)
{
    const Ordering orderings[] = {
        {"edits with no pause write their own",
         {{Act::Edit, "1"}, {Act::Edit, "2"}},
         {{"1", false}, {"0", false}}},
        {"an edit at once waits for the writer",
         {{Act::Return}, {Act::Edit, "1"}, {Act::Return}, {Act::Edit, "2"}},
         {{"1", false}, {"0", false}}},
        {"an edit after the writer finished takes its file",
         {{Act::Pause}, {Act::Edit, "1"}, {Act::Pause}, {Act::Edit, "2"}},
         {{"1", true}, {"0", true}}},
        {"an undo leaves the next step's file: the edit after it writes none",
         {{Act::Edit, "1"}, {Act::Edit, "2"}, {Act::Undo}, {Act::Ready}, {Act::Edit, "3"}},
         {{"1", true}, {"0", false}}},
        {"a writer that failed: the edit writes its own",
         {{Act::Block}, {Act::Pause}, {Act::Unblock}, {Act::Edit, "1"}},
         {{"0", false}}},
        {"a writer that failed and an edit that cannot write either: refused, told once",
         {{Act::Block}, {Act::Pause}, {Act::Refused}, {Act::Unblock}, {Act::Edit, "1"}},
         {{"0", false}},
         1},
        {"a close while the writer runs",
         {{Act::Edit, "1"}, {Act::Return}, {Act::Close}, {Act::Pause}, {Act::Edit, "1"}},
         {{"c", true}}},
        {"a writer of an older state is not taken",
         {{Act::Pause}, {Act::Edit, "1"}, {Act::Return}, {Act::Undo}, {Act::Edit, "2"}},
         {{"0", true}}},
    };
    for (const Ordering& o : orderings) {
        undo.reset();
        prompts.messages.clear();
        ASSERT_TRUE(doc.loadBuffer("<FSData v=\"0\"><SceneryObject lat=\"1\"/></FSData>").ok);
        for (const Op& op : o.ops)
            run(op);
        for (const Undone& u : o.undone) {
            ASSERT_TRUE(undo.undoLastStep()) << o.name;
            EXPECT_STREQ(doc.root().attribute("v").value(), u.value) << o.name;
            EXPECT_EQ(bool(doc.root().attribute("marked")), u.marked) << o.name << " at " << u.value;
        }
        EXPECT_FALSE(undo.undoLastStep()) << o.name;
        ASSERT_EQ(prompts.messages.size(), size_t(o.messages)) << o.name;
        if (o.messages > 0) {
            EXPECT_TRUE(
                prompts.messages[0].text.contains(QStringLiteral("its undo snapshot could not be written")))
                << o.name;
        }
    }
}

// A question asked half-way through a change runs an event loop of its own:
// the writer must not read the tree before the change is complete.
TEST_F(Background, NoWriterStartsInALoopNestedInAChange)
{
    ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter));
    QEventLoop nested;
    QTimer::singleShot(20, &nested, &QEventLoop::quit);
    nested.exec();
    EXPECT_FALSE(QFile::exists(next()));
    doc.root().attribute("v") = "after";
    // Held back, it starts once the loop it was asked in comes round again.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(next()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(undo.waitForSnapshot());
    EXPECT_TRUE(test::readFile(next()).contains("v=\"after\""));
}

// Quitting deletes the snapshots, the one being written among them; a reset
// for the next file forgets one that was ready.
TEST_F(Background, QuitAndResetLeaveNoSnapshotOfTheOldStateBehind)
{
    change(UndoChangeParameter, "1");
    QCoreApplication::processEvents(); // the writer of file 1 starts
    undo.clearUndoSteps();
    EXPECT_TRUE(QDir(app.path()).entryList({QStringLiteral("undo*.xml")}, QDir::Files).isEmpty());

    change(UndoChangeParameter, "2");
    QCoreApplication::processEvents();
    ASSERT_TRUE(undo.waitForSnapshot());
    undo.reset();
    EXPECT_FALSE(undo.waitForSnapshot()) << "a reset history has no snapshot yet";
}

// A change while the writer is half-way stops it at once: no part of a file is
// left to pass for a snapshot, and the one of the changed state follows.
TEST_F(Background, AWriterStoppedHalfWayLeavesNoPartOfAFile)
{
    QByteArray big = "<FSData v=\"0\">";
    for (int i = 0; i < 100000; ++i)
        big += "<SceneryObject lat=\"" + QByteArray::number(i) + "\"/>";
    big += "</FSData>";
    ASSERT_TRUE(doc.loadBuffer(big).ok);
    undo.reset();
    const QByteArray before = doc.snapshot();
    QCoreApplication::processEvents(); // the writer starts
    doc.aboutToChange();               // as every change does first
    doc.object(0).attribute("lat") = "changed";
    doc.objectChanged(0);
    if (QFile::exists(next())) {
        EXPECT_EQ(test::readFile(next()), before) << "finished before the change, or gone";
    }
    EXPECT_FALSE(undo.waitForSnapshot());
    QCoreApplication::processEvents();
    ASSERT_TRUE(undo.waitForSnapshot());
    EXPECT_EQ(test::readFile(next()), doc.snapshot());
}
