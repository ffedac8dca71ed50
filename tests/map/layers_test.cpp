// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"
#include "map/maplayers.h"
#include "map/mapscene.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <memory>

namespace hx {
namespace {

constexpr GeoPoint kOrigin{52.3086, 4.7639};

// A 200 by 200 metre raster in UTM zone 31 north, 1 m pixels, centred on the
// origin: red west half, blue east half, a green 10 m square at pixel (40, 40).
struct UtmRaster
{
    double east = 0, north = 0; // of the upper left corner

    explicit UtmRaster(const MapProjection& p)
    {
        OGRSpatialReference geo, utm;
        geo.SetWellKnownGeogCS("WGS84");
        geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        utm.importFromEPSG(32631);
        utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&geo, &utm));
        double x = p.origin().lon, y = p.origin().lat;
        t->Transform(1, &x, &y);
        east = std::floor(x) - 100;
        north = std::floor(y) + 100;
    }
    static QRgb colourAt(int x, int y)
    {
        if (x >= 40 && x < 50 && y >= 40 && y < 50)
            return qRgb(0, 255, 0);
        return x < 100 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
    }
    // Where pixel (x, y)'s centre lies on the ground.
    GeoPoint groundOf(double x, double y) const
    {
        OGRSpatialReference geo, utm;
        geo.SetWellKnownGeogCS("WGS84");
        geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        utm.importFromEPSG(32631);
        utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        std::unique_ptr<OGRCoordinateTransformation> t(OGRCreateCoordinateTransformation(&utm, &geo));
        double e = east + x + 0.5, n = north - y - 0.5;
        t->Transform(1, &e, &n);
        return {n, e};
    }
    void write(const QString& path, const char* driver, bool withCrs, bool worldFile) const
    {
        GDALAllRegister();
        GDALDataset* mem =
            GetGDALDriverManager()->GetDriverByName("MEM")->Create("", 200, 200, 3, GDT_Byte, nullptr);
        std::vector<GByte> band(200 * 200);
        for (int b = 0; b < 3; ++b) {
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    const QRgb c = colourAt(x, y);
                    band[std::size_t(y * 200 + x)] = GByte(b == 0 ? qRed(c) : b == 1 ? qGreen(c) : qBlue(c));
                }
            if (mem->GetRasterBand(b + 1)->RasterIO(GF_Write, 0, 0, 200, 200, band.data(), 200, 200, GDT_Byte,
                                                    0, 0) != CE_None)
                ADD_FAILURE() << "the test raster could not be written";
        }
        double gt[6] = {east, 1, 0, north, 0, -1};
        mem->SetGeoTransform(gt);
        if (withCrs) {
            OGRSpatialReference utm;
            utm.importFromEPSG(32631);
            mem->SetSpatialRef(&utm);
        }
        char** options = worldFile ? CSLSetNameValue(nullptr, "WORLDFILE", "YES") : nullptr;
        GDALDataset* out = GetGDALDriverManager()->GetDriverByName(driver)->CreateCopy(
            QFile::encodeName(path).constData(), mem, false, options, nullptr, nullptr);
        CSLDestroy(options);
        GDALClose(out);
        GDALClose(mem);
        // PNG keeps no CRS of its own: the .aux.xml GDAL leaves would hold it, so only a .prj may.
        QFile::remove(path + ".aux.xml");
    }
};

void writeUtmPrj(const QString& path)
{
    OGRSpatialReference utm;
    utm.importFromEPSG(32631);
    utm.morphToESRI();
    char* wkt = nullptr;
    utm.exportToWkt(&wkt);
    test::writeFile(path, wkt);
    CPLFree(wkt);
}

const char kRunwayGeoJson[] = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[4.7630,52.3080],[4.7650,52.3080],[4.7650,52.3090],[4.7630,52.3090],[4.7630,52.3080]]]}}]})";

class MapLayersTest : public ::testing::Test
{
  protected:
    MapLayersTest()
    {
        document.loadBuffer("<FSData><SceneryObject lat=\"52.3086\" lon=\"4.7639\" heading=\"0\">"
                            "<LibraryObject name=\"x\" scale=\"1\"/></SceneryObject></FSData>");
        config.createDefaults({});
        config.setXmlPath(folder.file("airport.xml"));
        layers.reload();
        view.projection = scene.projection();
        view.size = QSize(400, 400);
        view.metresPerPixel = 1;
    }
    QImage render()
    {
        QImage image(view.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        layers.paint(p, view);
        return image;
    }
    QRgb pixelAt(const QImage& image, const GeoPoint& g)
    {
        const QPointF s = view.toScreen(g);
        return image.pixel(int(s.x()), int(s.y())) & 0xffffff;
    }

    test::TempAppFolder folder;
    test::ScriptedPrompts prompts;
    PlacementDocument document;
    UndoHistory undo{document};
    PlacementEditor editor{document, undo};
    ConfigDocument config;
    MapScene scene{editor};
    MapLayers layers{config, scene};
    MapView view;
};

TEST_F(MapLayersTest, RastersAreReprojectedOntoTheMap)
{
    const struct
    {
        const char* name;
        const char* driver;
        bool crs, worldFile, prj;
    } cases[] = {{"ground.tif", "GTiff", true, false, false},
                 {"ground.png", "PNG", false, true, true},
                 {"ground.jpg", "JPEG", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UtmRaster raster(scene.projection());
        const QString path = folder.file(c.name);
        raster.write(path, c.driver, c.crs, c.worldFile);
        if (c.prj)
            writeUtmPrj(folder.file(QFileInfo(path).completeBaseName() + ".prj"));
        ASSERT_TRUE(layers.add(path)) << prompts.texts().join("\n").toStdString();
        view.centre = view.projection.toPlane(raster.groundOf(100, 100));
        const QImage image = render();
        // Pixel centres land on the ground they were written for, within a metre.
        auto near = [&](const GeoPoint& g, QRgb want) {
            const QRgb got = pixelAt(image, g);
            return std::abs(qRed(got) - qRed(want)) < 60 && std::abs(qGreen(got) - qGreen(want)) < 60 &&
                   std::abs(qBlue(got) - qBlue(want)) < 60;
        };
        EXPECT_TRUE(near(raster.groundOf(45, 45), qRgb(0, 255, 0)));
        EXPECT_TRUE(near(raster.groundOf(52, 45), qRgb(255, 0, 0)));
        EXPECT_TRUE(near(raster.groundOf(30, 150), qRgb(255, 0, 0)));
        EXPECT_TRUE(near(raster.groundOf(170, 20), qRgb(0, 0, 255)));
        EXPECT_TRUE(near(raster.groundOf(100, -60), qRgb(0, 0, 0))) << "north of the raster nothing is drawn";
        // Turned by the meridian convergence between the UTM zone and the map's plane.
        EXPECT_GT(layers.extent().width(), 200);
        EXPECT_LT(layers.extent().width(), 206);
        layers.remove(0);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MapLayersTest, VectorFilesOfEveryKindDrawTheirOutlines)
{
    const QString json = folder.file("runway.geojson");
    test::writeFile(json, kRunwayGeoJson);
    GDALAllRegister();
    GDALDataset* src = GDALDataset::Open(QFile::encodeName(json).constData(), GDAL_OF_VECTOR);
    ASSERT_TRUE(src);
    const struct
    {
        const char* name;
        const char* driver;
    } cases[] = {{"runway.shp", "ESRI Shapefile"}, {"runway.gpkg", "GPKG"}, {"runway.kml", "KML"}, {"", ""}};
    for (const auto& c : cases) {
        QString path = json;
        if (*c.name) {
            path = folder.file(c.name);
            GDALDataset* out = GetGDALDriverManager()->GetDriverByName(c.driver)->Create(
                QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr);
            ASSERT_TRUE(out);
            out->CopyLayer(src->GetLayer(0), "runway");
            GDALClose(out);
        }
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(layers.add(path)) << prompts.texts().join("\n").toStdString();
        view.centre = view.projection.toPlane(GeoPoint{52.3085, 4.7640});
        const QImage image = render();
        EXPECT_NE(pixelAt(image, {52.3080, 4.7640}), 0u) << "the south edge is drawn";
        EXPECT_EQ(pixelAt(image, {52.3085, 4.7640}), 0u) << "an outline, not a fill";
        EXPECT_NEAR(layers.extent().width(), 136.5, 1.0) << "0.002 degrees of longitude at 52.3 N";
        layers.remove(0);
    }
    GDALClose(src);
}

TEST_F(MapLayersTest, ALayerOfPointsSpansEveryPoint)
{
    const QString json = folder.file("lights.geojson");
    QByteArray features;
    for (const char* at : {"[4.7630,52.3080]", "[4.7650,52.3085]", "[4.7640,52.3090]"})
        features += QByteArray(features.isEmpty() ? "" : ",") +
                    R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":)" + at +
                    "}}";
    test::writeFile(json, R"({"type":"FeatureCollection","features":[)" + features + "]}");
    ASSERT_TRUE(layers.add(json)) << prompts.texts().join("\n").toStdString();
    EXPECT_NEAR(layers.extent().width(), 136.5, 2.0) << "0.002 degrees of longitude at 52.3 N";
    EXPECT_NEAR(layers.extent().height(), 111.3, 2.0) << "0.001 degrees of latitude";
}

TEST_F(MapLayersTest, AnUnreadableFileGivesOneMessageAndChangesNothing)
{
    const QString garbage = folder.file("notes.tif");
    test::writeFile(garbage, "this is no raster");
    const QString noCrs = folder.file("plain.png");
    UtmRaster(scene.projection()).write(noCrs, "PNG", false, true);
    const QString missing = folder.file("gone.gpkg");
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {{garbage, "not recognized as a supported file format"},
                 {noCrs, "no coordinate system"},
                 {missing, "No such file or directory"}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        const std::string configBefore = [&] {
            std::ostringstream s;
            config.xml().save(s);
            return s.str();
        }();
        EXPECT_FALSE(layers.add(c.path));
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].text.contains(QDir::toNativeSeparators(c.path)));
        EXPECT_TRUE(prompts.messages[0].text.contains(QLatin1String(c.reason)))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(layers.rowCount(), 0);
        std::ostringstream after;
        config.xml().save(after);
        EXPECT_EQ(after.str(), configBefore);
    }
}

TEST_F(MapLayersTest, LayersAreKeptPerPlacementFileInTheConfiguration)
{
    const QString json = folder.file("runway.geojson");
    test::writeFile(json, kRunwayGeoJson);
    ASSERT_TRUE(layers.add(json));
    layers.setOpacity(0, 0.8);
    layers.setVisible(0, false);
    const auto stored = config.elements("MapLayer");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(stored[0].attribute("fileName").value()), folder.file("airport.xml"));
    EXPECT_EQ(QString::fromUtf8(stored[0].attribute("path").value()), json);
    EXPECT_STREQ(stored[0].attribute("visible").value(), "0");
    EXPECT_STREQ(stored[0].attribute("opacity").value(), "0.8");

    // Another file has its own layers; coming back restores these, a moved file stays listed.
    config.setXmlPath(folder.file("other.xml"));
    layers.reload();
    EXPECT_EQ(layers.rowCount(), 0);
    config.setXmlPath(folder.file("AIRPORT.xml"));
    layers.reload();
    ASSERT_EQ(layers.rowCount(), 1);
    EXPECT_EQ(layers.index(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_DOUBLE_EQ(layers.index(0).data(MapLayers::OpacityRole).toDouble(), 0.8);
    QFile::remove(json);
    layers.reload();
    EXPECT_EQ(layers.rowCount(), 1);
    EXPECT_EQ(layers.layer(0), nullptr);
    EXPECT_EQ(prompts.messages.size(), 1u) << "the missing layer named once";
    EXPECT_EQ(config.elements("MapLayer").size(), 1u);
}

TEST_F(MapLayersTest, ALargeRasterGetsOverviewsOnFirstUse)
{
    GDALAllRegister();
    const QString path = folder.file("strip.tif");
    GDALDataset* d = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
        QFile::encodeName(path).constData(), kOverviewThreshold + 100, 300, 1, GDT_Byte, nullptr);
    const UtmRaster place(scene.projection());
    double gt[6] = {place.east, 0.1, 0, place.north, 0, -0.1};
    d->SetGeoTransform(gt);
    OGRSpatialReference utm;
    utm.importFromEPSG(32631);
    d->SetSpatialRef(&utm);
    GDALClose(d);
    ASSERT_TRUE(layers.add(path));
    EXPECT_TRUE(QFile::exists(path + ".ovr"));
}

} // namespace
} // namespace hx
