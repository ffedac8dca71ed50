// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/dosoutputs.h"

#include "exhausteddescriptors.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// These tests give DOSOutputs real shell commands and check what comes back. ExecuteCommand
// returns once the command's output has ended; meanwhile ReceiveOutputs delivers the text in
// chunks, with an empty one as the end mark, and Outputs() keeps the text afterwards. A command
// that cannot be started shows a message, which the scripted prompts catch, and returns an empty
// text. The splitting of a command line into words is tested without starting anything.
QString sh(const QString& script)
{
    // The script must not contain a single quote, which would end the quoted word early.
    return QStringLiteral("/bin/sh -c '%1'").arg(script);
}

QStringList eventsOf(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& event : spy)
        texts << event.at(0).toString();
    return texts;
}

} // namespace

TEST(DOSOutputs, EachRefusalShowsItsMessageAndGivesEmptyText)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    // A run that works comes first, so that the end of the test can show that refused runs leave
    // its output in place.
    dos.ExecuteCommand(sh(QStringLiteral("echo kept")));
    // Attached after the first run, so that it counts events of the refused runs alone.
    QSignalSpy events(&dos, &DOSOutputs::ReceiveOutputs);
    dos.setCommandLine(QString());
    EXPECT_EQ(dos.ExecuteCommand(), QString());
    EXPECT_EQ(dos.ExecuteCommand(QStringLiteral("/no/such/folder/bglcomp compile.xml")), QString());
    // Blanks are not an empty command line: they split into no words and get the "not found"
    // message.
    EXPECT_EQ(dos.ExecuteCommand(QStringLiteral("   ")), QString());
    {
        // The inner block gives the descriptors back before the checks that follow.
        test::ExhaustedDescriptors exhausted;
        EXPECT_EQ(dos.ExecuteCommand(sh(QStringLiteral("echo never"))), QString());
    }
    EXPECT_EQ(prompts.texts(),
              (QStringList{"Command Line empty", "File or command not found", "File or command not found",
                           QStringLiteral("CreatePipe failed. Error: %1").arg(EMFILE)}));
    for (const Message& m : prompts.messages) {
        EXPECT_EQ(m.icon, Icon::Error);
        EXPECT_EQ(m.caption, QStringLiteral("Halvoret XML"));
        EXPECT_EQ(m.buttons, Buttons::Ok);
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(dos.Outputs(), QStringLiteral("kept\n")); // a refused run leaves the last output
    EXPECT_FALSE(dos.isRunning());
}

TEST(DOSOutputs, LongOutputOfBothStreamsArrivesInOrderedChunks)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    QSignalSpy events(&dos, &DOSOutputs::ReceiveOutputs);
    // Each round writes one line to either stream. The exact order expected below can hold only if
    // both streams share one pipe.
    const QString script = QStringLiteral(
        "i=0; while [ $i -lt 30 ]; do echo \"standard output line $i\"; echo \"standard error line $i\" >&2; "
        "i=$((i+1)); done");
    const QString returned = dos.ExecuteCommand(sh(script));
    QString expected;
    for (int i = 0; i < 30; ++i)
        expected += QStringLiteral("standard output line %1\nstandard error line %1\n").arg(i);
    EXPECT_EQ(returned, expected);
    EXPECT_EQ(dos.Outputs(), expected);
    const QStringList texts = eventsOf(events);
    // The 60 lines come to 1390 bytes, which need at least 6 chunks, so 5 is a loose lower bound.
    ASSERT_GE(texts.size(), 5); // over 1200 bytes in chunks of at most 256, and the end
    EXPECT_EQ(texts.join(QString()), expected);
    EXPECT_TRUE(texts.last().isEmpty());
    // Stops before the last event, which is the empty one.
    for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].isEmpty()) << "only the last event is empty, got one at " << i;
        // The limit is in bytes, so the text is converted back before it is measured.
        EXPECT_LE(texts[i].toLocal8Bit().size(), DOSOutputs::kChunkBytes);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// What a run keeps is the last few megabytes of its output under the note
// of what went, however much the command prints; every chunk still arrives.
TEST(DOSOutputs, LongOutputIsKeptAsItsLastLinesUnderANote)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    qsizetype delivered = 0;
    // Adds up the lengths and does not store the chunks, which come to more than three million
    // characters.
    QObject::connect(&dos, &DOSOutputs::ReceiveOutputs,
                     [&](const QString& text) { delivered += text.size(); });
    const QString out =
        dos.ExecuteCommand(sh(QStringLiteral("yes 0123456789abcdef | head -n 200000; echo last")));
    // Each repeated line has 16 characters and a line break, 17 in all, and "last" with its line
    // break has 5: 3,400,005 together.
    EXPECT_EQ(delivered, 200000 * 17 + 5);
    EXPECT_EQ(out, dos.Outputs());
    // The 100 characters on top of the limit leave room for the note.
    EXPECT_LE(out.size(), BoundedLog::kDefaultLimit + 100);
    EXPECT_TRUE(out.startsWith(QStringLiteral("… earlier lines dropped ("))) << out.left(100).toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("\n0123456789abcdef\nlast\n")));
}

TEST(DOSOutputs, CharacterSplitAcrossChunksArrivesWhole)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    QSignalSpy events(&dos, &DOSOutputs::ReceiveOutputs);
    // 255 bytes, then a two-byte character straddling the first chunk's end.
    const QString script = QStringLiteral("printf \"%0255d\\303\\251\\n\" 0");
    const QString out = dos.ExecuteCommand(sh(script));
    // The character is the bytes C3 A9. After 255 zeros, C3 is byte 256 and ends a full first
    // chunk, while A9 opens the next.
    EXPECT_EQ(out, QString(255, u'0') + QChar(0xe9) + u'\n');
    EXPECT_EQ(eventsOf(events).join(QString()), out);
    // Decoding each chunk by itself would turn the two halves into replacement characters.
    EXPECT_FALSE(out.contains(QChar::ReplacementCharacter));
}

TEST(DOSOutputs, ReadsUntilChildrenOfTheCommandCloseTheirOutput)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    // The shell exits right after "early", but its background child still holds the pipe open.
    // Reading has to go on until the pipe closes, not until the shell ends, or "late" would be
    // lost.
    const QString out = dos.ExecuteCommand(sh(QStringLiteral("(sleep 1; echo late) & echo early")));
    EXPECT_EQ(out, QStringLiteral("early\nlate\n"));
}

TEST(DOSOutputs, EventLoopKeepsRunningWhileTheCommandRuns)
{
    test::ScriptedPrompts prompts;
    DOSOutputs dos;
    bool runningSeen = false;
    // Fires while the command sleeps, provided that ExecuteCommand keeps processing events; a
    // blocking wait would leave runningSeen false.
    QTimer::singleShot(50, &dos, [&] { runningSeen = dos.isRunning(); });
    dos.ExecuteCommand(sh(QStringLiteral("sleep 1")));
    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(dos.isRunning());
}

TEST(DOSOutputs, CommandLineSplitsLikeTheShell)
{
    struct Case
    {
        const char* line;
        QStringList words;
    } cases[] = {
        {"/bin/sh '/tmp/Halvoret XML/compile.sh'", {"/bin/sh", "/tmp/Halvoret XML/compile.sh"}},
        {"  a   b  ", {"a", "b"}},
        {"'it'\\''s' x", {"it's", "x"}},
        {"\"a \\\"b\\\" $\" c\\ d", {"a \"b\" $", "c d"}},
        {"'' x", {"", "x"}},
        {"'a\\b' \"c\\d\"", {"a\\b", "c\\d"}},
        {"", {}},
    };
    // Among the rules checked: adjoining quoted parts form one word, '' is an empty word of its
    // own, and a backslash stays in single quotes and, in double quotes, before an ordinary letter
    // such as the d in "c\d".
    for (const Case& c : cases)
        EXPECT_EQ(DOSOutputs::splitCommandLine(QString::fromUtf8(c.line)), c.words) << c.line;
}
