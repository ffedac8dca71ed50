// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "app/widgets/mainstatusbar.h"
#include "app/widgets/mainwindow.h"
#include "common/appfolder.h"
#include "common/filedialogs.h"
#include "compile/widgets/compilecommand.h"
#include "compile/widgets/compilelogdialog.h"

#include "../standincompilers.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
