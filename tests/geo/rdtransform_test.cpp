// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/rdconverter.h"
#include "geo/rdtransform.h"

#include <gtest/gtest.h>

using namespace hx;

TEST(RdTransform, ReferenceValuesToNineDecimals)
{
    struct Case
    {
        double x, y, lat, lon;
    } cases[] = {
        {155000, 463000, 52.155173275, 5.387203588}, // Amersfoort, the grid's origin
        {121687, 487484, 52.374218938, 4.898009299}, // Amsterdam
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(rdToLatitude(c.x, c.y), c.lat, 5e-10) << c.x << "," << c.y;
        EXPECT_NEAR(rdToLongitude(c.x, c.y), c.lon, 5e-10) << c.x << "," << c.y;
    }
}

TEST(RdTransform, OriginOfTheNumbersLiesSouthWestOfTheGrid)
{
    // No range check: (0, 0) converts by the same series.
    EXPECT_NEAR(rdToLatitude(0, 0), 47.97, 0.01);
    EXPECT_NEAR(rdToLongitude(0, 0), 3.31, 0.01);
    // East moves east, north moves north.
    EXPECT_GT(rdToLongitude(200000, 463000), rdToLongitude(155000, 463000));
    EXPECT_GT(rdToLatitude(155000, 500000), rdToLatitude(155000, 463000));
}

// PROJ's EPSG:28992 and the series agree to within a metre across the country,
// and the note says which transformation PROJ took.
TEST(RdConverter, ProjAndTheFormulaAgreeWithinAMetreOverTheCountry)
{
    RdConverter converter;
    const struct
    {
        double x, y;
    } places[] = {{121687, 487484}, {155000, 463000}, {176000, 317000}, {233000, 582000},
                  {13000, 380000},  {280000, 600000}, {100000, 400000}};
    for (const auto& p : places) {
        const RdConversion c = converter.convert(p.x, p.y);
        ASSERT_TRUE(c.projOk) << p.x << " " << p.y;
        EXPECT_EQ(c.formulaLat, rdToLatitude(p.x, p.y));
        EXPECT_LT(c.metresApart, 1.0) << p.x << " " << p.y;
        EXPECT_NEAR(c.metresApart, metresBetween(c.formulaLat, c.formulaLon, c.projLat, c.projLon), 1e-9);
    }
    const QString method = converter.projMethod();
    EXPECT_TRUE(method.contains(QLatin1String("Helmert")) || method.contains(QLatin1String("grid")))
        << method.toStdString();
    // A degree of latitude on the mean sphere.
    EXPECT_NEAR(metresBetween(52, 5, 53, 5), 111195, 1);
}
