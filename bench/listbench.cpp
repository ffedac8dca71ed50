// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"

#include <QTemporaryDir>

namespace hx::bench {

namespace {
// One edit of the placement list in the middle of a large file, through the
// editor's verbs with the list rows following them, the undo snapshot
// included where the verb takes one. Each should cost about one pass over the
// file, not more.
void run()
{
    QTemporaryDir dir;
    AppFolder::set(dir.path());
    PlacementDocument doc;
    doc.loadBuffer(generatedPlacementFile(kObjects));
    UndoHistory undo(doc);
    PlacementEditor editor(doc, undo);
    PlacementListModel model(editor);
    model.refill();
    const int middle = kObjects / 2;
    const double snapshot = bestSeconds([&] { (void)undo.saveUndoStep(UndoChangeParameter); });
    report("snapshot (undo step, written)", snapshot, "serialise", floors().serialise);
    report("add before the middle object (with its step)", bestSeconds([&] {
               editor.addNewObject(QStringLiteral("rectangular"), middle, {});
               doc.objects(); // the index the list reads its rows through again
           }),
           "parse", floors().parse);
    report("move the middle object up", bestSeconds([&] {
               editor.moveUp(middle);
               doc.objects();
           }),
           "parse", floors().parse);
    report("remove the middle object (with its step)", bestSeconds([&] {
               editor.removeObject(middle);
               doc.objects();
           }),
           "parse", floors().parse);
    report("property rows and an edit (with its step)", bestSeconds([&] {
               editor.showProperties(middle);
               editor.setProperty(middle, 0, QStringLiteral("52.1"));
           }),
           "parse", floors().parse);
    report("undo (read back, list refilled)", bestSeconds([&] { editor.undo(); }), "parse", floors().parse);
    undo.clearUndoSteps();
}

const Section section("placement list", run);
} // namespace

} // namespace hx::bench
