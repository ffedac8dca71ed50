// SPDX-License-Identifier: GPL-3.0-or-later
// The shapefile commands through the session with no window: where the export
// goes and what it asks, and an import that nobody watches.
#include "app/session.h"
#include "app/shapefilecommands.h"
#include "common/filedialogs.h"
#include "common/statuslog.h"

#include "scriptedprompts.h"
#include "shapefilefixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace hx;

namespace {

// Runs the shapefile export and import on a Session that has no window, with scripted answers in
// place of the dialogs. A test opens a scenery file of one object in a temporary folder, queues
// what the user would answer, calls the command and then looks at the files on disk, the prompts
// that were raised and the status line. The answers have to be queued before the command is
// called, because it asks for them while it runs.
const QByteArray kFile =
    "<FSData version=\"9.0\"><SceneryObject lat=\"52\" lon=\"5\" alt=\"0M\" pitch=\"0\" bank=\"0\" "
    "heading=\"0\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">"
    "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/></SceneryObject></FSData>";

struct ShapefileCommandsTest : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    ShapefileCommands commands{s};

    void SetUp() override
    {
        // FileDialogs is one instance for the whole process, so a folder or name kept from an
        // earlier test could change the name proposed here.
        FileDialogs::instance().forget();
        s.config.createDefaults(QStringLiteral("C:\\FS9"));
    }
    QString open()
    {
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, kFile);
        // EXPECT and not ASSERT, which needs a function that returns void. A failed load is
        // reported, but the calling test goes on.
        EXPECT_TRUE(s.store.loadXML(path));
        return path;
    }
};

} // namespace

TEST_F(ShapefileCommandsTest, ExportProposesTheFilesNameAndAsksBeforeOverwriting)
{
    open();
    const QString taken = app.file(QStringLiteral("taken.shp"));
    const QString fresh = app.file(QStringLiteral("fresh.shp"));
    test::writeFile(taken, "not a shapefile");
    // Answering No leads back to the file dialog, where the second name is given; Yes writes over
    // the file already there.
    const struct
    {
        Answer overwrite;
        QString written; // the shapefile the export wrote
    } cases[] = {{Answer::No, fresh}, {Answer::Yes, taken}};
    for (const auto& c : cases) {
        // Both files are put back to their starting state, or the first round's export would still
        // lie there in the second.
        QFile::remove(fresh);
        test::writeFile(taken, "not a shapefile");
        prompts.fileRequests.clear();
        prompts.messages.clear();
        prompts.file(taken).answer(c.overwrite);
        // After a No the export asks for a file again, so a second name must be waiting.
        if (c.overwrite == Answer::No)
            prompts.file(fresh);
        commands.mExportSHP_Click();
        EXPECT_TRUE(prompts.allUsed());
        EXPECT_EQ(prompts.texts(),
                  QStringList{QStringLiteral("File already exists. Are you sure you want to overwrite it?")});
        ASSERT_FALSE(prompts.fileRequests.empty());
        EXPECT_TRUE(prompts.fileRequests[0].initialName.endsWith(QLatin1String("scenery.shp")))
            << prompts.fileRequests[0].initialName.toStdString();
        // The header of a .shp file alone takes 100 bytes and the placeholder text 15, so a larger
        // file holds at least one record.
        EXPECT_GT(QFileInfo(c.written).size(), 100) << c.written.toStdString();
        // The old text survives exactly when the answer was No.
        EXPECT_EQ(test::readFile(taken) == "not a shapefile", c.overwrite == Answer::No);
        EXPECT_TRUE(StatusLog::instance().current().endsWith(
            QStringLiteral("1 objects exported to %1").arg(QFileInfo(c.written).fileName())))
            << StatusLog::instance().current().toStdString();
    }
}

// The typed path names the file as for Open and Save: "\\" and "/" both
// separate, unless no folder of that name exists and the name itself holds
// the backslash (possible on Linux), which is then the file's name.
TEST_F(ShapefileCommandsTest, ExportWritesTheFileTheTypedPathNames)
{
    open();
    // "sub" exists and "odd" does not, which is what makes the same backslash a separator in the
    // first case and part of the name in the second.
    ASSERT_TRUE(QDir(app.path()).mkdir(QStringLiteral("sub")));
    const struct
    {
        QString typed;
        QString written; // the shapefile's folder and name
        QString name;    // as the status line tells it
    } cases[] = {
        {QStringLiteral("/sub\\both.shp"), QStringLiteral("/sub/both.shp"), QStringLiteral("both.shp")},
        {QStringLiteral("/odd\\a.shp"), QStringLiteral("/odd\\a.shp"), QStringLiteral("odd\\a.shp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts.file(app.path() + c.typed);
        commands.mExportSHP_Click();
        EXPECT_TRUE(prompts.allUsed());
        EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
        const QString written = app.path() + c.written;
        for (const char* ext : {".shp", ".shx", ".dbf", ".prj"})
            EXPECT_TRUE(
                QFileInfo(QString(written).replace(QLatin1String(".shp"), QLatin1String(ext))).isFile())
                << ext;
        EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral("exported to ") + c.name))
            << StatusLog::instance().current().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("odd")))) << "a folder was made of the name";
}

TEST_F(ShapefileCommandsTest, ExportCancelledOrWithNothingOpenWritesNothing)
{
    commands.mExportSHP_Click(); // nothing open: not even asked
    EXPECT_TRUE(prompts.fileRequests.empty());
    open();
    // An empty path stands for a dialog that was cancelled.
    prompts.file(QString());
    commands.mExportSHP_Click();
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.messages.empty());
    // This is the name the export proposes for scenery.xml, so a file written in spite of the
    // cancel would most likely be here.
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("scenery.shp"))));
}

TEST_F(ShapefileCommandsTest, AnUnwatchedImportRunsToItsEndAndShowsTheLastPoint)
{
    open();
    const QString path = app.file(QStringLiteral("points.shp"));
    // Thirty points on one spot: equal positions are not merged, so each gives an object of its
    // own.
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT,
                                     std::vector<test::RdPoint>(30, {155000, 463000, "fx_beacon.fx"})));
    commands.importShapefile(path);
    // The opened object plus 30 imported ones make 31, with one undo step per point. Indexes count
    // from 0, so the last point is object 30.
    EXPECT_EQ(s.document.objectCount(), 31);
    EXPECT_EQ(s.undo.count(), 30);
    EXPECT_EQ(s.selection.current(), 30);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}
