// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "common/appfolder.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"
#include "geo/editorimport.h"
#include "geo/shapefileexchange.h"

#include <QElapsedTimer>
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
    static const char* const keys[] = {"rectangular", "fx_beacon.fx", "ce97888c4988454d39db07a908b86d01"};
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

double importSeconds(const QString& path)
{
    PlacementDocument doc;
    UndoHistory undo(doc);
    PlacementEditor editor(doc, undo);
    PlacementListModel rows(editor);
    return bestSeconds([&] {
        doc.createEmpty();
        undo.reset();
        EditorImportSink sink(editor, 0);
        importSHP(path, sink);
    });
}

} // namespace

void benchShapefileImport()
{
    QTemporaryDir dir;
    const QString previousApp = AppFolder::path();
    AppFolder::set(dir.path()); // the import's one snapshot goes here
    double perPoint[2] = {};
    const int sizes[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("points%1.shp").arg(sizes[i]));
        writePoints(path, sizes[i]);
        perPoint[i] = importSeconds(path) / sizes[i];
        note(QStringLiteral("shapefile import of %1 points into an empty file: %2 us per point")
                 .arg(sizes[i])
                 .arg(perPoint[i] * 1e6, 0, 'f', 2));
    }
    note(QStringLiteral("per-point ratio 10,000 / 1,000: %1 (1 means linear)")
             .arg(perPoint[1] / perPoint[0], 0, 'f', 2));
    AppFolder::set(previousApp);
}

const Section section("shapefile import", benchShapefileImport);

} // namespace hx::bench
