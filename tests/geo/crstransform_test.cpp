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
