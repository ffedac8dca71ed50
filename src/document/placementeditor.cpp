// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementeditor.h"

#include "document/objectfragment.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/undohistory.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace hx {

namespace {
// Carries out edits on the open placement document and tells the views which rows changed. An edit
// checks its input, takes an undo step, changes the nodes and notifies the document so that its
// index follows; moves take no step and pass the document's change gate themselves. Beside the
// undo steps it records the rows added or removed, so that an undo can say what was taken back. It
// also keeps the addresses behind the property table, which belong to one object and are dropped
// when that object or the whole tree goes.
bool within(const pugi::xml_node& outer, pugi::xml_node inner)
{
    // The climb starts at `inner`, so a node lies within itself; a null `inner` lies in nothing.
    for (; inner; inner = inner.parent()) {
        if (inner == outer)
            return true;
    }
    return false;
}

// Tested before an undo step is taken, so objects of other kinds are passed over without leaving
// one.
bool retargetable(const pugi::xml_node& object)
{
    const ObjectKind kind = objectKind(object);
    return kind == ObjectKind::LibraryObject || kind == ObjectKind::Effect;
}

EditResult done(int index)
{
    return {EditStatus::Done, index};
}

// No undo step could be taken and nothing was changed. Where there was nothing to edit, a default
// EditResult is returned instead.
EditResult refused()
{
    return {EditStatus::Refused, -1};
}
} // namespace

// Needs the ranges ascending and without overlap, as removeObjects builds them. With rows 2 to 4
// and row 8 removed, row 9 becomes 5 in both values. Row 3 is gone itself: it gets -1 and 2, the
// row where the first survivor after its range moves up to.
PlaceAfterRemoval placeAfterRemoval(const ObjectRanges& ranges, int index)
{
    int gone = 0;
    for (const ObjectRange& r : ranges) {
        if (index < r.first)
            break;
        if (index < r.first + r.count)
            return {-1, r.first - gone};
        gone += r.count;
    }
    return {index - gone, index - gone};
}

// Holds references to the document and the history and owns neither, so both must outlive the
// editor's use of them.
PlacementEditor::PlacementEditor(PlacementDocument& document, UndoHistory& undo, QObject* parent)
    : QObject(parent), m_document(document), m_undo(undo)
{
    connect(&document, &PlacementDocument::documentReplaced, this, &PlacementEditor::documentReplaced);
    connect(&document, &PlacementDocument::documentClosed, this, [this] {
        forgetTable();
        m_stepRows.clear();
        m_removedRows.clear();
        Q_EMIT documentClosed();
    });
    connect(&document, &PlacementDocument::objectModified, this, &PlacementEditor::objectChanged);
    connect(&undo, &UndoHistory::restored, this, &PlacementEditor::restoredStep);
}

PlacementEditor::~PlacementEditor() = default;

void PlacementEditor::documentReplaced()
{
    forgetTable();
    // The row records must survive the replacement that an undo makes, because restoredStep still
    // has to read the one for the step taken back.
    if (!m_undoing) {
        m_stepRows.clear();
        m_removedRows.clear();
    }
    // An undo replaces the document too; its views follow documentReset.
    if (!m_undoing)
        Q_EMIT documentLoaded();
}

// Entry i of m_stepRows belongs to undo step i. The edit that called this may fill the new blank
// entry through recordAdded or recordRemoved.
bool PlacementEditor::takeStep(int kind)
{
    if (!m_document.isOpen() || !m_undo.saveUndoStep(kind))
        return false;
    const int step = m_undo.count() - 1;
    // Cuts off records of steps that no longer exist and adds blank ones for steps taken without
    // this method. With 5 steps in the history, the new one included, and 3 records, it grows to 4
    // and the next line adds the fifth.
    m_stepRows.resize(size_t(step));
    m_stepRows.emplace_back();
    // Removed rows noted under this step number or a later one belong to steps that were undone.
    m_removedRows.erase(m_removedRows.lower_bound(step), m_removedRows.end());
    return true;
}

// Fills the entry that takeStep has just added, so it may only follow a granted step of the same
// edit.
void PlacementEditor::recordAdded(int first, int count)
{
    if (!m_stepRows.empty())
        m_stepRows.back() = {UndoneRows::Added, {first, count}};
}

void PlacementEditor::recordRemoved(const ObjectRanges& ranges)
{
    if (m_stepRows.empty())
        return;
    m_stepRows.back().what = UndoneRows::Removed;
    std::vector<int>& restored = m_removedRows[int(m_stepRows.size()) - 1];
    restored.clear();
    // The first row of each range is enough, as the objects nested in it come back with it. The
    // rows are those before the removal, which are the right ones again once it is undone.
    for (const ObjectRange& r : ranges)
        restored.push_back(r.first);
}

// The history has one step fewer: the one at its count was taken back.
void PlacementEditor::restoredStep()
{
    forgetTable();
    const int step = m_undo.count();
    m_undone = {};
    if (step >= 0 && size_t(step) < m_stepRows.size()) {
        m_undone.what = m_stepRows[size_t(step)].what;
        m_undone.added = m_stepRows[size_t(step)].added;
        if (const auto removed = m_removedRows.find(step); removed != m_removedRows.end())
            m_undone.restored = std::move(removed->second);
        m_stepRows.resize(size_t(step));
        m_removedRows.erase(m_removedRows.lower_bound(step), m_removedRows.end());
    }
    // m_undone describes the undone step only while this signal runs, so views have to read it
    // inside their slot. It is emptied afterwards so that no later reset is mistaken for this
    // undo.
    Q_EMIT documentReset();
    m_undone = {};
}

void PlacementEditor::forgetTable()
{
    m_addresses.clear();
    m_tableObject = pugi::xml_node();
}

// ---- the property address table

std::vector<PropertyRow> PlacementEditor::showProperties(int index)
{
    // Forgotten first, so that an invalid index leaves no table instead of the previous object's.
    forgetTable();
    const pugi::xml_node object = m_document.isOpen() ? m_document.object(index) : pugi::xml_node();
    if (!object)
        return {};
    std::vector<PropertyRow> rows = propertyRows(object);
    // One address per row in the same order, so that a row number from the view leads back to what
    // it shows.
    for (const PropertyRow& r : rows)
        m_addresses.push_back(r.address);
    m_tableObject = object;
    return rows;
}

// A row out of range gives a default address, which setProperty tests with exists() before it
// writes.
PropertyAddress PlacementEditor::propertyAddress(int propertyRow) const
{
    return propertyRow >= 0 && size_t(propertyRow) < m_addresses.size() ? m_addresses[size_t(propertyRow)]
                                                                        : PropertyAddress{};
}

int PlacementEditor::propertiesObject() const
{
    // The table remembers the node and not its row, since rows shift when objects are added,
    // removed or moved.
    return m_tableObject && m_document.isOpen() ? m_document.indexOf(m_tableObject) : -1;
}

// ---- single objects

EditResult PlacementEditor::setProperty(int objectIndex, int propertyRow, const QString& value)
{
    const pugi::xml_node object = m_document.isOpen() ? m_document.object(objectIndex) : pugi::xml_node();
    // Only the object the address table describes can be written.
    if (!object || object != m_tableObject || !propertyAddress(propertyRow).exists())
        return {};
    if (!takeStep(UndoChangeParameter))
        return refused();
    // When nothing was written, no change is announced, but the undo step is already taken and the
    // edit still counts as done.
    if (writeProperty(object, propertyAddress(propertyRow), value))
        m_document.objectChanged(objectIndex);
    return done(objectIndex);
}

EditResult PlacementEditor::addNewObject(const QString& key, int before, const NewObjectPlace& place)
{
    if (!m_document.isOpen() || key.isEmpty())
        return {};
    // A row out of range comes to the same null anchor as kAtEnd.
    const pugi::xml_node anchor = before == kAtEnd ? pugi::xml_node() : m_document.object(before);
    if (!takeStep(UndoAddObject))
        return refused();
    const pugi::xml_node created = insertNewObject(m_document, key, anchor, place, m_templates);
    const int index = m_document.indexOf(created);
    recordAdded(index, 1);
    Q_EMIT objectsInserted(index, 1);
    return done(index);
}

EditResult PlacementEditor::UpdateObject(int index, const QString& key)
{
    const pugi::xml_node object = m_document.isOpen() ? m_document.object(index) : pugi::xml_node();
    // The checks stand before takeStep, so a call that can do nothing leaves no empty undo step
    // behind.
    if (!object || key.isEmpty() || !retargetable(object))
        return {};
    if (!takeStep(UndoChangeParameter))
        return refused();
    retargetObject(object, key);
    m_document.objectChanged(index);
    return done(index);
}

EditResult PlacementEditor::switchRoofType(int index)
{
    const pugi::xml_node object = m_document.isOpen() ? m_document.object(index) : pugi::xml_node();
    const pugi::xml_node building = buildingElement(object);
    if (!building)
        return {};
    if (!takeStep(UndoChangeParameter))
        return refused();
    applyRoofType(building);
    m_document.objectChanged(index);
    return done(index);
}

EditResult PlacementEditor::moveUp(int index)
{
    return moveObject(index, true);
}

EditResult PlacementEditor::moveDown(int index)
{
    return moveObject(index, false);
}

// Moves carry no undo step of their own, as the list's moves never had one.
EditResult PlacementEditor::moveObject(int index, bool upwards)
{
    const pugi::xml_node moved = m_document.isOpen() ? m_document.object(index) : pugi::xml_node();
    if (!moved)
        return {};
    m_document.aboutToChange(); // no undo step grants this change
    const pugi::xml_node other = moveObjectPair(moved, upwards);
    if (!other)
        return {};
    // The document has not been told of the move yet, so this is still the neighbour's old row.
    // Moving row 5 up past row 4 gives 4 as the upper row of the pair.
    const int otherIndex = m_document.indexOf(other);
    const int upper = std::min(index, otherIndex);
    // Objects that held others took them along, and a neighbour of the same
    // parent may stand past objects of an element between them: the rows are
    // then no plain exchange.
    if (std::abs(index - otherIndex) == 1 && !holdsObjects(moved) && !holdsObjects(other)) {
        m_document.objectsSwapped(upper);
        Q_EMIT objectsSwapped(upper);
    } else {
        m_document.structureChanged();
        Q_EMIT objectsReset();
    }
    // Looked up again, because the object now stands at another row.
    return done(m_document.indexOf(moved));
}

EditResult PlacementEditor::removeObject(int index)
{
    return removeObjects({index});
}

// ---- sets

std::vector<int> PlacementEditor::validSorted(std::vector<int> indices) const
{
    // Gives valid rows in ascending order, each once; removeObjects and moveObjects rely on that
    // order. In a document of 5 objects, {5, 2, 2, -1} becomes {2}. With no document open the
    // count is 0 and nothing remains.
    const int count = m_document.isOpen() ? m_document.objectCount() : 0;
    std::erase_if(indices, [count](int i) { return i < 0 || i >= count; });
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

EditResult PlacementEditor::removeObjects(std::vector<int> indices)
{
    indices = validSorted(std::move(indices));
    if (indices.empty())
        return {};
    if (!takeStep(UndoRemoveObject))
        return refused();
    // Objects nested in another removed one go with it.
    ObjectRanges ranges;
    std::vector<pugi::xml_node> removed;
    for (int i : indices) {
        // If object 2 holds objects 3 and 4, its range is first 2, count 3, so rows 3 and 4 are
        // skipped and row 5 starts a range of its own.
        if (!ranges.empty() && i < ranges.back().first + ranges.back().count)
            continue;
        const pugi::xml_node object = m_document.object(i);
        ranges.push_back({i, 1 + int(descendantsNamed(object, "SceneryObject").size())});
        // The nodes are only collected here: ranges and counts must describe the tree before the
        // first removal.
        removed.push_back(object);
    }
    for (const pugi::xml_node& object : removed) {
        // Tested while the object is still in the tree, as the table may show an object nested in
        // it, found by climbing parents.
        if (within(object, m_tableObject))
            forgetTable();
        removeObjectPair(object);
    }
    m_document.structureChanged();
    recordRemoved(ranges);
    Q_EMIT objectsRemoved(ranges);
    const int count = m_document.objectCount();
    // The row to go on with is the one that moved into the first gap, or the last row left:
    // removing row 9 of rows 0 to 9 gives 8. An empty document gives -1.
    EditResult result = done(count == 0 ? -1 : std::min(indices.front(), count - 1));
    for (const ObjectRange& r : ranges)
        result.objects += r.count;
    return result;
}

EditResult PlacementEditor::moveObjectsUp(std::vector<int> indices)
{
    return moveObjects(std::move(indices), true);
}

EditResult PlacementEditor::moveObjectsDown(std::vector<int> indices)
{
    return moveObjects(std::move(indices), false);
}

// A set moves as a block within each parent: an object stays when its parent
// holds no object beyond it in that direction, or when the neighbour it
// would pass is one of the set that stayed. The objects are taken by node, as
// an object that moves carries the objects nested in it to other indices.
// Exchanges of two plain rows are told one by one; once a move is none
// (objects holding others, or rows of another element between them), the
// rest are made on the nodes alone and the views are reset once, so a block
// of many holders costs one walk of the document, not one per object.
EditResult PlacementEditor::moveObjects(std::vector<int> indices, bool upwards)
{
    std::vector<pugi::xml_node> set;
    for (int i : validSorted(std::move(indices)))
        set.push_back(m_document.object(i));
    if (!set.empty())
        m_document.aboutToChange(); // no undo step grants this change
    // The set is worked through from the side it moves towards, so each object makes room for the
    // next. Taking neighbours 3 and 4 downwards in ascending order would move 3 past 4 and then 4
    // back past 3, changing nothing.
    if (!upwards)
        std::reverse(set.begin(), set.end());
    std::unordered_set<const void*> stayed;
    bool reshaped = false;
    pugi::xml_node first; // the first moved object in document order
    for (const pugi::xml_node& object : set) {
        const pugi::xml_node neighbour = neighbourObject(object, upwards);
        if (!neighbour || stayed.contains(neighbour.internal_object())) {
            stayed.insert(object.internal_object());
            continue;
        }
        int upper = -1;
        // After a move that was no plain exchange the index no longer matches the tree, so rows
        // are not asked for again until structureChanged below.
        if (!reshaped) {
            const int index = m_document.indexOf(object);
            const int other = m_document.indexOf(neighbour);
            reshaped = std::abs(index - other) != 1 || holdsObjects(object) || holdsObjects(neighbour);
            upper = std::min(index, other);
        }
        // The rows were read before this call, and the document hears of the exchange only after
        // it: objectsSwapped expects an index that still shows the old order.
        if (!moveObjectPair(object, upwards)) {
            stayed.insert(object.internal_object());
            continue;
        }
        if (!reshaped) {
            m_document.objectsSwapped(upper);
            Q_EMIT objectsSwapped(upper);
        }
        // Upwards the first object moved is the topmost one; downwards the set runs from its end,
        // so the last one moved is.
        if (!upwards || !first)
            first = object;
    }
    if (reshaped) {
        m_document.structureChanged();
        Q_EMIT objectsReset();
    }
    return first ? done(m_document.indexOf(first)) : EditResult{};
}

// One undo step over the objects of the set `applies` takes, taken before
// the first change; each object `change` wrote is told.
EditResult PlacementEditor::changeEach(std::vector<int> indices,
                                       const std::function<bool(const pugi::xml_node&)>& applies,
                                       const std::function<bool(pugi::xml_node)>& change,
                                       std::vector<int>* written)
{
    bool stepTaken = false;
    EditResult result;
    for (int i : validSorted(std::move(indices))) {
        const pugi::xml_node object = m_document.object(i);
        // `applies` runs directly before `change` on the same object; setPropertyOf relies on
        // that.
        if (!applies(object))
            continue;
        // The step is taken at the first object that applies and shared by the rest, so a set
        // without one leaves no step. A refusal can only come before the first change.
        if (!stepTaken && !(stepTaken = takeStep(UndoChangeParameter)))
            return refused();
        if (!change(object))
            continue;
        if (written)
            written->push_back(i);
        m_document.objectChanged(i);
        // Keeps the row of the first object written; if none was, the result stays empty even
        // though a step may have been taken.
        if (!result)
            result = done(i);
    }
    return result;
}

EditResult PlacementEditor::setPropertyOf(std::vector<int> indices, const QString& name, const QString& value,
                                          std::vector<int>* written)
{
    // Shared by the two lambdas: `has` fills it for the object at hand and the change reads it
    // right after, as the same property may have another address in the next object.
    PropertyAddress address;
    const QByteArray wanted = name.toUtf8();
    const auto has = [&](const pugi::xml_node& object) {
        address = namedPropertyAddress(object, wanted.constData());
        return address.exists();
    };
    return changeEach(
        std::move(indices), has, [&](pugi::xml_node object) { return writeProperty(object, address, value); },
        written);
}

EditResult PlacementEditor::retargetObjects(std::vector<int> indices, const QString& key)
{
    return changeEach(
        std::move(indices),
        [&](const pugi::xml_node& object) { return !key.isEmpty() && retargetable(object); },
        [&](pugi::xml_node object) {
            retargetObject(object, key);
            return true;
        });
}

EditResult PlacementEditor::switchRoofTypes(std::vector<int> indices)
{
    return changeEach(
        std::move(indices), [](const pugi::xml_node& object) { return bool(buildingElement(object)); },
        [](pugi::xml_node object) {
            applyRoofType(buildingElement(object));
            return true;
        });
}

PasteResult PlacementEditor::pasteObjects(const ObjectFragment& fragment, const PasteTarget& target,
                                          const std::function<QString()>& newName)
{
    PasteResult result;
    if (!m_document.isOpen() || fragment.isEmpty())
        return result;
    // Planned before the step, since the plan decides which kind of step it is. newName may
    // therefore have been called even when the step is then refused.
    const PastePlan plan = planPaste(m_document, fragment, newName);
    if (!takeStep(plan.declaresModels() ? UndoAddModel : UndoAddObject)) {
        result.edit = refused();
        return result;
    }
    const PasteOutcome outcome = applyPaste(m_document, fragment, plan, target);
    // applyPaste has already notified the document, so this lookup sees the new tree. The pasted
    // objects stand one after another with the nested ones among them, so a first row and a count
    // describe them all.
    const int first = m_document.indexOf(outcome.first);
    recordAdded(first, outcome.objects);
    Q_EMIT objectsInserted(first, outcome.objects);
    result.edit = done(first);
    result.objects = outcome.objects;
    result.declared = outcome.declared;
    // Counts only models given a fresh name, not those whose objects took a name the document
    // already had.
    result.renamed = plan.fresh;
    return result;
}

// ---- free-form changes

EditResult PlacementEditor::changeDocument(int kind, const std::function<bool(PlacementDocument&)>& change)
{
    if (!takeStep(kind))
        return refused();
    // A copy is needed: objects() refills its vector in place, and a reference would be compared
    // with itself below.
    const std::vector<pugi::xml_node> before = m_document.objects();
    const bool changed = change(m_document);
    // Told even when `change` reports false, so the comparison below reads a fresh index.
    m_document.structureChanged();
    // A change beside the objects (a model declared) leaves the views alone.
    if (m_document.objects() != before) {
        forgetTable();
        Q_EMIT objectsReset();
    }
    return changed ? done(-1) : EditResult{};
}

EditResult
PlacementEditor::changeObjects(int kind, const std::function<void(const std::function<bool()>& step)>& change)
{
    // `change` has to call the function it is given before its first write and go on only when
    // that returns true. The first call takes the step and later calls repeat its answer, so the
    // whole run has at most one step.
    enum { NotYet, Taken, Refused } step = NotYet;
    change([&] {
        if (step == NotYet)
            step = takeStep(kind) ? Taken : Refused;
        return step == Taken;
    });
    if (step == Refused)
        return refused();
    return step == Taken ? done(-1) : EditResult{};
}

bool PlacementEditor::undo()
{
    // The flag goes down however the undo ends, an exception included.
    struct Undoing
    {
        bool& flag;
        explicit Undoing(bool& f) : flag(f) { flag = true; }
        ~Undoing() { flag = false; }
    } undoing(m_undoing);
    // While the flag is up, documentReplaced keeps the row records and stays silent; the views are
    // told by documentReset instead.
    return m_undo.undoLastStep();
}

// ---- imports and templates

void PlacementEditor::beginAppendRun()
{
    m_document.objects(); // the index the run then extends in place
    m_undo.beginAddRun();
    // Until endAppendRun is called, changes may only add at the end of the document, as objects
    // before the last indexed one are not looked at again.
    m_document.setAppending(true);
}

void PlacementEditor::endAppendRun()
{
    // This affects later structure changes only; an extension already pending is still made at the
    // next question for the objects.
    m_document.setAppending(false);
    m_undo.endAddRun();
}

// Only an object with a building element leaves a template, which addNewObject later hands on when
// it inserts a new object.
void PlacementEditor::rememberTemplate(int index)
{
    const pugi::xml_node object = m_document.isOpen() ? m_document.object(index) : pugi::xml_node();
    if (buildingElement(object))
        m_templates.remember(kindElement(object));
}

} // namespace hx
