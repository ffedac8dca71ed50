// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "catalogue/cataloguefilter.h"
#include "catalogue/cataloguemodel.h"
#include "common/appfolder.h"
#include "document/objectfragment.h"
#include "document/objectselection.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"

#include <QTemporaryDir>

namespace hx::bench {

namespace {
constexpr int kSelected = 10000;
constexpr int kEntries = 20000;

// Every fifth object: a selection spread over the whole file, the worst case
// for the rows that follow (one removed range per object).
std::vector<int> spreadSelection()
{
    std::vector<int> out;
    for (int i = 0; i < kSelected; ++i)
        out.push_back(i * (kObjects / kSelected));
    return out;
}

// A verb on 10,000 of the 50,000 objects, with the list rows and the
// selection following it, against the same verb on one object: one snapshot,
// not 10,000.
void bulk()
{
    QTemporaryDir dir;
    AppFolder::set(dir.path());
    const QByteArray file = generatedPlacementFile(kObjects);
    PlacementDocument doc;
    UndoHistory undo(doc);
    PlacementEditor editor(doc, undo);
    PlacementListModel list(editor);
    ObjectSelection selection(editor);
    const std::vector<int> set = spreadSelection();
    const auto reload = [&] {
        undo.clearUndoSteps();
        doc.loadBuffer(file);
        selection.setSelection(set);
    };
    const Floor single{QStringLiteral("remove one object (with its step)"),
                       medianSeconds([&] { editor.removeObjects({kObjects / 2}); }, kRuns, reload)};
    step(single.name, single.seconds, {QStringLiteral("parse"), floors().parse});
    step(QStringLiteral("remove 10,000 of 50,000 (one step)"),
         medianSeconds([&] { editor.removeObjects(set); }, kRuns, reload), single, 2);
    step(QStringLiteral("move 10,000 of 50,000 down"),
         medianSeconds(
             [&] {
                 selection.beginBatch();
                 editor.moveObjectsDown(set);
                 selection.endBatch();
             },
             kRuns, reload),
         single, 2);
    step(QStringLiteral("set scale on 10,000 of 50,000 (one step)"),
         medianSeconds([&] { editor.setPropertyOf(set, QStringLiteral("scale"), QStringLiteral("2")); },
                       kRuns, reload),
         single, 2);
    // Ctrl+C and Ctrl+V as the commands do them: the text of the selection,
    // then that text read back and pasted after an object in the middle.
    reload();
    QString copied;
    step(QStringLiteral("copy 10,000 of 50,000 as text"),
         medianSeconds([&] { copied = ObjectFragment::ofObjects(doc, set).text(); }), single);
    step(QStringLiteral("paste 10,000 of 50,000 (one step)"),
         medianSeconds(
             [&] {
                 const ObjectFragment::Read read = ObjectFragment::fromText(copied);
                 editor.pasteObjects(read.fragment, {kObjects / 2}, [] { return QString(); });
             },
             kRuns, reload),
         single, 2);
    undo.clearUndoSteps();
}

// Walks what a view that opens every category asks of the filter.
int walk(const CatalogueFilter& filter, const QModelIndex& parent = {})
{
    int n = 0;
    for (int r = 0; r < filter.rowCount(parent); ++r)
        n += 1 + walk(filter, filter.index(r, 0, parent));
    return n;
}

// One keystroke in the catalogue's search box: the filter run again over a
// 20,000-entry library and the tree it leaves walked as the opened view does.
void search()
{
    CatalogueModel model;
    model.beginRebuild();
    model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
    for (int c = 0; c < 20; ++c)
        model.add(QStringLiteral("root"), QStringLiteral("cat%1").arg(c),
                  QStringLiteral("Category %1").arg(c));
    for (int i = 0; i < kEntries; ++i)
        model.add(QStringLiteral("cat%1").arg(i % 20),
                  QStringLiteral("{%1-0000-4000}").arg(i, 8, 16, QChar(u'0')),
                  QStringLiteral("object_%1_hangar").arg(i));
    model.endRebuild();
    CatalogueFilter filter(model);
    const QStringList keystrokes = {QStringLiteral("h"),    QStringLiteral("ha"), QStringLiteral("han"),
                                    QStringLiteral("hang"), QStringLiteral("12"), QString()};
    int k = 0;
    const double floor = medianSeconds([&] { walk(filter); });
    step(QStringLiteral("catalogue search, one keystroke (20,000 entries)"), medianSeconds([&] {
             filter.setSearchText(keystrokes[k++ % keystrokes.size()]);
             walk(filter);
         }),
         {QStringLiteral("walk of the whole tree"), floor});
}

const Section bulkSection("several objects at once", bulk);
const Section searchSection("catalogue search", search);
} // namespace

} // namespace hx::bench
