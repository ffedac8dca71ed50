// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/compilejob.h"

#include "app/session.h"
#include "common/appfolder.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/statuslog.h"
#include "compile/dosoutputs.h"

#include "exhausteddescriptors.h"
#include "scriptedprompts.h"
#include "standincompilers.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

using namespace hx;

namespace {
// These tests run the compile command through BglCompile::mCompile, with scripted prompts in place
// of the dialogs, small shell scripts in place of the compiler and a log that records the calls it
// gets. A test queues its prompt answers, puts a compiler into the app folder, runs the command
// and then compares the target, the job files, the log and the status line. The log's hooks run in
// the middle of the command, which lets a test look at or change the state between two of its
// steps. The tests outside the fixture call the compiler lookup, the script quoting and the line
// reference search directly.
struct RecordingLog : CompileLog
{
    // One entry for each append call, so that a test can tell the empty entry ending a run from
    // the text before it.
    QStringList events;
    int shown = 0;
    int closed = 0;
    // Runs once the job files are written and before the compiler is started.
    std::function<void()> onShow;
    std::function<void()> onClose;

    void showRunning() override
    {
        ++shown;
        if (onShow)
            onShow();
    }
    void append(const QString& text) override { events << text; }
    // Returns at once unless onClose is set, so a test does not block; onClose stands in for
    // whatever happens until the user closes the log.
    void waitUntilClosed() override
    {
        ++closed;
        if (onClose)
            onClose();
    }
    // Joins without a separator: where the output was cut into chunks does not show, and the empty
    // end entry adds nothing.
    QString text() const { return events.join(QString()); }
};

// A log that also keeps the source the compile wrote, to check its lines.
struct SourceCapture : RecordingLog
{
    CompileSource source;
    // Keeps a copy, because the lines are looked up after the command has returned and its job
    // files are gone.
    void sourceWritten(const CompileSource& s) override { source = s; }
};

// Writes to standard error alone and makes no compile.bgl, so it covers both a missing result and
// error text reaching the log.
const QByteArray kFailingCompiler = "echo 'ERROR C2012: compile.xml(1): parse error' >&2\nexit 1\n";

// A wine prefix of its own for a test; its server is stopped at the end.
class WinePrefix
{
  public:
    // The old values are read in the initializer list, before the body overwrites them.
    explicit WinePrefix(const QString& folder)
        : m_savedPrefix(qgetenv("WINEPREFIX")), m_savedDebug(qgetenv("WINEDEBUG"))
    {
        qputenv("WINEPREFIX", QFile::encodeName(folder));
        // Turns off wine's debug messages, which would otherwise mix with the compiler's output on
        // standard error.
        qputenv("WINEDEBUG", "-all");
    }
    // The server is stopped first, while WINEPREFIX still names the test's folder. With the
    // variables restored earlier, the kill would go to the server of the user's own prefix.
    ~WinePrefix()
    {
        stopServer();
        restore("WINEPREFIX", m_savedPrefix);
        restore("WINEDEBUG", m_savedDebug);
    }
    // Acts on the prefix that WINEPREFIX names at the time of the call. It is static so that the
    // watchdog of the wine test can call it without the object.
    static void stopServer() { QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")}); }

  private:
    static void restore(const char* name, const QByteArray& value)
    {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so isNull keeps the two apart where isEmpty would not.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray m_savedPrefix;
    QByteArray m_savedDebug;
};

// The app folder's name is made to break any script that does not quote it.
struct Compile : ::testing::Test, test::CompileFolders
{
    test::ScriptedPrompts prompts;
    Session s;
    DOSOutputs dos;
    // Must stay below s and dos: members are built in the order they are declared, and this one is
    // given parts of both.
    BglCompile compile{s.document, s.config, dos};
    RecordingLog log;

    Compile() : CompileFolders(QStringLiteral("Halvoret XML's $(touch pwned) `touch pwned2`"))
    {
        s.config.createDefaults(QStringLiteral("C:\\FS9"));
    }
    void openPlacement()
    {
        // One object with an altitude and a 32-digit name: the check before a compile finds no
        // errors in it, so mCompile goes straight to the file dialog and no answer needs to be
        // queued.
        const QString path = tmp.file(QStringLiteral("Scenery/Test.xml"));
        test::writeFile(path,
                        "<?xml version=\"1.0\"?>\n<FSData version=\"9.0\">\n  <SceneryObject lat=\"52.1\" "
                        "lon=\"4.3\" alt=\"0M\"><LibraryObject name=\"0123456789abcdef0123456789abcdef\" "
                        "scale=\"1\"/></SceneryObject>\n</FSData>\n");
        // A failed ASSERT leaves this helper but not the test that called it, which would carry on
        // without a document.
        ASSERT_TRUE(s.store.loadXML(path));
    }
    void installCompiler(const QByteArray& body)
    {
        // Replaces a script installed earlier in the same test. The app folder is searched before
        // PATH, so this one is the compiler that runs.
        test::writeExecutable(inApp(QStringLiteral("bglcomp")), body);
    }
    // Leaves out compile.bgl, which can outlive the other two when the result could not be moved;
    // tests that care about it look for it themselves.
    bool jobFilesLeft() const
    {
        return QFile::exists(inApp(QStringLiteral("compile.xml"))) ||
               QFile::exists(inApp(QStringLiteral("compile.sh")));
    }
    // The configuration must hold at least one BGLPath element, since back() on an empty list is
    // undefined.
    pugi::xml_node bglPath() const { return s.config.elements("BGLPath").back(); }
};
} // namespace

TEST_F(Compile, ProposesTheStoredPathLoweredAndStoresTheChoiceAsGiven)
{
    s.config.setXmlPath(QStringLiteral("C:\\Scenery\\Test.xml"));
    s.store.registerBglPath(s.config.xmlPath());
    s.document.createEmpty();

    // An empty file name is the cancelled dialog, and it makes mCompile return false.
    prompts.file(QString());
    EXPECT_FALSE(compile.mCompile(log));
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].kind, FileDialogKind::Save);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Generate BGL file"));
    EXPECT_EQ(prompts.fileRequests[0].filter, QStringLiteral("BGL file (*.bgl)|*.bgl|"));
    // C:\Scenery\Test.xml was registered above; the proposal has the extension bgl and is in lower
    // case throughout.
    EXPECT_EQ(prompts.fileRequests[0].initialName, QStringLiteral("c:\\scenery\\test.bgl"));
    EXPECT_EQ(log.shown, 0);
    EXPECT_EQ(QDir(app).entryList(QDir::Files), QStringList()); // cancelled: nothing written

    prompts.file(QStringLiteral("D:\\Out\\A.bgl"));
    // True means that the command ran to its end, not that a file was made: with no compiler the
    // status line still says "not created".
    EXPECT_TRUE(compile.mCompile(log));
    // Lowering applies to the proposal alone; the chosen name is stored with its capitals.
    EXPECT_EQ(nodeText(bglPath()), QStringLiteral("D:\\Out\\A.bgl"));
    // No compiler here, so nothing reached the target.
    EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral("] D:\\Out\\A.bgl not created")));

    // The last matching element counts, whatever the case of its file name.
    pugi::xml_node later = s.config.append("BGLPath", QStringLiteral("E:\\Later\\B.BGL"));
    later.append_attribute("fileName") = "c:\\SCENERY\\test.XML";
    // Two cancelled dialogs, one for each of the next two runs. The first run still sees the
    // element for E:, the second runs after its removal.
    prompts.file(QString()).file(QString());
    compile.mCompile(log);
    later.parent().remove_child(later);
    compile.mCompile(log);
    // The requests add up over the whole test: 0 and 1 are the first two runs, 2 is the run with
    // the later element, and 3 falls back to the choice stored for D:.
    ASSERT_EQ(prompts.fileRequests.size(), 4u);
    EXPECT_EQ(prompts.fileRequests[2].initialName, QStringLiteral("e:\\later\\b.bgl"));
    EXPECT_EQ(prompts.fileRequests[3].initialName, QStringLiteral("d:\\out\\a.bgl"));
}

TEST_F(Compile, ChoiceIsKeptWhenTheConfigurationLostTheElement)
{
    // Sets the path without registering it, so the configuration has no BGLPath element for this
    // file.
    s.config.setXmlPath(tmp.file(QStringLiteral("Hand.xml")));
    s.document.createEmpty();
    const QString target = tmp.file(QStringLiteral("Hand.bgl"));
    prompts.file(target);
    EXPECT_TRUE(compile.mCompile(log));
    EXPECT_EQ(prompts.fileRequests[0].initialName, QString());
    // The run added the missing element itself, with the XML path in fileName and the chosen
    // target as its text.
    ASSERT_EQ(s.config.elements("BGLPath").size(), 1u);
    EXPECT_EQ(toQString(bglPath().attribute("fileName").value()), s.config.xmlPath());
    EXPECT_EQ(nodeText(bglPath()), target);
}

TEST_F(Compile, NothingHappensWithoutAnOpenFile)
{
    // Returns before the file dialog, which is why no answer is queued.
    EXPECT_FALSE(compile.mCompile(log));
    EXPECT_TRUE(prompts.fileRequests.empty());
}

TEST_F(Compile, WorkingCompilerReplacesTheTargetOnceTheLogIsClosed)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    const QString target = tmp.file(QStringLiteral("Out/Test.bgl"));
    // The old content shows, at each later point, whether the target has been replaced yet.
    test::writeFile(target, "old");
    // Starts as false so that the test also fails if the hook never runs.
    bool jobSeenAtClose = false;
    // Runs while mCompile waits for the log to be closed. At that point the compiler is done, but
    // the result is not yet moved and the job files are not yet removed.
    log.onClose = [&] {
        jobSeenAtClose = QFile::exists(inApp(QStringLiteral("compile.sh")));
        EXPECT_EQ(test::readFile(target), QByteArray("old"));
        EXPECT_EQ(test::readFile(inApp(QStringLiteral("compile.xml"))), s.document.formatted());
    };
    prompts.file(target);
    ASSERT_TRUE(compile.mCompile(log));

    EXPECT_TRUE(jobSeenAtClose);
    EXPECT_EQ(test::readFile(target), "BGL\n" + s.document.formatted());
    EXPECT_FALSE(jobFilesLeft());
    EXPECT_FALSE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));
    EXPECT_EQ(log.text(), test::workingCompilerLog());
    ASSERT_GE(log.events.size(), 4);
    // The empty entry is the mark that the output has ended.
    EXPECT_TRUE(log.events.last().isEmpty());
    EXPECT_EQ(log.shown, 1);
    EXPECT_EQ(log.closed, 1);
    EXPECT_TRUE(
        StatusLog::instance().current().endsWith(QStringLiteral("] ") + target + QStringLiteral(" created")));
    EXPECT_TRUE(prompts.messages.empty());
    // Nothing in the folder's name ran as a command.
    const QStringList stray{QStringLiteral("pwned"), QStringLiteral("pwned2")};
    // touch with a bare name creates the file in the shell's current folder, which could be the
    // app folder or the folder the tests run in, so both are searched.
    EXPECT_TRUE(QDir(app).entryList(stray).isEmpty());
    EXPECT_TRUE(QDir().entryList(stray).isEmpty());
}

TEST_F(Compile, WithoutAResultTheTargetStaysAndTheStatusSaysSo)
{
    const struct Case
    {
        const char* name;
        QByteArray compiler; // empty: none installed
        // A function and not a plain text, because one of the messages contains the app folder,
        // which is known only while the test runs.
        std::function<QString(const QString&)> log;
    } cases[] = {
        {"failing compiler", kFailingCompiler,
         [](const QString&) { return QStringLiteral("ERROR C2012: compile.xml(1): parse error\n"); }},
        {"no compiler", QByteArray(),
         [](const QString& app) {
             // Holds as long as the machine running the tests has no bglcomp on its own PATH.
             return QStringLiteral("bglcomp was not found: neither in %1 nor on the search path (PATH)\n")
                 .arg(app);
         }},
    };
    openPlacement();
    const QString target = tmp.file(QStringLiteral("Out/Test.bgl"));
    for (const Case& c : cases) {
        // Takes away the script of the round before, which the case without a compiler would
        // otherwise find.
        QFile::remove(inApp(QStringLiteral("bglcomp")));
        if (!c.compiler.isEmpty())
            installCompiler(c.compiler);
        test::writeFile(target, "old");
        // The log is shared by the rounds and its text is compared as a whole.
        log.events.clear();
        prompts.file(target);
        ASSERT_TRUE(compile.mCompile(log)) << c.name;
        EXPECT_EQ(test::readFile(target), QByteArray("old")) << c.name;
        EXPECT_EQ(log.text(), c.log(app)) << c.name;
        EXPECT_FALSE(jobFilesLeft()) << c.name;
        EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral("] ") + target +
                                                             QStringLiteral(" not created")))
            << c.name;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Compile, ResultLeftByAnEarlierRunIsNotTakenForThisOne)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    prompts.file(tmp.file(QStringLiteral("No Such Folder/Test.bgl")));
    EXPECT_THROW(compile.mCompile(log), HxError); // the move fails: compile.bgl stays behind
    // The rest of the test means something only if a stale result is really lying there.
    ASSERT_TRUE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));

    // This compiler writes no result. If the old compile.bgl were not deleted before the run, it
    // would pass for the new one and overwrite the target.
    installCompiler(kFailingCompiler);
    const QString target = tmp.file(QStringLiteral("Out/Test.bgl"));
    test::writeFile(target, "old");
    prompts.file(target);
    ASSERT_TRUE(compile.mCompile(log));
    EXPECT_EQ(test::readFile(target), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));
    EXPECT_FALSE(jobFilesLeft());
}

TEST_F(Compile, JobFileChosenAsTheTargetKeepsTheResult)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    // These are the names the command uses for its own files. For compile.bgl the result already
    // is the target; for the other two the clean-up must spare the file that has just become the
    // target.
    for (const char* name : {"compile.bgl", "compile.xml", "compile.sh"}) {
        const QString target = inApp(QLatin1String(name));
        prompts.file(target);
        ASSERT_TRUE(compile.mCompile(log)) << name;
        EXPECT_EQ(test::readFile(target), "BGL\n" + s.document.formatted()) << name;
        // Listing by pattern also catches a job file left beside the target.
        const QStringList left = QDir(app).entryList({QStringLiteral("compile.*")}, QDir::Files);
        EXPECT_EQ(left, QStringList{QLatin1String(name)}) << name;
        // Clears the way for the next round, whose listing may hold nothing but its own target.
        QFile::remove(target);
    }
    // Without a result no job file stays, target or not.
    installCompiler(kFailingCompiler);
    // With a failing compiler, compile.xml holds the job's input and no result, so it is removed
    // although it was chosen as the target.
    prompts.file(inApp(QStringLiteral("compile.xml")));
    ASSERT_TRUE(compile.mCompile(log));
    EXPECT_FALSE(jobFilesLeft());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(Compile, RunnerRefusalStillShowsTheLogAndFinishesTheCommand)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    const QString target = tmp.file(QStringLiteral("Out/Test.bgl"));
    test::writeFile(target, "old");
    // The pipe is the runner's first need once the job files are written.
    std::unique_ptr<test::ExhaustedDescriptors> exhausted;
    // Taking the descriptors any earlier would already stop the job files from being written.
    log.onShow = [&] { exhausted = std::make_unique<test::ExhaustedDescriptors>(); };
    // Gives the descriptors back before the command cleans up and before the checks below open
    // files.
    log.onClose = [&] { exhausted.reset(); };
    prompts.file(target);
    ASSERT_TRUE(compile.mCompile(log));
    // EMFILE is the system's error for a process that has no file descriptors left.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("CreatePipe failed. Error: %1").arg(EMFILE)});
    EXPECT_EQ(log.closed, 1);
    // A refused run sends no output at all, not even the empty entry that ends a normal run.
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(test::readFile(target), QByteArray("old"));
    EXPECT_FALSE(jobFilesLeft());
    EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral("] ") + target +
                                                         QStringLiteral(" not created")));
}

TEST_F(Compile, LowerCasedTargetFindsFoldersAndFilesWrittenWithCapitals)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    const QString folder = tmp.file(QStringLiteral("Out Folder/Sub"));
    test::writeFile(folder + QStringLiteral("/Old.bgl"), "old");

    // Lowers the whole path, yet the existing Old.bgl must be the file that is replaced, with its
    // name unchanged.
    prompts.file(tmp.file(QStringLiteral("Out Folder/Sub/Old.bgl")).toLower());
    ASSERT_TRUE(compile.mCompile(log));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/Old.bgl")), "BGL\n" + s.document.formatted());

    // No such file exists yet: the folder is found under its real name, while the new file takes
    // the name as given, fresh.bgl.
    prompts.file(tmp.file(QStringLiteral("Out Folder/Sub/Fresh.bgl")).toLower());
    ASSERT_TRUE(compile.mCompile(log));
    QStringList files = QDir(folder).entryList(QDir::Files);
    // The sort goes by character code, which puts the capital O of Old.bgl before the small f of
    // fresh.bgl.
    files.sort();
    EXPECT_EQ(files, (QStringList{"Old.bgl", "fresh.bgl"}));
    // The filter respects case, so it skips the real "Out Folder" and would find a second folder
    // created in lower case.
    EXPECT_EQ(
        QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral("out folder")),
        QStringList());
}

TEST_F(Compile, FailedMoveStopsTheCommandAndKeepsTheResult)
{
    openPlacement();
    installCompiler(test::workingCompiler());
    // The target's folder is not created by the command, so the move has nowhere to go.
    prompts.file(tmp.file(QStringLiteral("No Such Folder/Test.bgl")));
    EXPECT_THROW(compile.mCompile(log), HxError);
    EXPECT_TRUE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));
    // The exception leaves the command before its clean-up, so the job files stay along with the
    // result.
    EXPECT_TRUE(jobFilesLeft());
}

TEST_F(Compile, WindowsCompilerRunsThroughWine)
{
    const QString standin = QStringLiteral(HX_STANDIN_BGLCOMP_EXE);
    if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() || !QFile::exists(standin)) {
        // On CI a missing wine is a failure, since a skipped test would go unnoticed there;
        // elsewhere the test is skipped.
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "wine and the cross-compiled stand-in compiler are part of the CI image";
        GTEST_SKIP() << "wine or the cross-compiled stand-in compiler is missing";
    }
    // A local object, so the server is stopped and the variables are restored even when an ASSERT
    // ends the test early, and while the temporary folder still exists.
    WinePrefix prefix(tmp.file(QStringLiteral("wine prefix")));
    // Installs nothing but the Windows program; a native bglcomp on PATH would be preferred to it.
    ASSERT_TRUE(QFile::copy(standin, inApp(QStringLiteral("bglcomp.exe"))));
    openPlacement();
    const QString target = tmp.file(QStringLiteral("Out/Test.bgl"));
    test::writeFile(target, "old");
    // A first start in a new prefix takes a while; a hung one is ended here.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Can fire during the compile because the runner keeps the event loop going while a command
    // runs. Stopping the server ends the wine processes, which lets mCompile return.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "wine did not finish within three minutes";
        WinePrefix::stopServer();
    });
    watchdog.start(180000);
    prompts.file(target);
    ASSERT_TRUE(compile.mCompile(log));

    EXPECT_EQ(test::readFile(target), "BGL\n" + s.document.formatted());
    QString consoleLog = test::workingCompilerLog();
    // The console output of the Windows program ends its lines with a carriage return and a line
    // feed.
    consoleLog.replace(u'\n', QStringLiteral("\r\n"));
    // Looks for the text inside the log instead of comparing all of it, so extra lines from wine's
    // first start do no harm.
    EXPECT_TRUE(log.text().contains(consoleLog)) << log.text().toStdString();
    EXPECT_TRUE(log.events.last().isEmpty());
    EXPECT_FALSE(jobFilesLeft());
    EXPECT_FALSE(QFile::exists(inApp(QStringLiteral("compile.bgl"))));
}

TEST(CompilerLookup, NativeFirstThenTheWindowsProgramThroughWine)
{
    test::TempAppFolder tmp;
    const QString app = tmp.file(QStringLiteral("app"));
    const QString bin = tmp.file(QStringLiteral("bin"));
    // Kept apart from bin so that a case can have wine on its search path or leave it out.
    const QString wineBin = tmp.file(QStringLiteral("wine bin"));
    QDir().mkpath(app);
    QDir().mkpath(bin);
    test::writeExecutable(wineBin + QStringLiteral("/wine"), "exit 0\n");
    struct Case
    {
        const char* name;
        QStringList files; // relative to tmp; "+x" marks executables
        QString searchPath;
        CompilerLookup::Kind kind;
        // Relative to tmp, and empty if nothing was found. A Windows program without wine counts
        // as Missing but is still named, so that case expects a path.
        QString program;
    } cases[] = {
        {"app folder first",
         {"app/bglcomp+x", "bin/bglcomp+x"},
         bin,
         CompilerLookup::Kind::Native,
         "app/bglcomp"},
        {"then the search path", {"bin/bglcomp+x"}, bin, CompilerLookup::Kind::Native, "bin/bglcomp"},
        {"a file that cannot run is passed over",
         {"app/bglcomp", "app/BglComp.EXE"},
         wineBin,
         CompilerLookup::Kind::ThroughWine,
         "app/BglComp.EXE"},
        {"native beats the Windows program",
         {"app/bglcomp.exe", "bin/bglcomp+x"},
         bin + u':' + wineBin,
         CompilerLookup::Kind::Native,
         "bin/bglcomp"},
        {"Windows program on the path",
         {"bin/bglcomp.exe"},
         bin + u':' + wineBin,
         CompilerLookup::Kind::ThroughWine,
         "bin/bglcomp.exe"},
        {"Windows program without wine",
         {"app/bglcomp.exe"},
         bin,
         CompilerLookup::Kind::Missing,
         "app/bglcomp.exe"},
        {"nothing", {}, bin + u':' + wineBin, CompilerLookup::Kind::Missing, ""},
    };
    for (const Case& c : cases) {
        // Empties both folders, or a compiler from the case before would be found again. The
        // folder with wine is left alone.
        for (const QString& dir : {app, bin})
            for (const QString& f : QDir(dir).entryList(QDir::Files))
                QFile::remove(dir + u'/' + f);
        // Taken by value because the mark is cut off the name below.
        for (QString f : c.files) {
            // Has to be read before the next line removes the mark.
            const bool executable = f.endsWith(QStringLiteral("+x"));
            f.remove(QStringLiteral("+x"));
            if (executable)
                test::writeExecutable(tmp.file(f), "exit 0\n");
            else
                test::writeFile(tmp.file(f), "MZ");
        }
        const CompilerLookup found = findCompiler(app, c.searchPath);
        EXPECT_EQ(found.kind, c.kind) << c.name;
        EXPECT_EQ(found.program, c.program.isEmpty() ? QString() : tmp.file(c.program)) << c.name;
        // The path of wine matters for this kind alone, so the other cases leave it unchecked.
        if (c.kind == CompilerLookup::Kind::ThroughWine) {
            EXPECT_EQ(found.wine, wineBin + QStringLiteral("/wine")) << c.name;
        }
    }
}

TEST(JobScript, BatchFileHasTheFiveLinesWithTheFolderQuoted)
{
    // The drive gets a line of its own because cd in a batch file does not change the drive. The
    // quotes keep the blanks of the folder in one argument, and each line ends with CR LF.
    EXPECT_EQ(compileBatch(QStringLiteral("D:\\Program Files\\Halvoret XML")),
              QByteArray("@echo off\r\nD:\r\ncd \"D:\\Program Files\\Halvoret XML\"\r\n@echo on\r\nbglcomp "
                         "compile.xml\r\n"));
}

TEST(JobScript, QuotedTextReachesTheShellUnchanged)
{
    // Covers what a shell treats specially: blanks, quotes, substitutions, variables, wildcards, a
    // line break and the empty text.
    const QString texts[] = {QStringLiteral("plain"),
                             QStringLiteral("with blanks  and\ttab"),
                             QStringLiteral("it's"),
                             QStringLiteral("''"),
                             QStringLiteral("$(echo no) `echo no` $HOME"),
                             QStringLiteral("a\\b \"c\" ;|&<>*?"),
                             QStringLiteral("line\nbreak"),
                             QString()};
    for (const QString& text : texts) {
        QProcess shell;
        // QProcess hands the arguments over as they are, so the only parsing is done by the shell
        // under test. printf %s adds no line break, which allows an exact comparison.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf %s ") + shellQuote(text)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), text);
    }
}

TEST_F(Compile, ErrorsAskFirstAndOnlyYesCompiles)
{
    const QString path = tmp.file(QStringLiteral("Scenery/Bad.xml"));
    // Two errors (a short GUID, no altitude) and a warning (placed twice).
    test::writeFile(path, "<FSData><SceneryObject lat=\"1\" lon=\"2\"><LibraryObject name=\"0123\"/>"
                          "</SceneryObject><SceneryObject lat=\"1\" lon=\"2\"><LibraryObject name=\"0123\"/>"
                          "</SceneryObject></FSData>");
    ASSERT_TRUE(s.store.loadXML(path));
    installCompiler(test::workingCompiler());
    const QString target = tmp.file(QStringLiteral("Out/Bad.bgl"));
    test::writeFile(target, "old");

    prompts.answer(Answer::No);
    EXPECT_FALSE(compile.mCompile(log));
    ASSERT_EQ(prompts.messages.size(), 1u);
    const Message& asked = prompts.messages[0];
    // Two errors for each of the two objects make 4; the warning about the double placement is not
    // counted.
    EXPECT_EQ(asked.text, QStringLiteral("The file has 4 errors. Compile anyway?"));
    EXPECT_EQ(asked.buttons, Buttons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, Answer::No);
    // The question comes before the file dialog, so after No there is no request for a target.
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_FALSE(jobFilesLeft());
    EXPECT_EQ(log.shown, 0);

    // Queued in the order the command asks: first the question, then the target.
    prompts.answer(Answer::Yes).file(target);
    EXPECT_TRUE(compile.mCompile(log));
    // One question per run: the earlier answer is not remembered.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(test::readFile(target), "BGL\n" + s.document.formatted());
}

TEST_F(Compile, WarningsAloneDoNotAsk)
{
    openPlacement();
    s.document.root().append_copy(s.document.object(0)); // the same object twice: a warning
    // The copy was added to the tree directly, so the document has to be told that its structure
    // changed.
    s.document.structureChanged();
    prompts.file(QString());
    // False because the dialog was cancelled; the one request below shows that the command got
    // that far.
    EXPECT_FALSE(compile.mCompile(log));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
}

// The compiler reads the saved form, so a line it names is a line of one
// object, and the text of that line is at hand after the job files are gone.
TEST_F(Compile, CompilerLineReferencesLeadToTheirObject)
{
    const QString path = tmp.file(QStringLiteral("Scenery/Three.xml"));
    // The file is written as one long line, so the line numbers further down can only come from
    // the formatted text given to the compiler.
    QByteArray xml = "<FSData version=\"9.0\">";
    // Comment, latitude and name all carry the number of the object, so a mix-up between two
    // objects shows in the text.
    for (int i = 0; i < 3; ++i)
        xml += "<!--Object " + QByteArray::number(i + 1) + "--><SceneryObject lat=\"52." +
               QByteArray::number(i) +
               "\" lon=\"4\" alt=\"0M\"><LibraryObject name=\"0123456789abcdef0123456789abcde" +
               QByteArray::number(i) + "\"/></SceneryObject>";
    test::writeFile(path, xml + "</FSData>");
    ASSERT_TRUE(s.store.loadXML(path));
    // The third object's LibraryObject is line 12: root, then four lines per object.
    installCompiler("echo \"$1(12): error C2203: unknown library object\"\n"
                    "echo 'warning: line 7 has a typo' >&2\n"
                    "grep -n '' \"$1\" | sed -n '3p'\n");
    // Used in place of the fixture's log, which does not keep the source.
    SourceCapture capturing;
    // Refers to the member that is filled during the run, so it can be taken before mCompile is
    // called.
    const CompileSource& source = capturing.source;
    test::writeFile(tmp.file(QStringLiteral("Out/Three.bgl")), "old");
    prompts.file(tmp.file(QStringLiteral("Out/Three.bgl")));
    ASSERT_TRUE(compile.mCompile(capturing));
    EXPECT_FALSE(jobFilesLeft());

    const QStringList lines = capturing.text().split(u'\n', Qt::SkipEmptyParts);
    // One line each from the echo to standard output, the echo to standard error and the grep.
    ASSERT_EQ(lines.size(), 3) << capturing.text().toStdString();
    const std::optional<LineReference> first = findLineReference(lines[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->line, 12);
    // Lines count from 1 and objects from 0, so the third object is number 2.
    EXPECT_EQ(source.objectAt(first->line), 2);
    EXPECT_EQ(source.lineText(12),
              QStringLiteral("<LibraryObject name=\"0123456789abcdef0123456789abcde2\"/>"));
    const std::optional<LineReference> second = findLineReference(lines[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(source.objectAt(second->line), 1);
    // The compiler saw the same third line as the editor keeps.
    EXPECT_EQ(QString(lines[2]).remove(u'\r'), QStringLiteral("3:") + source.lineText(3));
    EXPECT_EQ(source.objectAt(3), 0);
    EXPECT_EQ(source.objectAt(1), -1); // the root's own line belongs to no object
}

// A file in another encoding reaches the compiler in that encoding, and the
// lines the log's links show are the compiler's lines as text.
TEST_F(Compile, TheCompilerReadsTheFilesEncodingAndTheLinksItsLinesAsText)
{
    const struct
    {
        const char* what;
        QByteArray declaration; // the rest of the file is in this encoding
        const char* codec;      // for QStringDecoder
        // The byte 80 hex is the euro sign in windows-1252 and a control character in ISO-8859-1,
        // so taking one encoding for the other fails the test.
        QByteArray letters;     // in the comment of the first object, in that encoding
        const char* text;       // the same as text
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "ISO-8859-1", "caf\xE9 \xB1",
         "café ±"},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "windows-1252", "caf\xE9 \x80",
         "café €"},
        {"UTF-8 behind its mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "UTF-8", "caf\xC3\xA9 \xE2\x82\xAC",
         "café €"},
    };
    // Copies the input byte for byte into compile.bgl, which makes the target a record of exactly
    // what the compiler was given.
    installCompiler("cat \"$1\" > \"${1%.xml}.bgl\"\n");
    // The command does not create the target's folder.
    QDir().mkpath(tmp.file(QStringLiteral("Out")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tmp.file(QStringLiteral("Scenery/Encoded.xml"));
        test::writeFile(path, c.declaration + "\n<FSData version=\"9.0\">\n<!--Object " + c.letters +
                                  "-->\n<SceneryObject lat=\"52.1\" lon=\"4.3\" alt=\"0M\"><LibraryObject "
                                  "name=\"0123456789abcdef0123456789abcdef\" scale=\"1\"/></SceneryObject>\n"
                                  "</FSData>\n");
        ASSERT_TRUE(s.store.loadXML(path));
        SourceCapture capturing;
        const CompileSource& source = capturing.source;
        const QString target = tmp.file(QStringLiteral("Out/Encoded.bgl"));
        prompts.file(target);
        ASSERT_TRUE(compile.mCompile(capturing)) << capturing.text().toStdString();
        const QByteArray read = test::readFile(target);
        // Compared as raw bytes before any decoding, so letters converted to another encoding
        // would not pass.
        EXPECT_TRUE(read.contains(c.letters)) << read.constData();
        QStringDecoder decode(c.codec);
        const QStringList lines = QString(decode(read)).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
        // The file ends with a line break, so the split gives one more piece, an empty one, after
        // the last line.
        ASSERT_EQ(lines.size(), source.lineCount() + 1) << read.constData();
        for (int line = 1; line <= source.lineCount(); ++line)
            EXPECT_EQ(source.lineText(line), lines[line - 1]) << line;
        EXPECT_EQ(source.lineText(3), QStringLiteral("<!--Object %1-->").arg(QString::fromUtf8(c.text)));
    }
}

TEST(LineReferences, FormsCompilersPrint)
{
    const struct
    {
        const char* output;
        int line; // 0: no reference
        // The exact stretch of the output that becomes the link, brackets and colons included.
        const char* link;
    } cases[] = {
        {"ERROR C2012: compile.xml(14): parse error", 14, "(14)"},
        {"compile.xml(9, 17) : error: bad attribute", 9, "(9, 17)"},
        {"Parse error at line 31, position 4", 31, "line 31"},
        {"ERROR: Line: 8 Pos: 3 Invalid value", 8, "Line: 8"},
        {"compile.xml:120:5: unknown element", 120, ":120:"},
        {"[12:30:05] compile.xml(5): error: bad value", 5, "(5)"},
        {"12:30:05:250 compile.xml:7: unknown element", 7, ":7:"},
        {"finished at 12:30:05", 0, ""},
        {"bglcomp: placing object 3 of the file", 0, ""},
        {"ERROR C2012 in section 5", 0, ""},
        {"see line (none)", 0, ""},
        {"compile.xml(0): nothing", 0, ""},
    };
    for (const auto& c : cases) {
        const QString output = QLatin1String(c.output);
        const std::optional<LineReference> ref = findLineReference(output);
        if (c.line == 0) {
            EXPECT_FALSE(ref) << c.output;
            continue;
        }
        // Ends the whole test and not just this case, because the lines below dereference ref.
        ASSERT_TRUE(ref) << c.output;
        EXPECT_EQ(ref->line, c.line) << c.output;
        EXPECT_EQ(output.mid(ref->position, ref->length), QLatin1String(c.link)) << c.output;
    }
}
