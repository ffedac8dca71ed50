// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/shapefileexchange.h"

#include "document/placementdocument.h"
#include "geo/rdtransform.h"
#include "shapefilefixtures.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <stdexcept>
#include <vector>

using namespace hx;

namespace {

using test::RdPoint;

struct Added
{
    QString key;
    double lat, lon;
};

class RecordingSink : public ShapefileImportSink
{
  public:
    void begin(qsizetype total) override { announced = total; }
    void addPoint(const QString& key, double latitude, double longitude) override
    {
        if (throwAt == qsizetype(added.size()))
            throw std::runtime_error("refused");
        added.push_back({key, latitude, longitude});
    }
    bool keepGoing(qsizetype done, qsizetype) override { return stopAt < 0 || done < stopAt; }
    void end() override { ++ended; }

    std::vector<Added> added;
    qsizetype announced = -1;
    qsizetype stopAt = -1;
    qsizetype throwAt = -1;
    int ended = 0;
};

const char* const kThreeKinds = R"(<?xml version="1.0"?>
<FSData version="9.0">
<!--Object 1-->
<SceneryObject lat="52.5" lon="4.25" alt="0M" pitch="0.0" bank="0.0" heading="359.5"><LibraryObject name="0123456789abcdef0123456789abcdef" scale="1.0"/></SceneryObject>
<!--Object 2-->
<SceneryObject lat="-33.25" lon="151.125" alt="0M" heading="12"><Effect effectName="fx_smoke.fx" effectParams=""/></SceneryObject>
<SceneryObject lat="10" lon="20" heading="0"><GenericBuilding><RectangularBuilding roofType="FLAT"/></GenericBuilding></SceneryObject>
</FSData>)";

struct ReadBack
{
    int shapeType = 0;
    std::vector<std::pair<double, double>> points;
    std::vector<QStringList> records;
    QStringList fields;
    std::vector<std::pair<int, int>> widths; // width, decimals
};

ReadBack readBack(const QString& path)
{
    ReadBack r;
    const QByteArray name = QFile::encodeName(path);
    SHPHandle shp = SHPOpen(name.constData(), "rb");
    DBFHandle dbf = DBFOpen(name.constData(), "rb");
    if (!shp || !dbf)
        return r;
    int count = 0;
    SHPGetInfo(shp, &count, &r.shapeType, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(shp, i);
        r.points.emplace_back(o->padfX[0], o->padfY[0]);
        SHPDestroyObject(o);
    }
    for (int f = 0; f < DBFGetFieldCount(dbf); ++f) {
        char fieldName[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, f, fieldName, &width, &decimals);
        r.fields << QString::fromLatin1(fieldName);
        r.widths.emplace_back(width, decimals);
    }
    for (int i = 0; i < DBFGetRecordCount(dbf); ++i) {
        QStringList row;
        for (int f = 0; f < DBFGetFieldCount(dbf); ++f)
            row << QString::fromLatin1(DBFReadStringAttribute(dbf, i, f));
        r.records.push_back(row);
    }
    DBFClose(dbf);
    SHPClose(shp);
    return r;
}

QString catalogueName(const QString& key)
{
    return key == QLatin1String("0123456789abcdef0123456789abcdef")
               ? QStringLiteral("Hangar.mdl small.MDL.mdl")
               : QStringLiteral("!unknown!");
}

// An import that fails part-way: the points before stay, the sink hears the
// end, and the message names the file and the point or record.
void expectFailedAfter(const QString& path, qsizetype added, const char* mention)
{
    RecordingSink sink;
    const ImportResult result = importSHP(path, sink);
    EXPECT_EQ(result.status, ImportStatus::Failed);
    EXPECT_EQ(result.added, added);
    ASSERT_EQ(qsizetype(sink.added.size()), added);
    EXPECT_EQ(sink.ended, 1);
    EXPECT_TRUE(result.failure.contains(QLatin1String(mention))) << result.failure.toStdString();
    EXPECT_TRUE(result.failure.contains(path));
}

} // namespace

TEST(ShapefileExport, WritesOnePointAndRecordPerObject)
{
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kThreeKinds).ok);
    const QString path = dir.filePath(QStringLiteral("out.shp"));
    const ShapefileResult result = exportSHP(path, doc, catalogueName);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();

    const ReadBack r = readBack(path);
    EXPECT_EQ(r.shapeType, SHPT_POINT);
    EXPECT_EQ(r.fields, (QStringList{"code", "guid", "xmlComment", "aoo"}));
    EXPECT_EQ(r.widths, (std::vector<std::pair<int, int>>{{65, 0}, {33, 0}, {65, 0}, {16, 12}}));
    ASSERT_EQ(r.points.size(), 3u);
    // X is the longitude, Y the latitude.
    EXPECT_EQ(r.points[0], std::make_pair(4.25, 52.5));
    EXPECT_EQ(r.points[1], std::make_pair(151.125, -33.25));
    ASSERT_EQ(r.records.size(), 3u);
    // Every ".mdl" goes from the library object's name; the case-different one stays.
    EXPECT_EQ(r.records[0].mid(0, 3),
              (QStringList{"Hangar small.MDL", "0123456789abcdef0123456789abcdef", "Object 1"}));
    EXPECT_DOUBLE_EQ(r.records[0][3].toDouble(), 359.5);
    EXPECT_EQ(r.records[1].mid(0, 3), (QStringList{"fx_smoke", "fx_smoke.fx", "Object 2"}));
    // The building stands right after the effect: that object is its "comment", with no text.
    EXPECT_EQ(r.records[2].mid(0, 3), (QStringList{"unknown", "unknown", ""}));
}

TEST(ShapefileExport, RealAirportFileGivesEveryObjectItsKindAlsoBehindNoCrash)
{
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadFile(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"))).ok);
    const QString path = dir.filePath(QStringLiteral("leab.shp"));
    ASSERT_TRUE(exportSHP(path, doc, catalogueName).ok);
    const ReadBack r = readBack(path);
    ASSERT_EQ(r.points.size(), 374u);
    ASSERT_EQ(r.records.size(), 374u);
    EXPECT_EQ(r.points[0], std::make_pair(-1.96174621582031, 39.0849928557873));
    EXPECT_EQ(r.records[0][1], QStringLiteral("{a1efe671-0367-4c88-9489-9896e134")); // cut to 33
    EXPECT_EQ(r.records[0][2], QString()); // an exclusion rectangle stands before it
    EXPECT_EQ(r.records[0][3], QStringLiteral("212.975463867188"));
    int library = 0, effects = 0, unknown = 0;
    for (const QStringList& row : r.records) {
        library += row[1].startsWith(QLatin1Char('{')) && row[0] == QLatin1String("!unknown!");
        effects += row[1].endsWith(QLatin1String(".fx")) && !row[0].contains(QLatin1String(".fx"));
        unknown += row[0] == QLatin1String("unknown") && row[1] == QLatin1String("unknown");
    }
    // The two library objects behind a NoCrash flag count as library objects.
    EXPECT_EQ(library, 368);
    EXPECT_EQ(effects, 4);
    EXPECT_EQ(unknown, 2); // the windsocks
}

TEST(ShapefileExport, LongTextsAreCutToTheFieldWidth)
{
    QTemporaryDir dir;
    PlacementDocument doc;
    const QString longName(80, QLatin1Char('n'));
    ASSERT_TRUE(
        doc.loadBuffer(QStringLiteral("<FSData><!--%1--><SceneryObject lat=\"1\" lon=\"2\" heading=\"3\">"
                                      "<LibraryObject name=\"%1\"/></SceneryObject></FSData>")
                           .arg(longName)
                           .toUtf8())
            .ok);
    const QString path = dir.filePath(QStringLiteral("long.shp"));
    ASSERT_TRUE(exportSHP(path, doc, [](const QString& k) { return k; }).ok);
    const ReadBack r = readBack(path);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0][0], longName.left(65));
    EXPECT_EQ(r.records[0][1], longName.left(33));
    EXPECT_EQ(r.records[0][2], longName.left(65));
}

TEST(ShapefileExport, MoreObjectsThanASixteenBitCountAllArrive)
{
    QTemporaryDir dir;
    QByteArray xml = "<FSData>";
    for (int i = 0; i < 33000; ++i)
        xml += "<SceneryObject lat=\"" + QByteArray::number(i) +
               "\" lon=\"1\" heading=\"0\"><Effect effectName=\"a.fx\"/></SceneryObject>";
    xml += "</FSData>";
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(xml).ok);
    const QString path = dir.filePath(QStringLiteral("big.shp"));
    ASSERT_TRUE(exportSHP(path, doc, catalogueName).ok);
    const ReadBack r = readBack(path);
    ASSERT_EQ(r.points.size(), 33000u);
    EXPECT_EQ(r.records.size(), 33000u);
    EXPECT_EQ(r.points.back().second, 32999.0);
}

TEST(ShapefileExport, UncreatableFileIsReportedWithItsName)
{
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kThreeKinds).ok);
    const QString path = dir.filePath(QStringLiteral("no/such/folder/out.shp"));
    const ShapefileResult result = exportSHP(path, doc, catalogueName);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(path)) << result.failure.toStdString();
    EXPECT_TRUE(result.failure.contains(QLatin1String("could not be created")));
}

// A table on a full disk fails the export, naming the file, and leaves the
// next export to succeed on its own.
TEST(ShapefileExport, TableOnAFullDiskIsReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kThreeKinds).ok);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("full.dbf"))));
    const QString path = dir.filePath(QStringLiteral("full.shp"));
    const ShapefileResult result = exportSHP(path, doc, catalogueName);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(path)) << result.failure.toStdString();
    EXPECT_TRUE(result.failure.contains(QLatin1String("full.dbf"))) << result.failure.toStdString();
    // The next export starts clean.
    EXPECT_TRUE(exportSHP(dir.filePath(QStringLiteral("fine.shp")), doc, catalogueName).ok);
}

TEST(ShapefileImport, ExportedFileHasNoTextField)
{
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadBuffer(kThreeKinds).ok);
    const QString path = dir.filePath(QStringLiteral("round.shp"));
    ASSERT_TRUE(exportSHP(path, doc, catalogueName).ok);
    RecordingSink sink;
    EXPECT_EQ(importSHP(path, sink).status, ImportStatus::NoTextField);
    EXPECT_TRUE(sink.added.empty());
    EXPECT_EQ(sink.announced, -1); // refused before the import began
}

TEST(ShapefileImport, PointsArriveConvertedInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rect.shp"));
    ASSERT_TRUE(test::writeShapefile(
        path, SHPT_POINT,
        {{155000, 463000, "rectangular"}, {121687, 487484, "rectangular"}, {100000, 400000, "fx_smoke.fx"}}));
    RecordingSink sink;
    const ImportResult result = importSHP(path, sink);
    EXPECT_EQ(result.status, ImportStatus::Completed);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(sink.announced, 3);
    EXPECT_EQ(sink.ended, 1);
    ASSERT_EQ(sink.added.size(), 3u);
    EXPECT_EQ(sink.added[0].key, QStringLiteral("rectangular"));
    EXPECT_NEAR(sink.added[1].lat, 52.374218938, 5e-10);
    EXPECT_NEAR(sink.added[1].lon, 4.898009299, 5e-10);
    EXPECT_EQ(sink.added[2].key, QStringLiteral("fx_smoke.fx"));
    EXPECT_DOUBLE_EQ(sink.added[2].lat, rdToLatitude(100000, 400000));
    EXPECT_DOUBLE_EQ(sink.added[2].lon, rdToLongitude(100000, 400000));
}

TEST(ShapefileImport, RefusalsAndFailuresAddNothing)
{
    QTemporaryDir dir;
    const QString polygon = dir.filePath(QStringLiteral("polygon.shp"));
    ASSERT_TRUE(test::writeShapefile(polygon, SHPT_POLYGON, {{155000, 463000, "rectangular"}}));
    const QString line = dir.filePath(QStringLiteral("line.shp"));
    ASSERT_TRUE(test::writeShapefile(line, SHPT_ARC, {{155000, 463000, "rectangular"}}));
    const QString noDbf = dir.filePath(QStringLiteral("nodbf.shp"));
    ASSERT_TRUE(test::writeShapefile(noDbf, SHPT_POINT, {{155000, 463000, "rectangular"}}));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("nodbf.dbf"))));
    const QString missing = dir.filePath(QStringLiteral("missing.shp"));

    struct Case
    {
        QString path;
        ImportStatus status;
        const char* failureMentions;
    } cases[] = {
        {polygon, ImportStatus::NotPoints, nullptr},
        {line, ImportStatus::NotPoints, nullptr},
        {noDbf, ImportStatus::Failed, "DBase table"},
        {missing, ImportStatus::Failed, "could not be opened"},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        const ImportResult result = importSHP(c.path, sink);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        EXPECT_TRUE(sink.added.empty());
        if (c.failureMentions) {
            EXPECT_TRUE(result.failure.contains(c.path)) << result.failure.toStdString();
            EXPECT_TRUE(result.failure.contains(QLatin1String(c.failureMentions)))
                << result.failure.toStdString();
        }
    }
}

TEST(ShapefileImport, EmptyShapefileAddsNothingAndReportsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.shp"));
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT, {}));
    RecordingSink sink;
    const ImportResult result = importSHP(path, sink);
    EXPECT_EQ(result.status, ImportStatus::Completed);
    EXPECT_EQ(result.added, 0);
    EXPECT_TRUE(result.failure.isEmpty());
    EXPECT_TRUE(sink.added.empty());
}

TEST(ShapefileImport, TruncatedShapesStopAtTheFirstUnreadablePointKeepingEarlierOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.shp"));
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT,
                                     {{155000, 463000, "a"}, {155100, 463000, "b"}, {155200, 463000, "c"}}));
    // A point record is 8 bytes of header and 20 of content after the 100-byte file header.
    QFile shp(path);
    ASSERT_TRUE(shp.open(QIODevice::ReadWrite));
    ASSERT_TRUE(shp.resize(100 + 2 * 28 + 10));
    shp.close();
    expectFailedAfter(path, 2, "Point 3");
}

TEST(ShapefileImport, TableShorterThanTheShapesIsAFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.shp"));
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT, {{155000, 463000, "a"}, {155100, 463000, "b"}}));
    const QString other = dir.filePath(QStringLiteral("one.shp"));
    ASSERT_TRUE(test::writeShapefile(other, SHPT_POINT, {{155000, 463000, "a"}}));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("short.dbf"))));
    ASSERT_TRUE(
        QFile::copy(dir.filePath(QStringLiteral("one.dbf")), dir.filePath(QStringLiteral("short.dbf"))));
    RecordingSink sink;
    const ImportResult result = importSHP(path, sink);
    EXPECT_EQ(result.status, ImportStatus::Failed);
    EXPECT_EQ(sink.added.size(), 1u);
    EXPECT_TRUE(result.failure.contains(QLatin1String("Record 2"))) << result.failure.toStdString();
}

TEST(ShapefileImport, EmptyKeyStopsWithItsRecordNamedKeepingEarlierPoints)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blank.shp"));
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT,
                                     {{155000, 463000, "a"}, {155100, 463000, ""}, {155200, 463000, "c"}}));
    expectFailedAfter(path, 1, "Record 2");
}

TEST(ShapefileImport, StoppingOrAFailingAddKeepsWhatWasAdded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.shp"));
    std::vector<RdPoint> points(40000, RdPoint{155000, 463000, "k"}); // past a 16-bit count
    ASSERT_TRUE(test::writeShapefile(path, SHPT_POINT, points));
    {
        RecordingSink sink;
        const ImportResult all = importSHP(path, sink);
        EXPECT_EQ(all.status, ImportStatus::Completed);
        EXPECT_EQ(all.added, 40000);
    }
    {
        RecordingSink sink;
        sink.stopAt = 5;
        const ImportResult stopped = importSHP(path, sink);
        EXPECT_EQ(stopped.status, ImportStatus::Cancelled);
        EXPECT_EQ(stopped.added, 5);
        EXPECT_EQ(sink.added.size(), 5u);
    }
    {
        RecordingSink sink;
        sink.throwAt = 3;
        EXPECT_THROW(importSHP(path, sink), std::runtime_error);
        EXPECT_EQ(sink.added.size(), 3u);
        EXPECT_EQ(sink.ended, 1); // the sink hears the end even then
    }
}
