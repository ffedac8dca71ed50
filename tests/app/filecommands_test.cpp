// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filecommands.h"
#include "app/session.h"
#include "common/errors.h"
#include "common/filedialogs.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Runs FileCommands over a real Session in a temporary app folder, with ScriptedPrompts standing
// in for the user. A test queues its answers and file names with prompts.answer() and
// prompts.file() in the order the command will ask for them, then reads back what was asked from
// prompts.messages and prompts.fileRequests. Declaration order matters: commands is built on s, so
// s has to come first.
struct Commands : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    FileCommands commands{s};
    Commands()
    {
        // The dialogs object is shared by the whole process, so whatever an earlier test left in
        // it has to be cleared first.
        FileDialogs::instance().forget();
        s.config.createDefaults(QStringLiteral("C:\\FS9"));
    }
    QString file(const QString& n) { return app.file(n); }
    // The text has no line ending at its end. A saved file ends in "\r\n", so the tests can tell a
    // rewritten file from an untouched one.
    void writeDoc(const QString& n) { test::writeFile(file(n), "<FSData version=\"9.0\"/>"); }
};
} // namespace

TEST_F(Commands, NewWithNothingOpenAndCancelAsksNothing)
{
    QSignalSpy closeList(&commands, &FileCommands::listWindowCloseRequested);
    // An empty name plays the part of a cancelled dialog.
    prompts.file(QString());
    commands.mNew_Click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(closeList.count(), 1);
    EXPECT_FALSE(s.document.isOpen());
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("New XML file"));
    EXPECT_EQ(prompts.fileRequests[0].initialName, QStringLiteral("\\new.xml"));
}

TEST_F(Commands, NewOverExistingNameAsksAgainFromTheSaveQuestion)
{
    writeDoc(QStringLiteral("open.xml"));
    writeDoc(QStringLiteral("exists.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("open.xml"))));
    // Scripts two rounds. The first declines saving, picks exists.xml and refuses the overwrite;
    // the second starts over with the save question, because open.xml is still open, and then
    // picks a free name.
    prompts.answer(Answer::No).file(file(QStringLiteral("exists.xml"))).answer(Answer::No);
    prompts.answer(Answer::No).file(file(QStringLiteral("fresh.xml")));
    commands.mNew_Click();
    const QStringList asked = prompts.texts();
    EXPECT_EQ(asked, (QStringList{"Do you want to save your current XML file first?",
                                  "File already exists. Are you sure you want to overwrite it?",
                                  "Do you want to save your current XML file first?"}));
    // The new path is taken over at once, although no file exists there yet.
    EXPECT_EQ(s.config.xmlPath(), file(QStringLiteral("fresh.xml")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("fresh.xml")))); // written at the first save
    EXPECT_EQ(s.recent.entries().size(), 1);                        // only the opened file
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(Commands, CancelInTheSaveQuestionStopsTheCommand)
{
    writeDoc(QStringLiteral("open.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("open.xml"))));
    prompts.answer(Answer::Cancel);
    commands.mOpen_Click();
    // The save question comes before the file dialog, so Cancel means the dialog is not reached.
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_TRUE(s.document.isOpen());
}

TEST_F(Commands, NoToSavingOverAnotherProgramsChangesKeepsTheFileOpenAndStopsTheCommand)
{
    writeDoc(QStringLiteral("open.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("open.xml"))));
    const QByteArray theirs = "<FSData version=\"9.0\"><theirs/></FSData>";
    // Changing the file on disk after it was loaded is what brings up the second question during
    // the save.
    test::writeFile(file(QStringLiteral("open.xml")), theirs);
    // Yes to saving the open file, then No to overwriting the other program's version.
    prompts.answer(Answer::Yes).answer(Answer::No);
    commands.mOpen_Click();
    EXPECT_TRUE(prompts.allUsed());
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_TRUE(s.document.isOpen());
    EXPECT_EQ(test::readFile(file(QStringLiteral("open.xml"))), theirs);
}

TEST_F(Commands, YesSavesThenClosesEvenWhenTheDialogIsCancelled)
{
    writeDoc(QStringLiteral("open.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("open.xml"))));
    // Saving and closing both happen before the dialog opens, so cancelling the dialog no longer
    // brings the document back.
    prompts.answer(Answer::Yes).file(QString());
    commands.mOpen_Click();
    EXPECT_FALSE(s.document.isOpen());
    EXPECT_TRUE(test::readFile(file(QStringLiteral("open.xml"))).endsWith("\r\n"));
}

TEST_F(Commands, SaveAsOntoItselfAsksAndRewrites)
{
    writeDoc(QStringLiteral("a.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("a.xml"))));
    // Refusing the overwrite leads back to the file dialog, which is why two requests are expected
    // and the same name is given twice.
    prompts.file(file(QStringLiteral("a.xml")))
        .answer(Answer::No)
        .file(file(QStringLiteral("a.xml")))
        .answer(Answer::Yes);
    commands.mSaveAs_Click();
    EXPECT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Save XML file as"));
    // The added line ending proves that the file was written again.
    EXPECT_EQ(test::readFile(file(QStringLiteral("a.xml"))), QByteArray("<FSData version=\"9.0\"/>\r\n"));
}

TEST_F(Commands, SaveAndSaveAsDoNothingWithNoFileOpen)
{
    commands.mSave_Click();
    commands.mSaveAs_Click();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.fileRequests.empty());
    const FileCommands::FileMenuState st = commands.fileMenuState();
    EXPECT_FALSE(st.save || st.saveAs || st.compile || st.exportShp);
}

TEST_F(Commands, RecentFileGoneIsDroppedSilently)
{
    // Loaded in reverse, because the latest file goes to the front: the list becomes a, b, c, and
    // entry 1 is b.xml.
    for (const char* n : {"c.xml", "b.xml", "a.xml"}) {
        writeDoc(QString::fromLatin1(n));
        ASSERT_TRUE(s.store.loadXML(file(QString::fromLatin1(n))));
    }
    s.store.closeXML();
    QFile::remove(file(QStringLiteral("b.xml")));
    commands.mLastFile_Click(s.recent.entries().at(1));
    // The list keeps its paths in lower case, so the expected ones are lowered too.
    EXPECT_EQ(s.recent.entries(), (QStringList{file("a.xml").toLower(), file("c.xml").toLower()}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Commands, FailedSaveIsReportedAndTheCommandStops)
{
    writeDoc(QStringLiteral("a.xml"));
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("a.xml"))));
    // The folder missing/dir does not exist, so the write itself has to fail.
    prompts.file(file(QStringLiteral("missing/dir/b.xml")));
    commands.mSaveAs_Click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Error 75 (")));
    EXPECT_TRUE(s.document.isOpen());
}

namespace {
// Passes questions on to the script but fails as soon as a file dialog is asked for.
struct FailingFileDialog : PromptService
{
    // Set before the constructor body runs, so it holds the service that was installed before this
    // one replaced it.
    PromptService* previous = &prompts();
    FailingFileDialog() { setPrompts(this); }
    ~FailingFileDialog() override { setPrompts(previous); }
    // Forwarding lets the error reports reach the script, where the test reads them from
    // prompts.messages.
    Answer message(const Message& m) override { return previous->message(m); }
    QString chooseFile(const FileRequest&) override
    {
        throw HxError(ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }
    QString chooseFolder(const QString&) override { return {}; }
};
} // namespace

TEST_F(Commands, OpenFailureIsReportedUnderItsOwnNameThenHandedOver)
{
    int handed = 0;
    // The handler captures a local by reference, so it has to be taken out again before the test
    // returns.
    setUnexpectedErrorHandler([&] { ++handed; });
    {
        // The inner block limits the failing service to these two commands; its destructor puts
        // the scripted one back.
        FailingFileDialog failing;
        // With no document open there is no save question, so the command goes straight to the
        // dialog that throws.
        commands.mOpen_Click();
        // New and Save As do not trap: the plain report, nothing handed over.
        writeDoc(QStringLiteral("a.xml"));
        ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("a.xml"))));
        commands.mSaveAs_Click();
    }
    setUnexpectedErrorHandler({});
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Error 75 (Path/File access error) in procedure mOpen_Click of Form MDIForm1"));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Halvoret XML"));
    EXPECT_EQ(prompts.messages[0].icon, Icon::None);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Error 75 (Path/File access error)"));
    // Two failures but one hand-over: just mOpen_Click passes its error on to the handler.
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(s.document.isOpen());
}
