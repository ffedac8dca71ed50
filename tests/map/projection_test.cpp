// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapprojection.h"
#include "map/mapview.h"

#include <gtest/gtest.h>

#include <geodesic.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>

namespace hx {
namespace {

struct Origin
{
    const char* where;
    GeoPoint origin;
};

// Airports on both hemispheres, one far north and the corner of the grid.
const Origin kOrigins[] = {
    {"Schiphol", {52.3086, 4.7639}}, {"Albacete", {38.9485, -1.8636}}, {"Sydney", {-33.9461, 151.1772}},
    {"Tromso", {69.6833, 18.9189}},  {"Null island", {0, 0}},          {"Date line", {-17.7553, 179.9}},
};

GeoPoint offsetBy(const GeoPoint& from, double azimuth, double metres)
{
    geod_geodesic g;
    geod_init(&g, 6378137.0, 1 / 298.257223563);
    double lat = 0, lon = 0;
    geod_direct(&g, from.lat, from.lon, azimuth, metres, &lat, &lon, nullptr);
    return {lat, lon};
}

double groundDistance(const GeoPoint& a, const GeoPoint& b)
{
    geod_geodesic g;
    geod_init(&g, 6378137.0, 1 / 298.257223563);
    double s = 0;
    geod_inverse(&g, a.lat, a.lon, b.lat, b.lon, &s, nullptr, nullptr);
    return s;
}

TEST(MapProjection, AgreesWithProjWithinAMillimetreAcrossTenKilometres)
{
    for (const Origin& o : kOrigins) {
        SCOPED_TRACE(o.where);
        const MapProjection projection(o.origin);
        OGRSpatialReference geo, plane;
        geo.SetWellKnownGeogCS("WGS84");
        geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        plane.importFromProj4(projection.proj4().toUtf8().constData());
        std::unique_ptr<OGRCoordinateTransformation> proj(OGRCreateCoordinateTransformation(&geo, &plane));
        ASSERT_TRUE(proj);
        for (double azimuth = 0; azimuth < 360; azimuth += 45) {
            for (double metres : {0.0, 120.0, 5000.0, 10000.0}) {
                const GeoPoint p = offsetBy(o.origin, azimuth, metres);
                double x = p.lon, y = p.lat;
                ASSERT_TRUE(proj->Transform(1, &x, &y));
                const QPointF ours = projection.toPlane(p);
                EXPECT_NEAR(ours.x(), x, 1e-3) << azimuth << " " << metres;
                EXPECT_NEAR(ours.y(), y, 1e-3) << azimuth << " " << metres;
            }
        }
    }
}

TEST(MapProjection, LengthsOnTheMapAreGroundLengthsWithinATenthOfAMetre)
{
    for (const Origin& o : kOrigins) {
        SCOPED_TRACE(o.where);
        const MapProjection projection(o.origin);
        for (double azimuth = 0; azimuth < 360; azimuth += 30) {
            // Across the whole of a 10 km square around the origin, both ends off it.
            const GeoPoint a = offsetBy(o.origin, azimuth, 5000), b = offsetBy(o.origin, azimuth + 180, 5000);
            const QPointF d = projection.toPlane(a) - projection.toPlane(b);
            EXPECT_NEAR(std::hypot(d.x(), d.y()), groundDistance(a, b), 0.1) << azimuth;
        }
    }
}

TEST(MapProjection, ScreenToGroundToScreenComesBackToTheSamePixel)
{
    for (const Origin& o : kOrigins) {
        SCOPED_TRACE(o.where);
        for (double mpp : {0.01, 0.5, 20.0, 400.0}) {
            MapView view;
            view.projection = MapProjection(o.origin);
            view.size = QSize(1200, 800);
            view.metresPerPixel = mpp;
            view.centre = QPointF(1234.5, -987.25);
            for (int x = -100; x <= 1300; x += 350) {
                for (int y = -50; y <= 850; y += 300) {
                    const QPointF screen(x + 0.25, y + 0.75);
                    const GeoPoint g = view.toGeo(screen);
                    const QPointF back = view.toScreen(g);
                    EXPECT_NEAR(back.x(), screen.x(), 1e-4) << mpp;
                    EXPECT_NEAR(back.y(), screen.y(), 1e-4) << mpp;
                    const GeoPoint again = view.toGeo(back);
                    EXPECT_NEAR(again.lat, g.lat, 1e-10);
                    EXPECT_NEAR(again.lon, g.lon, 1e-10);
                }
            }
        }
    }
}

TEST(MapProjection, NorthIsUpAndEastIsRightOnScreen)
{
    MapView view;
    view.projection = MapProjection({52.3, 4.76});
    view.metresPerPixel = 1;
    const QPointF centre = view.toScreen(GeoPoint{52.3, 4.76});
    const QPointF north = view.toScreen(offsetBy({52.3, 4.76}, 0, 100));
    const QPointF east = view.toScreen(offsetBy({52.3, 4.76}, 90, 100));
    EXPECT_NEAR(north.x() - centre.x(), 0, 1e-3);
    EXPECT_NEAR(north.y() - centre.y(), -100, 1e-3);
    EXPECT_NEAR(east.x() - centre.x(), 100, 0.01);
    EXPECT_NEAR(east.y() - centre.y(), 0, 0.1);
}

TEST(MapView, ZoomKeepsTheGroundUnderTheCursorAndFitShowsTheRectangle)
{
    MapView view;
    view.size = QSize(800, 600);
    view.metresPerPixel = 3;
    const QPointF cursor(100, 500);
    const QPointF before = view.toPlane(cursor);
    view.zoomAt(cursor, 2.5);
    EXPECT_DOUBLE_EQ(view.metresPerPixel, 1.2);
    EXPECT_NEAR(view.toPlane(cursor).x(), before.x(), 1e-9);
    EXPECT_NEAR(view.toPlane(cursor).y(), before.y(), 1e-9);

    const QRectF area(-500, 200, 1000, 100);
    view.fit(area);
    EXPECT_TRUE(view.visiblePlane().contains(area));
    EXPECT_NEAR(view.visiblePlane().width(), 1200, 1e-6);
    view.fit(QRectF(QPointF(7, 7), QPointF(7, 7)));
    EXPECT_NEAR(view.visiblePlane().width(), 200 * 800 / 600.0, 1e-6) << "a lone point gets 200 m";
}

TEST(MapView, ScaleBarLengthsAreRoundNumbersOfMetres)
{
    const struct
    {
        double mpp, metres;
    } cases[] = {{1, 100}, {0.3, 20}, {0.05, 5}, {8, 500}, {20, 2000}, {0.001, 0.1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(niceScaleLength(c.mpp, 120), c.metres) << c.mpp;
}

} // namespace
} // namespace hx
