// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "document/objecttemplates.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"

#include <QTemporaryDir>

namespace hx::bench {

namespace {
// One edit of the placement list in the middle of a large file: what the
// document side and the list model do, the undo snapshot included where the
// edit takes one. Each should cost about one pass over the file, not more.
void run()
{
    QTemporaryDir dir;
    AppFolder::set(dir.path());
    PlacementDocument doc;
    doc.loadBuffer(generatedPlacementFile(kObjects));
    PlacementListModel model(doc);
    UndoHistory undo(doc);
    BuildingTemplates templates;
    const int middle = kObjects / 2;
    const double snapshot = bestSeconds([&] { (void)undo.saveUndoStep(UndoChangeParameter); });
    report("snapshot (undo step, written)", snapshot, "serialise", floors().serialise);
    report("add before the middle object", bestSeconds([&] {
               const pugi::xml_node created =
                   insertNewObject(doc, QStringLiteral("rectangular"), doc.object(middle), {}, templates);
               model.objectInserted(doc.indexOf(created));
           }),
           "parse", floors().parse);
    report("move the middle object up", bestSeconds([&] {
               const pugi::xml_node moved = doc.object(middle);
               const pugi::xml_node other = moveObjectPair(moved, true);
               doc.structureChanged();
               model.objectsSwapped(moved, other);
               doc.objects(); // the index the list reads its rows through again
           }),
           "parse", floors().parse);
    report("remove the middle object", bestSeconds([&] {
               removeObjectPair(doc.object(middle));
               doc.structureChanged();
               model.objectRemoved(middle);
               doc.objects();
           }),
           "parse", floors().parse);
    report("property rows and an edit", bestSeconds([&] {
               const std::vector<PropertyRow> rows = propertyRows(doc.object(middle));
               writeProperty(doc.object(middle), rows.front().address, QStringLiteral("52.1"));
               doc.objectChanged(middle);
           }),
           "parse", floors().parse);
    report("undo (read back, list refilled)", bestSeconds([&] { undo.undoLastStep(); }), "parse",
           floors().parse);
    undo.clearUndoSteps();
}

const Section section("placement list", run);
} // namespace

} // namespace hx::bench
