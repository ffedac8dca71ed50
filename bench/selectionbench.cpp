// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include "catalogue/cataloguefilter.h"
#include "catalogue/cataloguemodel.h"
#include "common/appfolder.h"
#include "document/objectfragment.h"
#include "document/objectkind.h"
#include "document/objectselection.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementlistmodel.h"
#include "document/undohistory.h"
#include "properties/selectedproperties.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace hx::bench {

namespace {
constexpr int kSelected = 10000;
constexpr int kEntries = 20000;

// 10,000 objects, `step` apart from the object `first`.
std::vector<int> selectionOf(int first, int step)
{
    std::vector<int> out;
    for (int i = 0; i < kSelected; ++i)
        out.push_back(first + i * step);
    return out;
}

// Every fifth object: a selection spread over the whole file, the worst case
// for the rows that follow (one removed range per object).
std::vector<int> spreadSelection()
{
    return selectionOf(0, kObjects / kSelected);
}

// The generated file of 50,000 objects under the editor, with the list rows
// and the selection following it as they follow the windows' edits.
struct Bench
{
    QTemporaryDir dir;
    QByteArray file;
    PlacementDocument doc;
    UndoHistory undo{doc};
    PlacementEditor editor{doc, undo};
    PlacementListModel list{editor};
    ObjectSelection selection{editor};

    Bench()
    {
        AppFolder::set(dir.path());
        file = generatedPlacementFile(kObjects);
    }
    void load(const std::vector<int>& selected)
    {
        undo.clearUndoSteps();
        doc.loadBuffer(file);
        selection.setSelection(selected);
    }
};

// A verb on 10,000 of the 50,000 objects, with the list rows and the
// selection following it, against the same verb on one object: one snapshot,
// not 10,000.
void bulk()
{
    Bench b;
    PlacementEditor& editor = b.editor;
    ObjectSelection& selection = b.selection;
    const std::vector<int> set = spreadSelection();
    const auto reload = [&] { b.load(set); };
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
    PlacementDocument& doc = b.doc;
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
    b.undo.clearUndoSteps();
}

// The property grid over 10,000 selected generic buildings (every fourth
// object: one kind, and the kind with the most rows): their common rows
// built against reading each one's rows alone, and a value written to all
// of them against the same edit of one.
void grid()
{
    Bench b;
    SelectedProperties grid(b.editor);
    const std::vector<int> set = selectionOf(2, 4);
    const int current = set.front();
    std::size_t rows = 0;
    const auto load = [&] { b.load(set); };
    PlacementDocument& doc = b.doc;
    const Floor read{QStringLiteral("each one's rows read"),
                     medianSeconds(
                         [&] {
                             for (int i : set)
                                 rows += propertyRows(doc.object(i)).size();
                         },
                         kRuns, load)};
    step(QStringLiteral("property rows for 10,000 selected objects"),
         medianSeconds([&] { grid.show(set, current); }, kRuns, load), read, 2);
    int scale = -1;
    const auto shown = [&](const std::vector<int>& selected) {
        return [&, selected] {
            load();
            const std::vector<GridRow>& all = grid.show(selected, current);
            for (std::size_t r = 0; r < all.size(); ++r) {
                if (all[r].name == QLatin1String("scale"))
                    scale = int(r);
            }
        };
    };
    const Floor one{
        QStringLiteral("the same on one object"),
        medianSeconds([&] { grid.write(current, scale, QStringLiteral("2")); }, kRuns, shown({current}))};
    step(QStringLiteral("set a property on 10,000 selected objects (one step)"),
         medianSeconds([&] { grid.write(current, scale, QStringLiteral("2")); }, kRuns, shown(set)), one, 2);
    if (rows == 0 || scale < 0 || grid.targets().size() != set.size())
        note(QStringLiteral("the grid did not show the buildings' common rows"));
    b.undo.clearUndoSteps();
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
    // Entries come in tables, as the catalogue reads its libraries.
    std::vector<std::shared_ptr<EntryTable>> tables(20);
    for (auto& t : tables)
        t = std::make_shared<EntryTable>();
    for (int i = 0; i < kEntries; ++i)
        tables[std::size_t(i % 20)]->append(
            QStringLiteral("{%1-0000-4000}").arg(i, 8, 16, QChar(u'0')).toStdString(),
            QStringLiteral("object_%1_hangar").arg(i).toStdString());
    for (int c = 0; c < 20; ++c)
        model.addEntries(QStringLiteral("cat%1").arg(c), tables[std::size_t(c)]);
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

// A keystroke in the list's find bar over 50,000 objects: the session's find
// command with the current object following and the list's rows painted,
// beside a plain walk that reads one attribute of every object. Each text is
// new (none extends the one before), so every keystroke looks at every object.
void findKeystroke()
{
    QTemporaryDir dir;
    BenchEditor editor(dir.path(), 1000);
    const QString path = dir.filePath(QStringLiteral("find.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedPlacementFile(kObjects)) < 0)
        qFatal("bench: cannot write the file to find in");
    file.close();
    if (!editor.open(path))
        qFatal("bench: cannot open the file to find in");
    const PlacementDocument& doc = editor.session.document;
    std::size_t touched = 0;
    const Floor walk{QStringLiteral("walk over the objects"), medianSeconds([&] {
                         for (const pugi::xml_node& object : doc.objects())
                             touched += std::strlen(kindElement(object).first_attribute().value());
                     })};
    ObjectCommands& commands = editor.session.commands;
    ObjectFinder& finder = editor.session.finder;
    step(QStringLiteral("find bar opened (texts read, 50,000 objects)"),
         medianSeconds([&] { finder.prepare(); }, kRuns, [&] { finder.refreshNames(); }), walk);
    const QStringList fresh = {QStringLiteral("geb"), QStringLiteral("fx_"), QStringLiteral("object 12"),
                               QStringLiteral("rectangular"), QStringLiteral("ce97888c")};
    int k = 0;
    stepWithin(QStringLiteral("find, one keystroke (50,000 objects)"), medianSeconds([&] {
                   commands.findText(fresh[k++ % fresh.size()]);
                   editor.paint();
               }),
               walk, 0.050);
    const QStringList typed = {QStringLiteral("o"),    QStringLiteral("ob"),    QStringLiteral("obj"),
                               QStringLiteral("obje"), QStringLiteral("objec"), QStringLiteral("object")};
    k = 0;
    commands.findText(QString());
    step(QStringLiteral("find, a keystroke extending the text"), medianSeconds([&] {
             commands.findText(typed[k++ % typed.size()]);
             editor.paint();
         }),
         walk);
    if (touched == 0)
        qFatal("bench: the walk read nothing");
}

const Section bulkSection("several objects at once", bulk);
const Section gridSection("the property grid over several objects", grid);
const Section findSection("find in the list", findKeystroke);
const Section searchSection("catalogue search", search);
} // namespace

} // namespace hx::bench
