// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/statuslog.h"
#include "document/placementdocument.h"
#include "document/undohistory.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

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
