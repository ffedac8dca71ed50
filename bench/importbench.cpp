// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include "geo/crstransform.h"

#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

namespace hx::bench {

namespace {

void writePoints(const QString& path, int points)
{
    const QByteArray name = QFile::encodeName(path);
    SHPHandle shp = SHPCreate(name.constData(), SHPT_POINT);
    DBFHandle dbf = DBFCreate(name.constData());
    DBFAddField(dbf, "Text", FTString, 40, 0);
    static const char* const keys[] = {"rectangular", "fx_beacon.fx", "a0000000000000000000000000000007"};
    for (int i = 0; i < points; ++i) {
        double x = 150000 + i % 1000;
        double y = 460000 + i / 1000;
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteStringAttribute(dbf, i, 0, keys[i % 3]);
    }
    DBFClose(dbf);
    SHPClose(shp);
}

void writeRdPrj(const QString& shpPath)
{
    QFile prj(prjPathFor(shpPath));
    if (prj.open(QIODevice::WriteOnly))
        prj.write(
            "PROJCS[\"RD_New\",GEOGCS[\"GCS_Amersfoort\",DATUM[\"D_Amersfoort\",SPHEROID[\"Bessel_1841\","
            "6377397.155,299.1528128]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]],"
            "PROJECTION[\"Double_Stereographic\"],PARAMETER[\"False_Easting\",155000.0],PARAMETER["
            "\"False_Northing\",463000.0],PARAMETER[\"Central_Meridian\",5.38763888888889],PARAMETER["
            "\"Scale_Factor\",0.9999079],PARAMETER[\"Latitude_Of_Origin\",52.1561605555556],UNIT[\"Meter\","
            "1.0]]");
}

void run()
{
    QTemporaryDir dir;
    BenchEditor editor(dir.path(), 2000);
    const QString target = dir.filePath(QStringLiteral("imported.xml"));
    const int sizes[2] = {1000, 10000};
    double seconds[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString points = dir.filePath(QStringLiteral("points%1.shp").arg(sizes[i]));
        writePoints(points, sizes[i]);
        seconds[i] = medianSeconds(
            [&] {
                if (!editor.import(points))
                    qFatal("bench: the import failed");
            },
            kRuns, [&] { editor.session.store.newXML(target); });
    }
    // The same 10,000 points with a .prj naming RD: read by PROJ in one batch.
    const QString named = dir.filePath(QStringLiteral("points10000.shp"));
    writeRdPrj(named);
    const double withPrj = medianSeconds(
        [&] {
            if (!editor.import(named))
                qFatal("bench: the import with a .prj failed");
        },
        kRuns, [&] { editor.session.store.newXML(target); });
    const double save = medianSeconds([&] { editor.session.store.saveXML(); });
    step(QStringLiteral("import 10,000 RD points, one undo step each"), seconds[1],
         {QStringLiteral("one save of the result"), save}, 20);
    step(QStringLiteral("import: per point at 10,000 against 1,000"), seconds[1] / sizes[1],
         {QStringLiteral("per point at 1,000"), seconds[0] / sizes[0]}, 1.2);
    step(QStringLiteral("import 10,000 points with a .prj (PROJ)"), withPrj,
         {QStringLiteral("the same without .prj"), seconds[1]}, 1.2);
}

const Section section("shapefile import", run);

} // namespace

} // namespace hx::bench
