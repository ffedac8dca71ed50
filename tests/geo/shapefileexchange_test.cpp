// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/shapefileexchange.h"

#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "geo/crstransform.h"
#include "geo/rdtransform.h"
#include "shapefilefixtures.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <shapefil.h>

#include <cmath>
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

TEST(ShapefileImport, APointThatIsNoPlaceStopsWithItsRecordNamedKeepingEarlierPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> noPlaces[] = {
        {nan, 463000}, {155000, nan}, {inf, 463000}, {1e300, 1e300}, {155000, -1e9}};
    for (const auto& [x, y] : noPlaces) {
        SCOPED_TRACE(::testing::Message() << x << ", " << y);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("noplace.shp"));
        test::writeShapefile(path, SHPT_POINT, {{155000, 463000, "a"}, {x, y, "b"}, {155200, 463000, "c"}});
        expectFailedAfter(path, 1, "Point 2");
    }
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

namespace {

// Four places across the Netherlands, as a GIS gives them in each system.
const std::vector<RdPoint> kRdPlaces = {
    {121687, 487484, "a"}, {155000, 463000, "b"}, {176000, 317000, "c"}, {233000, 582000, "d"}};
const std::vector<RdPoint> kUtm31Places = {{629204.1234, 5804356.3671, "a"},
                                           {663303.9283, 5780984.2999, "b"},
                                           {689052.1883, 5635742.5028, "c"},
                                           {737323.2992, 5902524.6461, "d"}};
const std::vector<RdPoint> kLambert93Places = {{829828.5649, 7255424.4997, "a"},
                                               {864021.3746, 7231865.6687, "b"},
                                               {889478.6312, 7086124.4510, "c"},
                                               {938856.3967, 7353743.5113, "d"}};
const std::vector<RdPoint> kLonLatPlaces = {{4.898009893, 52.374218164, "a"},
                                            {5.387203508, 52.155172301, "b"},
                                            {5.685333556, 50.842460180, "c"},
                                            {6.554962893, 53.218924981, "d"}};

// As ArcGIS and QGIS write them (ESRI), as GDAL writes WKT 1, and WKT 2.
const char* const kRdEsriPrj =
    R"wkt(PROJCS["RD_New",GEOGCS["GCS_Amersfoort",DATUM["D_Amersfoort",SPHEROID["Bessel_1841",6377397.155,299.1528128]],PRIMEM["Greenwich",0.0],UNIT["Degree",0.0174532925199433]],PROJECTION["Double_Stereographic"],PARAMETER["False_Easting",155000.0],PARAMETER["False_Northing",463000.0],PARAMETER["Central_Meridian",5.38763888888889],PARAMETER["Scale_Factor",0.9999079],PARAMETER["Latitude_Of_Origin",52.1561605555556],UNIT["Meter",1.0]])wkt";
const char* const kUtm31Prj =
    R"wkt(PROJCS["WGS 84 / UTM zone 31N",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AUTHORITY["EPSG","4326"]],PROJECTION["Transverse_Mercator"],PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",3],PARAMETER["scale_factor",0.9996],PARAMETER["false_easting",500000],PARAMETER["false_northing",0],UNIT["metre",1,AUTHORITY["EPSG","9001"]],AXIS["Easting",EAST],AXIS["Northing",NORTH],AUTHORITY["EPSG","32631"]])wkt";
const char* const kLambert93Prj =
    R"wkt(PROJCRS["RGF93 v1 / Lambert-93",BASEGEOGCRS["RGF93 v1",DATUM["Reseau Geodesique Francais 1993 v1",ELLIPSOID["GRS 1980",6378137,298.257222101,LENGTHUNIT["metre",1]]],PRIMEM["Greenwich",0,ANGLEUNIT["degree",0.0174532925199433]],ID["EPSG",4171]],CONVERSION["Lambert-93",METHOD["Lambert Conic Conformal (2SP)",ID["EPSG",9802]],PARAMETER["Latitude of false origin",46.5,ANGLEUNIT["degree",0.0174532925199433],ID["EPSG",8821]],PARAMETER["Longitude of false origin",3,ANGLEUNIT["degree",0.0174532925199433],ID["EPSG",8822]],PARAMETER["Latitude of 1st standard parallel",49,ANGLEUNIT["degree",0.0174532925199433],ID["EPSG",8823]],PARAMETER["Latitude of 2nd standard parallel",44,ANGLEUNIT["degree",0.0174532925199433],ID["EPSG",8824]],PARAMETER["Easting at false origin",700000,LENGTHUNIT["metre",1],ID["EPSG",8826]],PARAMETER["Northing at false origin",6600000,LENGTHUNIT["metre",1],ID["EPSG",8827]]],CS[Cartesian,2],AXIS["easting (X)",east,ORDER[1],LENGTHUNIT["metre",1]],AXIS["northing (Y)",north,ORDER[2],LENGTHUNIT["metre",1]],USAGE[SCOPE["Engineering survey, topographic mapping."],AREA["France - onshore and offshore, mainland and Corsica (France métropolitaine including Corsica)."],BBOX[41.15,-9.86,51.56,10.38]],ID["EPSG",2154]])wkt";

double metresBetween(const Added& a, const Added& b)
{
    constexpr double kMetresPerDegree = 111195.0;
    const double north = (a.lat - b.lat) * kMetresPerDegree;
    const double east = (a.lon - b.lon) * kMetresPerDegree * std::cos(a.lat * M_PI / 180);
    return std::hypot(north, east);
}

} // namespace

TEST(ShapefileImportCrs, TheSamePlacesInEverySystemLandWithinAMetreOfTheFormula)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("rd.shp"));
    writeShapefile(plain, SHPT_POINT, kRdPlaces);
    RecordingSink formula;
    const ImportResult byFormula = importSHP(plain, formula);
    ASSERT_EQ(byFormula.status, ImportStatus::Completed);
    EXPECT_TRUE(byFormula.referenceSystem.isEmpty());
    ASSERT_EQ(formula.added.size(), 4u);

    struct Case
    {
        const char* name;
        const std::vector<RdPoint>& points;
        const char* prj;           // nullptr: no .prj beside the file
        const char* crsWithoutPrj; // the user's choice when there is none
        qsizetype outside;
        const char* system;
    } cases[] = {
        {"rd_esri", kRdPlaces, kRdEsriPrj, nullptr, 0, "Amersfoort / RD New"},
        {"rd_epsg", kRdPlaces, nullptr, "28992", 0, "Amersfoort / RD New"},
        // Groningen lies east of zone 31.
        {"utm31", kUtm31Places, kUtm31Prj, nullptr, 1, "WGS 84 / UTM zone 31N"},
        // Only Maastricht lies inside the box around France.
        {"lambert93", kLambert93Places, kLambert93Prj, nullptr, 3, "RGF93 v1 / Lambert-93"},
        {"wgs84", kLonLatPlaces, kWgs84EsriWkt, nullptr, 0, "WGS 84"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".shp"));
        writeShapefile(path, SHPT_POINT, c.points);
        if (c.prj)
            test::writeFile(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".prj")), c.prj);
        RecordingSink sink;
        const ImportResult r = c.crsWithoutPrj ? importSHP(path, sink, QString::fromLatin1(c.crsWithoutPrj))
                                               : importSHP(path, sink);
        ASSERT_EQ(r.status, ImportStatus::Completed) << r.failure.toStdString();
        EXPECT_EQ(r.referenceSystem, QString::fromUtf8(c.system));
        EXPECT_EQ(r.outside, c.outside);
        ASSERT_EQ(sink.added.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(sink.added[i].key, formula.added[i].key);
            EXPECT_LT(metresBetween(sink.added[i], formula.added[i]), 1.0) << "point " << i + 1;
        }
    }
}

// A .prj beside the file wins over the choice made for files without one.
TEST(ShapefileImportCrs, PrjBesideTheFileWinsOverTheChoice)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("upper.shp"));
    writeShapefile(path, SHPT_POINT, kUtm31Places);
    test::writeFile(dir.filePath(QStringLiteral("upper.PRJ")), kUtm31Prj);
    RecordingSink sink;
    const ImportResult r = importSHP(path, sink, QStringLiteral("EPSG:2154"));
    ASSERT_EQ(r.status, ImportStatus::Completed) << r.failure.toStdString();
    EXPECT_EQ(r.referenceSystem, QStringLiteral("WGS 84 / UTM zone 31N"));
    ASSERT_EQ(sink.added.size(), 4u);
    EXPECT_NEAR(sink.added[0].lat, 52.3742, 1e-4);
}

TEST(ShapefileImportCrs, UnreadableSystemsAddNothingAndSayWhy)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        const char* prj;
        const char* choice;
        const char* mentions; // besides PROJ's reason
    } cases[] = {
        {"broken", "PROJCS[\"RD_New\",GEOGCS[", nullptr, "broken.prj"},
        {"notcrs", "+proj=helmert +x=1", nullptr, "not a coordinate reference system"},
        {"empty", "", nullptr, "empty.prj"},
        {"unknown", nullptr, "EPSG:999999", "EPSG:999999"},
        {"bare", nullptr, "999999", "EPSG:999999"},
        {"words", nullptr, "Somewhere", "Somewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".shp"));
        writeShapefile(path, SHPT_POINT, kRdPlaces);
        if (c.prj)
            test::writeFile(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".prj")), c.prj);
        RecordingSink sink;
        const ImportResult r =
            c.choice ? importSHP(path, sink, QString::fromLatin1(c.choice)) : importSHP(path, sink);
        EXPECT_EQ(r.status, ImportStatus::Failed);
        EXPECT_EQ(r.added, 0);
        EXPECT_TRUE(sink.added.empty());
        EXPECT_EQ(sink.announced, -1); // refused before the import began
        EXPECT_TRUE(r.failure.contains(QLatin1String(c.mentions))) << r.failure.toStdString();
        EXPECT_TRUE(r.failure.contains(QLatin1String("Nothing was imported"))) << r.failure.toStdString();
        // PROJ's reason follows the name.
        const qsizetype colon = r.failure.indexOf(QLatin1String(": "));
        ASSERT_GT(colon, 0) << r.failure.toStdString();
        EXPECT_GT(r.failure.indexOf(QLatin1String(". Nothing")), colon + 3) << r.failure.toStdString();
    }
}

TEST(ShapefileImportCrs, APointPROJCannotTransformStopsTheImportKeepingThoseBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.shp"));
    std::vector<RdPoint> points = kUtm31Places;
    points[2] = {1e12, 1e12, "c"};
    writeShapefile(path, SHPT_POINT, points);
    test::writeFile(dir.filePath(QStringLiteral("far.prj")), kUtm31Prj);
    RecordingSink sink;
    const ImportResult r = importSHP(path, sink);
    EXPECT_EQ(r.status, ImportStatus::Failed);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(sink.added.size(), 2u);
    EXPECT_EQ(sink.ended, 1);
    EXPECT_TRUE(r.failure.contains(QLatin1String("Record 3"))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(path));
}

// GDAL's own reader, as a GIS user would run it on the exported layer.
TEST(ShapefileExport, GdalReadsTheLayerAsWgs84)
{
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogrinfo.isEmpty())
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    QTemporaryDir dir;
    PlacementDocument doc;
    ASSERT_TRUE(doc.loadFile(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"))).ok);
    const QString path = dir.filePath(QStringLiteral("leab.shp"));
    // What an earlier export in another system left there is replaced.
    test::writeFile(dir.filePath(QStringLiteral("leab.prj")), kRdEsriPrj);
    ASSERT_TRUE(exportSHP(path, doc, catalogueName).ok);
    QFile prj(dir.filePath(QStringLiteral("leab.prj")));
    ASSERT_TRUE(prj.open(QIODevice::ReadOnly));
    EXPECT_EQ(prj.readAll(), QByteArray(kWgs84EsriWkt));

    QProcess gdal;
    gdal.start(ogrinfo, {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), path});
    ASSERT_TRUE(gdal.waitForFinished(60000));
    ASSERT_EQ(gdal.exitCode(), 0) << gdal.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(gdal.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("Feature Count: 374"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("GEOGCRS[\"WGS 84\""))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("ID[\"EPSG\",4326]"))) << out.toStdString();
}

TEST(ShapefileImportCrs, TheChoiceForFilesWithoutPrjIsKeptInConfigXml)
{
    test::TempAppFolder app;
    ConfigDocument config;
    config.createDefaults(QString());
    EXPECT_EQ(rememberedImportCrs(config), kRdFormula);
    rememberImportCrs(config, QStringLiteral(" 32631 "));
    const QString path = app.file(QStringLiteral("config.xml"));
    config.save(path);
    ConfigDocument read;
    ASSERT_TRUE(read.load(path).ok);
    EXPECT_EQ(rememberedImportCrs(read), QStringLiteral("EPSG:32631"));
    EXPECT_EQ(importCrsChoices(rememberedImportCrs(read)).value(0), QStringLiteral("EPSG:32631"));
    rememberImportCrs(read, QStringLiteral("rd (FORMULA)"));
    EXPECT_EQ(rememberedImportCrs(read), kRdFormula);
    EXPECT_EQ(read.elements("ShapefileCrs").size(), 1u);
}
