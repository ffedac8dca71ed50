// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include "geo/shapefileexchange.h"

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

// What the import command's sink does around the list's own add: one undo
// run, the document's index growing in place.
class EditorSink : public ShapefileImportSink
{
  public:
    explicit EditorSink(BenchEditor& e) : editor(e) {}
    void begin(qsizetype) override
    {
        editor.session.document.objects();
        editor.session.undo.beginAddRun();
        editor.session.document.setAppending(true);
    }
    void addPoint(const QString& key, double lat, double lon) override
    {
        if (!editor.addAtEnd(key, lat, lon))
            qFatal("bench: an imported point was refused");
    }
    void end() override
    {
        editor.session.document.setAppending(false);
        editor.session.undo.endAddRun();
    }

    BenchEditor& editor;
};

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
                EditorSink sink(editor);
                if (importSHP(points, sink).status != ImportStatus::Completed)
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
