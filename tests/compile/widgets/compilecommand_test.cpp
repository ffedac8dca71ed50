// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/mainwindow.h"
#include "common/appfolder.h"
#include "common/filedialogs.h"
#include "compile/boundedlog.h"
#include "compile/widgets/compilecommand.h"
#include "compile/widgets/compilelogdialog.h"

#include "../standincompilers.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

using namespace hx;

namespace {
// Reads the log window and closes it as a user would, once the compiler is done.
class LogReader
{
  public:
    std::function<void(CompileLogDialog&)> whileRunning;
    std::function<void(CompileLogDialog&)> beforeClose;
    QStringList closedTexts;

    explicit LogReader(QWidget* owner)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, owner] {
            auto* log = owner->findChild<CompileLogDialog*>(QStringLiteral("frmCompile"));
            if (!log || !log->isVisible())
                return;
            auto* close = log->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            if (!close->isEnabled()) {
                if (whileRunning)
                    whileRunning(*log);
                return;
            }
            if (beforeClose)
                beforeClose(*log);
            closedTexts << log->findChild<QPlainTextEdit*>(QStringLiteral("txt_compile_log"))->toPlainText();
            close->click();
        });
        m_timer.start(10);
    }

  private:
    QTimer m_timer;
};

struct CompileWindow : ::testing::Test, test::CompileFolders
{
    test::ScriptedPrompts prompts;
    Session s;
    std::unique_ptr<MainWindow> window;

    CompileWindow() : CompileFolders(QStringLiteral("Halvoret XML"))
    {
        test::writeFile(
            inApp(QStringLiteral("generic.xml")),
            "<Library><LibraryObject><Name>house</Name><GUID>0123</GUID></LibraryObject></Library>");
        QDir().mkpath(tmp.file(QStringLiteral("sim/effects")));
        s.config.createDefaults(tmp.file(QStringLiteral("sim")));
        window = std::make_unique<MainWindow>(s);
    }
    void openPlacement()
    {
        const QString path = tmp.file(QStringLiteral("Scenery/Town.xml"));
        test::writeFile(
            path, "<FSData version=\"9.0\"><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\"><LibraryObject "
                  "name=\"0123456789abcdef0123456789abcdef\"/></SceneryObject></FSData>");
        ASSERT_TRUE(s.store.loadXML(path));
        // Paused half way, so that the running window can be looked at.
        test::writeExecutable(inApp(QStringLiteral("bglcomp")), test::workingCompiler("sleep 1"));
    }
    // Two library objects; in compile.xml the root, then four lines per object.
    void openTwoObjects()
    {
        const QString path = tmp.file(QStringLiteral("Scenery/Two.xml"));
        QByteArray xml = "<FSData version=\"9.0\">";
        for (int i = 0; i < 2; ++i)
            xml += "<!--Object--><SceneryObject lat=\"52." + QByteArray::number(i) +
                   "\" lon=\"4\" alt=\"0M\"><LibraryObject name=\"0123456789abcdef0123456789abcde" +
                   QByteArray::number(i) + "\"/></SceneryObject>";
        test::writeFile(path, xml + "</FSData>");
        ASSERT_TRUE(s.store.loadXML(path));
    }
    void compileFromMenu() { window->action(QStringLiteral("mCompile"))->trigger(); }
    QStringList jobFiles() const { return QDir(app).entryList({QStringLiteral("compile.*")}, QDir::Files); }
};
} // namespace

TEST(CompileLogWindow, ShowsConsoleLineEndsAsSingleBreaks)
{
    const struct Case
    {
        QStringList chunks;
        const char* shown;
    } cases[] = {
        {{"one\r\ntwo\r\n", ""}, "one\ntwo\n"},
        {{"one\r", "\ntwo", ""}, "one\ntwo"},
        {{"one\r", "two\r", ""}, "one\ntwo\n"},
        {{"a\n\nb", "\r", "\r\n", ""}, "a\n\nb\n\n"},
    };
    for (const Case& c : cases) {
        CompileLogDialog log(nullptr);
        for (const QString& chunk : c.chunks)
            log.appendLog(chunk);
        EXPECT_EQ(log.logText(), QString::fromUtf8(c.shown)) << c.chunks.join(u'|').toStdString();
    }
}

// The window over the runner's log shows just what the log shows after each
// chunk the runner took in: lines that went leave its front under the note,
// a line longer than the log keeps its end, and a cleared log starts afresh.
TEST(CompileLogWindow, FollowsTheRunnersLog)
{
    BoundedLog output(100);
    CompileLogDialog log(nullptr, output);
    QString lines;
    for (int i = 0; i < 40; ++i)
        lines += QStringLiteral("line %1\r\n").arg(i, 2, 10, QLatin1Char('0'));
    QStringList chunks;
    for (qsizetype at = 0; at < lines.size(); at += 7)
        chunks << lines.mid(at, 7);
    chunks << QString(300, u'x') + QStringLiteral("\r") << QStringLiteral("\nshort\r\n") << QString();
    const auto take = [&](const QString& chunk) {
        output.append(chunk);
        log.appendLog(chunk);
        EXPECT_EQ(log.logText(), output.shown()) << "after " << chunk.left(20).toStdString();
    };
    for (const QString& chunk : chunks)
        take(chunk);
    EXPECT_TRUE(log.logText().startsWith(QStringLiteral("… earlier lines dropped (40 lines, ")))
        << log.logText().toStdString();
    output.clear();
    take(QStringLiteral("next run\r\n"));
    EXPECT_EQ(log.logText(), QStringLiteral("next run\n"));
}

TEST_F(CompileWindow, CancelledTargetShowsNoLogAndLeavesNoJob)
{
    openPlacement();
    prompts.file(QString());
    compileFromMenu();
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(window->compileCommand()->logWindow(), nullptr);
    EXPECT_EQ(jobFiles(), QStringList());
}

TEST_F(CompileWindow, LogFillsWhileTheCompilerRunsAndTheResultMovesAfterClose)
{
    openPlacement();
    const QString target = tmp.file(QStringLiteral("Out/Town.bgl"));
    test::writeFile(target, "old");
    LogReader reader(window.get());
    bool sawPartialLog = false;
    bool sawModal = false;
    reader.whileRunning = [&](CompileLogDialog& log) {
        sawModal = sawModal || log.windowModality() == Qt::ApplicationModal;
        const QString shown = log.logText();
        sawPartialLog = sawPartialLog || (!shown.isEmpty() && shown != test::workingCompilerLog());
        compileFromMenu(); // refused: one compile at a time
        log.close();       // refused while the compiler runs
    };
    reader.beforeClose = [&](CompileLogDialog&) {
        EXPECT_EQ(test::readFile(target), QByteArray("old"));
        EXPECT_TRUE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));
    };
    prompts.file(target).file(target);
    compileFromMenu();

    EXPECT_TRUE(sawPartialLog);
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    ASSERT_EQ(reader.closedTexts.size(), 1);
    EXPECT_EQ(reader.closedTexts[0], test::workingCompilerLog());
    EXPECT_EQ(test::readFile(target), "BGL\n" + s.document.formatted());
    EXPECT_EQ(jobFiles(), QStringList());
    EXPECT_TRUE(window->status().panel(1)->text().endsWith(QStringLiteral("] ") + target +
                                                           QStringLiteral(" created")));
    EXPECT_EQ(window->compileCommand()->logWindow(), nullptr);

    // Closing unloaded the window: the next log holds only the next run.
    test::writeFile(target, "old");
    compileFromMenu();
    ASSERT_EQ(reader.closedTexts.size(), 2);
    EXPECT_EQ(reader.closedTexts[1], test::workingCompilerLog());
    EXPECT_TRUE(prompts.allUsed());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

// A stand-in compiler names line 8 of compile.xml: the root, then four lines
// per object, so the second object's LibraryObject. A click on the reference
// makes that object current and shows the line in the status line.
TEST_F(CompileWindow, ClickOnALineTheCompilerNamesSelectsItsObject)
{
    openTwoObjects();
    s.selection.setCurrent(0);
    test::writeExecutable(inApp(QStringLiteral("bglcomp")),
                          "echo 'starting'\necho \"ERROR C2203: $1(8): unknown library object\"\n");
    const QString target = tmp.file(QStringLiteral("Out/Two.bgl"));
    test::writeFile(target, "old");
    LogReader reader(window.get());
    int currentAfterClick = -2;
    QString statusAfterClick;
    reader.beforeClose = [&](CompileLogDialog& log) {
        auto* text = log.findChild<QPlainTextEdit*>(QStringLiteral("txt_compile_log"));
        const int at = text->toPlainText().indexOf(QStringLiteral("(8)"));
        ASSERT_GE(at, 0);
        QTextCursor cursor(text->document());
        cursor.setPosition(at + 1);
        const QPoint point = text->cursorRect(cursor).center();
        EXPECT_EQ(log.linkedLineAt(point), 8);
        cursor.setPosition(1); // "starting" names no line
        EXPECT_EQ(log.linkedLineAt(text->cursorRect(cursor).center()), 0);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        currentAfterClick = s.selection.current();
        statusAfterClick = window->status().panel(1)->text();
    };
    prompts.file(target);
    compileFromMenu();
    ASSERT_EQ(reader.closedTexts.size(), 1);
    EXPECT_EQ(currentAfterClick, 1);
    EXPECT_TRUE(statusAfterClick.endsWith(
        QStringLiteral("compile.xml line 8: <LibraryObject name=\"0123456789abcdef0123456789abcde1\"/>")))
        << statusAfterClick.toStdString();
}

// A compiler that prints megabytes more than the log keeps: the window holds
// the last lines under the note of what went, a line the compiler names there
// is still a link, and the outcome is reported as for any compile.
TEST_F(CompileWindow, FloodOfOutputKeepsTheLastLinesTheirLinksAndTheOutcome)
{
    const struct Case
    {
        const char* what;
        const char* ending;
        const char* status;
    } cases[] = {
        {"success", "{ echo BGL; cat \"$1\"; } > \"${1%.xml}.bgl\"\n", " created"},
        {"failure", "exit 1\n", " not created"},
    };
    constexpr int kFlood = 120000; // lines of 49 bytes: about three times what the log keeps
    openPlacement();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeExecutable(inApp(QStringLiteral("bglcomp")),
                              QByteArray("yes 'bglcomp: placing objects, nothing to report yet' | head -n ") +
                                  QByteArray::number(kFlood) +
                                  "\necho \"bglcomp: $1(3): warning W1: last object\"\n" + c.ending);
        const QString target = tmp.file(QStringLiteral("Out/Town.bgl"));
        test::writeFile(target, "old");
        LogReader reader(window.get());
        int linked = 0;
        QString statusAfterClick;
        reader.beforeClose = [&](CompileLogDialog& log) {
            auto* text = log.findChild<QPlainTextEdit*>(QStringLiteral("txt_compile_log"));
            EXPECT_LE(log.output().size(), BoundedLog::kDefaultLimit);
            EXPECT_LE(log.output().heldCharacters(), 4 * BoundedLog::kDefaultLimit);
            EXPECT_LE(text->document()->characterCount(), BoundedLog::kDefaultLimit + 100);
            const int at = text->toPlainText().lastIndexOf(QStringLiteral("(3)"));
            ASSERT_GE(at, 0);
            QTextCursor cursor(text->document());
            cursor.setPosition(at + 1);
            const QPoint point = text->cursorRect(cursor).center();
            linked = log.linkedLineAt(point);
            QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
            statusAfterClick = window->status().panel(1)->text();
        };
        prompts.file(target);
        compileFromMenu();
        ASSERT_EQ(reader.closedTexts.size(), 1);
        const QString shown = reader.closedTexts[0];
        static const QRegularExpression noteForm(
            QStringLiteral(R"(^… earlier lines dropped \((\d+) lines, (\d+\.\d) MB\)\n)"));
        const QRegularExpressionMatch note = noteForm.match(shown);
        ASSERT_TRUE(note.hasMatch()) << shown.left(200).toStdString();
        const int kept = int(shown.count(u'\n')) - 1;
        EXPECT_EQ(note.captured(1).toInt() + kept, kFlood + 1);
        EXPECT_GT(note.captured(2).toDouble(), 2.0);
        EXPECT_TRUE(
            shown.endsWith(QStringLiteral("nothing to report yet\nbglcomp: compile.xml(3): warning W1: "
                                          "last object\n")))
            << shown.right(200).toStdString();
        EXPECT_EQ(linked, 3);
        EXPECT_TRUE(statusAfterClick.endsWith(QStringLiteral("compile.xml line 3: <LibraryObject "
                                                             "name=\"0123456789abcdef0123456789abcdef\"/>")))
            << statusAfterClick.toStdString();
        EXPECT_TRUE(window->status().panel(1)->text().endsWith(target + QLatin1String(c.status)));
        EXPECT_EQ(test::readFile(target) == "old", std::string_view(c.status) == " not created");
        EXPECT_EQ(jobFiles(), QStringList());
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

// The same links from the keyboard: Tab from Close lands on the first link,
// Tab goes on to the next and past the last back to Close, Shift+Tab comes
// back to the last; Enter follows the selected link, or the link on the line
// the arrows moved the caret to. Each follows as a click does.
TEST_F(CompileWindow, KeysReachAndFollowTheLinesTheCompilerNames)
{
    openTwoObjects();
    test::writeExecutable(inApp(QStringLiteral("bglcomp")),
                          "echo 'starting'\n"
                          "echo \"ERROR C2203: $1(8): unknown library object\"\n"
                          "echo 'placing'\n"
                          "echo 'WARNING at line 4: odd comment'\n"
                          "echo 'done'\n");
    const QString target = tmp.file(QStringLiteral("Out/Two.bgl"));
    LogReader reader(window.get());
    struct Step
    {
        std::vector<int> keys; // Qt::Key values, pressed on the focused widget
        const char* focused;   // object name of the widget with the focus afterwards
        QString selected;      // the log's selected text afterwards
        int current;           // the current object after Enter (-2: no Enter)
    };
    const std::vector<Step> steps = {
        {{Qt::Key_Tab}, "txt_compile_log", QStringLiteral("(8)"), -2},
        {{Qt::Key_Return}, "txt_compile_log", QStringLiteral("(8)"), 1},
        {{Qt::Key_Tab}, "txt_compile_log", QStringLiteral("line 4"), -2},
        {{Qt::Key_Enter}, "txt_compile_log", QStringLiteral("line 4"), 0},
        {{Qt::Key_Tab}, "cmdClose", QStringLiteral("line 4"), -2},
        {{Qt::Key_Backtab}, "txt_compile_log", QStringLiteral("line 4"), -2},
        {{Qt::Key_Backtab}, "txt_compile_log", QStringLiteral("(8)"), -2},
        // From the top, two lines down is the first link's line.
        {{Qt::Key_Home, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, "txt_compile_log", QString(), -2},
        {{Qt::Key_Return}, "txt_compile_log", QString(), 1},
    };
    std::vector<std::string> failures;
    QString lastStatus;
    reader.beforeClose = [&](CompileLogDialog& log) {
        log.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&log));
        auto* text = log.findChild<QPlainTextEdit*>(QStringLiteral("txt_compile_log"));
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            if (step.current >= 0)
                s.selection.setCurrent(1 - step.current); // the other one, so that Enter shows
            for (int key : step.keys) {
                QWidget* target = QApplication::focusWidget();
                if (!target || !log.isVisible()) {
                    failures.push_back("step " + std::to_string(i) + ": the log lost the keyboard");
                    return;
                }
                QTest::keyClick(target, Qt::Key(key),
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            }
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->objectName() != QLatin1String(step.focused))
                failures.push_back("step " + std::to_string(i) + ": focus on " +
                                   (focus ? focus->objectName().toStdString() : "nothing"));
            if (QString(step.focused) == QLatin1String("txt_compile_log") &&
                text->textCursor().selectedText() != step.selected)
                failures.push_back("step " + std::to_string(i) + ": selected " +
                                   text->textCursor().selectedText().toStdString());
            if (step.current != -2 && s.selection.current() != step.current)
                failures.push_back("step " + std::to_string(i) + ": current " +
                                   std::to_string(s.selection.current()));
        }
        lastStatus = window->status().panel(1)->text();
    };
    prompts.file(target);
    compileFromMenu();
    ASSERT_EQ(reader.closedTexts.size(), 1);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_TRUE(lastStatus.endsWith(
        QStringLiteral("compile.xml line 8: <LibraryObject name=\"0123456789abcdef0123456789abcde1\"/>")))
        << lastStatus.toStdString();
}
