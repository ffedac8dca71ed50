// SPDX-License-Identifier: GPL-3.0-or-later
// Saves and snapshots under injected faults: the user's file holds either its
// old or its new complete content, and a failure is reported as a failure.
#include "app/lastresort.h"
#include "app/session.h"
#include "common/appfolder.h"
#include "common/errors.h"
#include "common/xmlservices.h"
#include "compile/compilejob.h"
#include "compile/dosoutputs.h"
#include "config/configdocument.h"
#include "config/configstore.h"
#include "document/placementdocument.h"
#include "geo/shapefileexchange.h"

#include "faultinjection.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace hx;

namespace {
const QByteArray kOld = "<FSData version=\"9.0\">\r\n<old/>\r\n</FSData>\r\n";

QByteArray placementFile(int objects, const char* mark)
{
    QByteArray x = "<FSData version=\"9.0\">";
    for (int i = 0; i < objects; ++i)
        x += "<!--Object " + QByteArray::number(i + 1) + "--><SceneryObject lat=\"52." +
             QByteArray::number(i) +
             "\" lon=\"4.5\" alt=\"0\" altitudeIsAgl=\"TRUE\" heading=\"0\"><LibraryObject name=\"" + mark +
             "\" scale=\"1\"/></SceneryObject>";
    return x + "</FSData>";
}

// The message a failed write must carry: the file and the system's reason.
void expectNamedFailure(const std::function<void()>& save, const QString& path, const char* reason)
{
    try {
        save();
        ADD_FAILURE() << "the save of " << path.toStdString() << " reported success";
    } catch (const HxError& e) {
        EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1String(reason))) << e.description().toStdString();
    }
}

struct FullDisk : ::testing::Test
{
    test::SmallDisk disk{512};
    test::ScriptedPrompts prompts;
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << disk.whyNot().toStdString();
    }
};

// An app folder on the small disk, holding an open placement file.
struct FullDiskSession : FullDisk
{
    std::unique_ptr<Session> s;
    QString file;
    void SetUp() override
    {
        FullDisk::SetUp();
        if (IsSkipped())
            return;
        AppFolder::set(disk.path());
        s = std::make_unique<Session>();
        s->config.createDefaults(QStringLiteral("C:\\FS9"));
        file = QDir::toNativeSeparators(disk.file(QStringLiteral("scenery.xml")));
        test::writeFile(file, kOld);
        ASSERT_TRUE(s->store.loadXML(file));
        s->undo.prepareSnapshots(); // as start-up does, before the disk fills
    }
};
} // namespace

TEST_F(FullDisk, APlacementFileThatDoesNotFitIsReportedAndTheOldOneStays)
{
    // A few objects fit in the write buffer: their failure showed only at commit.
    for (const int objects : {1, 60, 3000}) {
        const QString path = disk.file(QStringLiteral("a.xml"));
        test::writeFile(path, kOld);
        disk.fill();
        pugi::xml_document doc;
        ASSERT_TRUE(loadXmlBuffer(doc, placementFile(objects, "new")).ok);
        expectNamedFailure([&] { saveXmlDocument(doc, path); }, path, "No space left on device");
        EXPECT_EQ(test::readFile(path), kOld) << objects << " objects";
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")})
            << "a temporary file stays behind";
        disk.unfill();
    }
}

// An export over an earlier one onto a full disk: the earlier files stay
// whole, and the failure names the file and the reason.
TEST_F(FullDisk, AShapefileExportThatDoesNotFitKeepsTheEarlierExport)
{
    const QStringList parts = {QStringLiteral("shp"), QStringLiteral("shx"), QStringLiteral("dbf"),
                               QStringLiteral("prj")};
    const auto part = [&](const QString& ext) { return disk.file(QStringLiteral("points.") + ext); };
    for (const QString& ext : parts)
        test::writeFile(part(ext), "earlier " + ext.toLatin1());
    PlacementDocument document;
    ASSERT_TRUE(document.loadBuffer(placementFile(200, "new")).ok);
    disk.fill();
    const ShapefileResult r =
        exportSHP(part(QStringLiteral("shp")), document, [](const QString&) { return QString(); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QLatin1String("No space left on device"))) << r.failure.toStdString();
    for (const QString& ext : parts)
        EXPECT_EQ(test::readFile(part(ext)), "earlier " + ext.toLatin1()) << ext.toStdString();
}

TEST_F(FullDisk, ConfigXmlAtShutDownKeepsItsLastContent)
{
    test::TempAppFolder app;
    AppFolder::set(disk.path());
    ConfigDocument config;
    config.createDefaults(QStringLiteral("C:\\FS9"));
    saveConfig(config);
    const QByteArray before = test::readFile(configFilePath());
    config.setXmlPath(QString(4000, QLatin1Char('x')));
    disk.fill();
    expectNamedFailure([&] { saveConfig(config); }, configFilePath(), "No space left on device");
    EXPECT_EQ(test::readFile(configFilePath()), before);
    ConfigDocument next;
    EXPECT_TRUE(loadConfig(next));
}

TEST_F(FullDiskSession, AFailedSnapshotRefusesTheEditWithOneMessage)
{
    s->document.root().append_child("Big").text() = QByteArray(8000, 'b').constData();
    disk.fill();
    const QByteArray before = s->document.serialized();
    EXPECT_FALSE(s->undo.saveUndoStep(UndoChangeParameter));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("No space left on device")))
        << prompts.messages[0].text.toStdString();
    EXPECT_EQ(s->undo.count(), 0);
    EXPECT_EQ(s->document.serialized(), before);
    EXPECT_FALSE(QFile::exists(s->undo.snapshotFile(0))) << "a partial snapshot stays behind";
    EXPECT_EQ(test::readFile(file), kOld);
}

TEST_F(FullDiskSession, TheLastResortSaveLeavesTheFileWholeAndSaysItFailed)
{
    test::TempAppFolder app;
    AppFolder::set(disk.path());
    s->document.root().append_child("Big").text() = QByteArray(6000, 'b').constData();
    disk.fill();
    prompts.answer(Answer::Yes).file(QString()); // and no Save As after the failure
    runLastResort(s->store);
    EXPECT_EQ(app.endCount(), 1);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.contains(QStringLiteral("No space left on device")))
        << prompts.messages[1].text.toStdString();
    EXPECT_EQ(test::readFile(file), kOld);
}

// The compile's job files go through the same checked write: on a full disk
// the compile stops with one message naming the file and the reason, before
// any compiler runs, and no half-written job is left behind.
TEST_F(FullDiskSession, AJobFileThatDoesNotFitStopsTheCompileBeforeTheCompilerRuns)
{
    struct CountingLog : CompileLog
    {
        int shown = 0;
        void showRunning() override { ++shown; }
        void append(const QString&) override {}
        void waitUntilClosed() override {}
    } log;
    QTemporaryDir elsewhere;
    const QString ran = elsewhere.filePath(QStringLiteral("compiler-ran"));
    const QString compiler = disk.file(QStringLiteral("bglcomp"));
    test::writeFile(compiler, "#!/bin/sh\ntouch '" + QFile::encodeName(ran) + "'\n");
    QFile::setPermissions(compiler, QFile::permissions(compiler) | QFile::ExeOwner);
    const QString target = elsewhere.filePath(QStringLiteral("scenery.bgl"));
    test::writeFile(target, "old");
    disk.fill();
    DOSOutputs dos;
    BglCompile compile(s->document, s->config, dos);
    EXPECT_FALSE(runReported([&] { compile.compileTo(target, log); }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QString& said = prompts.messages[0].text;
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(disk.file(QStringLiteral("compile.xml")))))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("No space left on device"))) << said.toStdString();
    EXPECT_EQ(log.shown, 0);
    EXPECT_FALSE(QFile::exists(ran)) << "the compiler ran";
    EXPECT_EQ(QDir(disk.path()).entryList({QStringLiteral("compile*")}, QDir::Files), QStringList());
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_EQ(test::readFile(file), kOld);
}

TEST(Permissions, AReadOnlyFolderOrFileEitherTakesTheWholeFileOrRefusesIt)
{
    struct Case
    {
        bool folderReadOnly;
        bool fileReadOnly;
        bool saved;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, true, false}};
    QTemporaryDir dir;
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, placementFile(3, "new")).ok);
    const QByteArray old = kOld + QByteArray(5000, ' '); // longer than the new content
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "folder read-only " << c.folderReadOnly << ", file read-only " << c.fileReadOnly);
        const QString folder =
            dir.filePath(QStringLiteral("f%1%2").arg(c.folderReadOnly).arg(c.fileReadOnly));
        const QString path = QDir(folder).filePath(QStringLiteral("a.xml"));
        test::writeFile(path, old);
        std::optional<QString> said;
        QString why;
        {
            std::optional<test::ReadOnly> lockedFolder, lockedFile;
            if (c.fileReadOnly)
                lockedFile.emplace(path);
            if (c.folderReadOnly)
                lockedFolder.emplace(folder);
            said = test::withoutOverride(
                [&] {
                    try {
                        saveXmlDocument(doc, path);
                        return QStringLiteral("saved");
                    } catch (const HxError& e) {
                        return e.description();
                    }
                },
                why);
        }
        if (!said)
            GTEST_SKIP() << why.toStdString();
        if (c.saved) {
            EXPECT_EQ(*said, QStringLiteral("saved"));
            EXPECT_EQ(test::readFile(path), breakLinesBetweenMarkup(placementFile(3, "new")));
        } else {
            EXPECT_TRUE(said->startsWith(QStringLiteral("Cannot write ") + path)) << said->toStdString();
            EXPECT_EQ(test::readFile(path), old);
        }
    }
}

TEST(SaveTarget, ALinkStaysALinkAndItsFileTakesTheWholeNewContent)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.xml"));
    const QString link = dir.filePath(QStringLiteral("link.xml"));
    test::writeFile(real, kOld);
    ASSERT_TRUE(QFile::link(real, link));
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, placementFile(2, "new")).ok);
    saveXmlDocument(doc, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test::readFile(real), breakLinesBetweenMarkup(placementFile(2, "new")));
}

// A pipe or a device is no file to replace: it takes the content as it is
// written and stays what it was, and one that refuses it says so.
TEST(SaveTarget, APipeOrADeviceTakesTheContentAndStaysWhatItWas)
{
    QTemporaryDir dir;
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, placementFile(2, "new")).ok);
    const QByteArray expected = breakLinesBetweenMarkup(placementFile(2, "new"));
    const QString pipePath = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    // The reader is there first, so the save's open does not wait; the
    // content is far smaller than what the pipe holds.
    const int reader = ::open(QFile::encodeName(pipePath).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    saveXmlDocument(doc, pipePath);
    QByteArray received(int(expected.size()) + 100, '\0');
    const ssize_t got = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    EXPECT_EQ(received.left(int(std::max<ssize_t>(got, 0))), expected);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(pipePath).constData(), &info), 0);
    // A save that replaces a pipe would replace the device below too.
    ASSERT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a file";
    const QString device = QStringLiteral("/dev/full");
    if (!QFileInfo::exists(device))
        GTEST_SKIP() << "no /dev/full here";
    expectNamedFailure([&] { saveXmlDocument(doc, device); }, device, "No space left on device");
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

namespace {
bool isPipe(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}
} // namespace

// A pipe that no program reads is refused at once, where waiting for a
// reader would hold the editor still for good; one whose reader leaves before
// the end (a `head` on the pipe) fails the save with the reason, where the
// signal such a write raises ended the editor on the spot with its work.
TEST(SaveTarget, APipeThatDoesNotTakeTheWholeContentFailsTheSave)
{
    QTemporaryDir dir;
    pugi::xml_document doc;
    // Far more than the pipe holds, so that the save is still writing when
    // the reader is gone.
    ASSERT_TRUE(loadXmlBuffer(doc, placementFile(20000, "new")).ok);
    const QString unread = dir.filePath(QStringLiteral("unread.xml"));
    const QString left = dir.filePath(QStringLiteral("left.xml"));
    for (const QString& pipe : {unread, left})
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    expectNamedFailure([&] { saveXmlDocument(doc, unread); }, unread, std::strerror(ENXIO));
    const int reader = ::open(QFile::encodeName(left).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::thread leaving([reader] {
        pollfd wait{reader, POLLIN, 0};
        char first[16];
        if (::poll(&wait, 1, -1) == 1)
            (void)::read(reader, first, sizeof first);
        ::close(reader);
    });
    expectNamedFailure([&] { saveXmlDocument(doc, left); }, left, std::strerror(EPIPE));
    leaving.join();
    for (const QString& pipe : {unread, left})
        EXPECT_TRUE(isPipe(pipe)) << pipe.toStdString() << " was replaced by a file";
}

// An export whose target files include a pipe that no program reads fails at
// once with the system's reason, naming that file, where waiting for a reader
// held the editor still for good; the pipe stays a pipe.
TEST(SaveTarget, AShapefileExportIntoAPipeThatNoProgramReadsFailsAtOnce)
{
    PlacementDocument document;
    ASSERT_TRUE(document.loadBuffer(placementFile(3, "new")).ok);
    for (const char* ext : {"shp", "shx", "dbf", "prj"}) {
        SCOPED_TRACE(ext);
        QTemporaryDir dir;
        const QString shp = dir.filePath(QStringLiteral("points.shp"));
        const QString pipe = dir.filePath(QStringLiteral("points.") + QLatin1String(ext));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const ShapefileResult r = exportSHP(shp, document, [](const QString&) { return QString(); });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.failure.contains(pipe)) << r.failure.toStdString();
        EXPECT_TRUE(r.failure.contains(QString::fromLocal8Bit(std::strerror(ENXIO))))
            << r.failure.toStdString();
        EXPECT_TRUE(isPipe(pipe)) << "the pipe was replaced by a file";
    }
}

// Root saving another user's file (a script formatting a checkout, sudo)
// leaves it that user's: one taken over by root is a file its owner can no
// longer write, and with its mode kept, not even read.
TEST(SaveTarget, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.xml"));
    test::writeFile(path, kOld);
    const QByteArray name = QFile::encodeName(path);
    const uid_t user = 65534;
    const gid_t group = 65533;
    ASSERT_EQ(::chown(name.constData(), user, group), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(loadXmlBuffer(doc, placementFile(2, "new")).ok);
    saveXmlDocument(doc, path);
    EXPECT_EQ(test::readFile(path), breakLinesBetweenMarkup(placementFile(2, "new")));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(name.constData(), &info), 0);
    EXPECT_EQ(info.st_uid, user);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Snapshot, AnythingLeftAtItsNameIsReplacedNeverFollowed)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    PlacementDocument doc;
    UndoHistory undo{doc};
    ASSERT_TRUE(doc.loadBuffer("<FSData v=\"1\"/>").ok);
    const QString victim = app.file(QStringLiteral("victim.xml"));
    test::writeFile(victim, kOld);
    // A link to a file, a dangling link and a stale snapshot of a crashed run.
    ASSERT_TRUE(QFile::link(victim, undo.snapshotFile(0)));
    ASSERT_TRUE(QFile::link(app.file(QStringLiteral("gone.xml")), undo.snapshotFile(1)));
    test::writeFile(undo.snapshotFile(2), QByteArray(100000, 's'));
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter)) << step;
        EXPECT_FALSE(QFileInfo(undo.snapshotFile(step)).isSymLink()) << step;
        EXPECT_EQ(test::readFile(undo.snapshotFile(step)), doc.snapshot()) << step;
    }
    EXPECT_EQ(test::readFile(victim), kOld);
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("gone.xml"))));
}

TEST(KilledSave, TheFileHoldsTheOldOrTheNewContentNeverAMix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    pugi::xml_document oldDoc, newDoc;
    ASSERT_TRUE(loadXmlBuffer(oldDoc, placementFile(200000, "old")).ok);
    ASSERT_TRUE(loadXmlBuffer(newDoc, placementFile(200000, "new")).ok);
    saveXmlDocument(oldDoc, path);
    const QByteArray oldBytes = test::readFile(path);
    QElapsedTimer timer;
    timer.start();
    saveXmlDocument(newDoc, dir.filePath(QStringLiteral("timing.xml")));
    const qint64 saveMs = std::max<qint64>(timer.elapsed(), 5);
    const QByteArray newBytes = test::readFile(dir.filePath(QStringLiteral("timing.xml")));
    // Killed at points spread over one save, from its start to past its end.
    for (const int percent : {5, 25, 50, 75, 95, 130}) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            (void)::write(started[1], "s", 1);
            saveXmlDocument(newDoc, path);
            saveXmlDocument(oldDoc, path);
            _exit(0);
        }
        ::close(started[1]);
        char c;
        ASSERT_EQ(::read(started[0], &c, 1), 1);
        ::close(started[0]);
        ::usleep(useconds_t(saveMs * 1000 * percent / 100));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray now = test::readFile(path);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "killed at " << percent << "% of a save: " << now.size() << " bytes, neither old nor new";
    }
}
