// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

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
    const double save = medianSeconds([&] { editor.session.store.saveXML(); });
    step(QStringLiteral("import 10,000 RD points, one undo step each"), seconds[1],
         {QStringLiteral("one save of the result"), save}, 20);
    step(QStringLiteral("import: per point at 10,000 against 1,000"), seconds[1] / sizes[1],
         {QStringLiteral("per point at 1,000"), seconds[0] / sizes[0]}, 1.2);
}

const Section section("shapefile import", run);

} // namespace

} // namespace hx::bench
