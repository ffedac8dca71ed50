// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/appfolder.h"
#include "common/installedappfolder.h"
#include "config/configstore.h"
#include "config/recentfiles.h"

#include "faultinjection.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hx;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// PREFIX/bin beside PREFIX/share/halvoret-xml, laid out as the package installs
// the demo sources, every file read-only as an installed one is.
struct InstalledPrefix
{
    QTemporaryDir dir;
    QString bin() const { return dir.filePath(QStringLiteral("bin")); }
    QString shared() const { return dir.filePath(QStringLiteral("share/halvoret-xml")); }

    InstalledPrefix()
    {
        const QString demo = QStringLiteral(HX_SOURCE_DIR "/demo/");
        QDir().mkpath(bin());
        const std::pair<const char*, const char*> files[] = {
            {"generic.xml", "generic.xml"},
            {"config.xml.in", "config.xml.in"},
            {"demo-scenery.xml.in", "demo/demo-scenery.xml.in"},
            {"demo_hangar.mdl", "demo/demo_hangar.mdl"},
            {"pics/rectangular.bmp", "pics/rectangular.bmp"},
        };
        for (const auto& [source, installed] : files) {
            const QString from = demo + QString::fromLatin1(source);
            const QString to = shared() + QLatin1Char('/') + QString::fromLatin1(installed);
            put(to, readAll(from));
            QFile::setPermissions(to, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
};

} // namespace

TEST(InstalledAppFolder, OnlyAnExecutableWithoutItsOwnLibraryListIsInstalled)
{
    InstalledPrefix prefix;
    EXPECT_EQ(InstalledAppFolder::sharedDataFolder(prefix.bin()), QDir::cleanPath(prefix.shared()));
    // The build folder has generic.xml beside the executable: it stays its own app folder.
    put(prefix.bin() + QStringLiteral("/generic.xml"), "<Objects/>");
    EXPECT_TRUE(InstalledAppFolder::sharedDataFolder(prefix.bin()).isEmpty());
    QTemporaryDir bare;
    EXPECT_TRUE(InstalledAppFolder::sharedDataFolder(bare.path()).isEmpty());
}

TEST(InstalledAppFolder, AFirstStartGetsTheDemoWithItsOwnPathsAndALaterOneKeepsTheUsersFiles)
{
    InstalledPrefix prefix;
    QTemporaryDir home;
    const QString own = home.filePath(QStringLiteral(".local/share/halvoret-xml"));
    QString error;
    ASSERT_TRUE(InstalledAppFolder::seed(prefix.shared(), own, &error)) << error.toStdString();

    const QString sample = QDir::toNativeSeparators(own + QStringLiteral("/demo/demo-scenery.xml"));
    EXPECT_TRUE(readAll(sample).contains(QDir::toNativeSeparators(own + "/demo/demo_hangar.mdl").toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(own + QStringLiteral("/demo/demo-scenery.xml.in")));
    // The user's copies are editable although the installed files are not.
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/generic.xml")).isWritable());
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/pics/rectangular.bmp")).isWritable());

    // The seeded config.xml is one the editor loads: the demo simulator and the demo as recent file.
    AppFolder::set(own);
    ConfigDocument config;
    ASSERT_TRUE(loadConfig(config));
    EXPECT_EQ(config.fsPath(), QDir::toNativeSeparators(prefix.shared() + QStringLiteral("/demo-sim")));
    EXPECT_EQ(config.xmlPath(), sample);
    EXPECT_EQ(RecentFiles(config).entries(), QStringList{sample.toLower()});

    // A later start changes nothing the user has made their own.
    put(own + QStringLiteral("/config.xml"), "<Configuration><FsPath>mine</FsPath></Configuration>");
    put(own + QStringLiteral("/generic.xml"), "<mine/>");
    ASSERT_TRUE(InstalledAppFolder::seed(prefix.shared(), own, &error));
    EXPECT_EQ(readAll(own + QStringLiteral("/config.xml")),
              "<Configuration><FsPath>mine</FsPath></Configuration>");
    EXPECT_EQ(readAll(own + QStringLiteral("/generic.xml")), "<mine/>");
}

TEST(InstalledAppFolder, AFolderThatCannotBeMadeIsReportedByName)
{
    InstalledPrefix prefix;
    QTemporaryDir home;
    const QString blocker = home.filePath(QStringLiteral("file"));
    put(blocker, "not a folder");
    QString error;
    EXPECT_FALSE(
        InstalledAppFolder::seed(prefix.shared(), blocker + QStringLiteral("/halvoret-xml"), &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(blocker))) << error.toStdString();
}

// A first start on a full disk: config.xml, written last to mark a finished
// copy, and the library list are not left empty as if written, so the next
// start copies them again instead of refusing the empty files for good.
TEST(InstalledAppFolder, AFileThatDoesNotFitIsReportedAndNotLeftEmpty)
{
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    InstalledPrefix prefix;
    const QString own = disk.file(QStringLiteral("halvoret-xml"));
    QString error;
    ASSERT_TRUE(InstalledAppFolder::seed(prefix.shared(), own, &error)) << error.toStdString();
    // The library list, copied before it, fares the same.
    for (const char* name : {"config.xml", "generic.xml"}) {
        SCOPED_TRACE(name);
        const QString config = own + QStringLiteral("/config.xml");
        const QString lost = own + QLatin1Char('/') + QString::fromLatin1(name);
        const QByteArray whole = readAll(lost);
        ASSERT_TRUE(QFile::remove(config));
        QFile::remove(lost);
        disk.fill();
        EXPECT_FALSE(InstalledAppFolder::seed(prefix.shared(), own, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(lost)) &&
                    error.contains(QLatin1String("No space left on device")))
            << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(lost));
        disk.unfill();
        ASSERT_TRUE(InstalledAppFolder::seed(prefix.shared(), own, &error)) << error.toStdString();
        EXPECT_EQ(readAll(lost), whole);
    }
}
