// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "catalogue/cataloguemodel.h"
#include "catalogue/cataloguesources.h"
#include "catalogue/localmodels.h"
#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"
#include "geo/scalerandomizer.h"
#include "geo/shapefileexchange.h"

#include <QTemporaryDir>

namespace hx::bench {

namespace {
constexpr int kModels = 2000;

// The generated file with its objects placing local models: every second one
// the first model, the rest spread over all of them.
QByteArray fileWithLocalModels()
{
    QByteArray x = "<?xml version=\"1.0\"?>\r\n<FSData version=\"9.0\">\r\n";
    for (int i = 0; i < kModels; ++i)
        x += QStringLiteral("<ModelData name=\"{%1}\" sourceFile=\"m%1.mdl\"/>\r\n").arg(i).toUtf8();
    for (int i = 0; i < kObjects; ++i)
        x += QStringLiteral("<!-- object %1 --><SceneryObject lat=\"52.1\" lon=\"5.2\" alt=\"0\">"
                            "<LibraryObject name=\"{%2}\" scale=\"1\"/></SceneryObject>\r\n")
                 .arg(i)
                 .arg(i % 2 ? 0 : i % kModels)
                 .toUtf8();
    return x + "</FSData>\r\n";
}

// The tree the catalogue rebuilds: its local models as entries under one node.
void fillCatalogue(CatalogueModel& model, const PlacementDocument& doc)
{
    model.beginRebuild();
    model.clear();
    model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
    model.add(QStringLiteral("root"), QStringLiteral("local"), QStringLiteral("MDL objects"));
    model.addEntries(QStringLiteral("local"), localModelEntries(doc.models()));
    model.endRebuild();
}

void run()
{
    QTemporaryDir dir;
    const QString previousApp = AppFolder::path();
    AppFolder::set(dir.path());
    const QByteArray file = fileWithLocalModels();
    PlacementDocument doc;
    doc.loadBuffer(file);
    CatalogueModel catalogue;
    report("catalogue of 2,000 local models", bestSeconds([&] { fillCatalogue(catalogue, doc); }), "parse",
           floors().parse);
    const ObjectNameLookup nameOf = [&](const QString& key) {
        return catalogue.contains(key) ? catalogue.text(key) : QStringLiteral("!unknown!");
    };
    UndoHistory listUndo(doc);
    PlacementEditor editor(doc, listUndo);
    PlacementListModel list(editor);
    list.setNameLookup(nameOf);
    report("list filled, every cell read once", bestSeconds([&] {
               list.refill();
               for (int r = 0; r < list.rowCount(); ++r)
                   for (int c = 0; c < list.columnCount(); ++c)
                       (void)list.cellText(r, c);
           }),
           "parse", floors().parse);
    const QString name = nameOf(toQString(kindElement(doc.object(1)).attribute("name").value()));
    report("scale randomizer (25,000 of them)", bestSeconds([&] {
               randomizeScales(doc, nameOf, name, QStringLiteral("0.5"), QStringLiteral("1.5"),
                               [] { return 0.5f; });
           }),
           "parse", floors().parse);
    report("shapefile export",
           bestSeconds([&] { exportSHP(dir.filePath(QStringLiteral("all.shp")), doc, nameOf); }), "parse",
           floors().parse);
    PlacementDocument fresh;
    const double reload = bestSeconds([&] { fresh.loadBuffer(file); });
    report("remove a model placed 25,000 times", bestSeconds([&] {
                                                     fresh.loadBuffer(file);
                                                     removeLocalModel(fresh, QStringLiteral("{0}"));
                                                 }) - reload,
           "parse", floors().parse);
    UndoHistory undo(doc);
    const auto tenSteps = [&] {
        for (int i = 0; i < 10; ++i)
            (void)undo.saveUndoStep(UndoChangeParameter);
    };
    report("closing with 10 undo steps", medianSeconds([&] { undo.clearUndoSteps(); }, kRuns, tenSteps),
           "serialise", floors().serialise);
    AppFolder::set(previousApp);
}

const Section section("whole-file steps", run);
} // namespace

} // namespace hx::bench
