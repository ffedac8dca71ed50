// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/crstransform.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <proj.h>

using namespace hx;

namespace {

// PROJ_DATA for the test's lifetime, put back after.
struct ProjDataPath
{
    QByteArray saved = qgetenv("PROJ_DATA");
    bool wasSet = qEnvironmentVariableIsSet("PROJ_DATA");
    explicit ProjDataPath(const QByteArray& path) { qputenv("PROJ_DATA", path); }
    ~ProjDataPath()
    {
        if (wasSet)
            qputenv("PROJ_DATA", saved);
        else
            qunsetenv("PROJ_DATA");
    }
};

} // namespace

// A grid by the RDNAPTRANS name in PROJ's data path is taken for RD; this one
// shifts nothing, so only the choice of operation shows it was read.
TEST(CrsTransform, TheRdGridIsTakenWhenItLiesInProjsDataPath)
{
    const QString gdalCreate = QStandardPaths::findExecutable(QStringLiteral("gdal_create"));
    if (gdalCreate.isEmpty())
        GTEST_SKIP() << "gdal_create (gdal-bin) is not installed";
    const CrsTransform::Created before = CrsTransform::create(QStringLiteral("EPSG:28992"));
    ASSERT_TRUE(before.transform) << before.reason.toStdString();
    if (before.transform->usesGrid())
        GTEST_SKIP() << "the RDNAPTRANS grid is installed here already";
    EXPECT_TRUE(before.transform->description().endsWith(QLatin1String("a Helmert transformation (no grid)")))
        << before.transform->description().toStdString();

    QTemporaryDir dir;
    QProcess gdal;
    gdal.start(gdalCreate,
               {QStringLiteral("-of"), QStringLiteral("GTiff"), QStringLiteral("-outsize"),
                QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("-bands"), QStringLiteral("2"),
                QStringLiteral("-ot"), QStringLiteral("Float32"), QStringLiteral("-burn"),
                QStringLiteral("0"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:4258"),
                QStringLiteral("-a_ullr"), QStringLiteral("2"), QStringLiteral("56"), QStringLiteral("8"),
                QStringLiteral("50"), dir.filePath(QStringLiteral("nl_nsgi_rdtrans2018.tif"))});
    ASSERT_TRUE(gdal.waitForFinished(60000));
    ASSERT_EQ(gdal.exitCode(), 0) << gdal.readAllStandardError().toStdString();

    // The grid's folder first, then wherever PROJ finds its database now.
    const ProjDataPath path(QFile::encodeName(dir.path()) + ':' + proj_info().searchpath);
    const CrsTransform::Created with = CrsTransform::create(QStringLiteral("EPSG:28992"));
    ASSERT_TRUE(with.transform) << with.reason.toStdString();
    EXPECT_TRUE(with.transform->usesGrid());
    EXPECT_EQ(with.transform->description(),
              QStringLiteral("Inverse of RD New + Amersfoort to ETRS89 (9), with the RDNAPTRANS grid"));
    double x = 121687, y = 487484;
    EXPECT_LT(with.transform->toWgs84(&x, &y, 1), 0);
    EXPECT_NEAR(y, 52.375231, 1e-5); // the projection alone: the grid adds no shift
}

// A PROJ string is the system it describes, as PROJ's own tools read it,
// whether or not it says "+type=crs"; what describes an operation stays refused.
TEST(CrsTransform, AProjStringNamesTheSystemItDescribes)
{
    struct Case
    {
        const char* definition;
        const char* sameAs; // nullptr: refused as no reference system
    };
    const Case cases[] = {
        {"+proj=utm +zone=31 +datum=WGS84", "EPSG:32631"},
        {"  proj=utm zone=31 datum=WGS84 units=m ", "EPSG:32631"},
        {"+proj=utm +zone=31 +datum=WGS84 +type=crs", "EPSG:32631"},
        {"+proj=sterea +lat_0=52.15616055555555 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 "
         "+y_0=463000 +ellps=bessel +towgs84=565.417,50.3319,465.552,-0.398957,0.343988,-1.8774,4.0725 "
         "+units=m +no_defs",
         "EPSG:28992"},
        {"+proj=helmert +x=1", nullptr},
        {"+proj=pipeline +step +proj=utm +zone=31", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const CrsTransform::Created made = CrsTransform::create(QString::fromLatin1(c.definition));
        if (!c.sameAs) {
            EXPECT_FALSE(made.transform);
            EXPECT_TRUE(made.reason.contains(QLatin1String("not a coordinate reference system")))
                << qPrintable(made.reason);
            continue;
        }
        ASSERT_TRUE(made.transform) << qPrintable(made.reason);
        const CrsTransform::Created reference = CrsTransform::create(QString::fromLatin1(c.sameAs));
        ASSERT_TRUE(reference.transform);
        double x[] = {155000, 500000}, y[] = {463000, 5800000};
        double rx[] = {155000, 500000}, ry[] = {463000, 5800000};
        ASSERT_EQ(made.transform->toWgs84(x, y, 2), -1);
        ASSERT_EQ(reference.transform->toWgs84(rx, ry, 2), -1);
        // Within about ten metres: the RD string's seven parameters against
        // the registry's own operation.
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(x[i], rx[i], 1e-4);
            EXPECT_NEAR(y[i], ry[i], 1e-4);
        }
    }
}
