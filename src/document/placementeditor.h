// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/objecttemplates.h"
#include "document/pasteplan.h"
#include "document/placementedits.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace hx {

class ObjectFragment;
class PlacementDocument;
class UndoHistory;

// What became of an edit, for the caller to report.
enum class EditStatus {
    Done,    // the document changed and the change can be undone
    Nothing, // nothing to do: no such object, a key of the wrong kind, no neighbour
    Refused, // the undo history refused the step (no document, history full: the user was told)
};

struct EditResult
{
    EditStatus status = EditStatus::Nothing;
    // The object the edit leaves to show: the one added, the one moved (where
    // it stands now), the one that took a removed object's place; -1 for none.
    int index = -1;
    // A removal: the objects gone, those held by the removed ones included.
    int objects = 0;

    bool done() const { return status == EditStatus::Done; }
    explicit operator bool() const { return done(); }
};

// Objects that stood together, first .. first + count - 1: an object and the
// objects nested in it stand so in document order.
struct ObjectRange
{
    int first = 0;
    int count = 0;
};
// Ascending and apart, at the places the objects held before the change.
using ObjectRanges = std::vector<ObjectRange>;

// Closes `items` (one per object, in object order) up over the objects of
// `ranges`, in one pass however many ranges there are.
template <class T> void eraseRanges(std::vector<T>& items, const ObjectRanges& ranges)
{
    if (ranges.empty())
        return;
    auto to = items.begin() + ranges.front().first;
    for (size_t r = 0; r < ranges.size(); ++r) {
        const auto from = items.begin() + (ranges[r].first + ranges[r].count);
        const auto end = r + 1 < ranges.size() ? items.begin() + ranges[r + 1].first : items.end();
        to = std::move(from, end, to);
    }
    items.erase(to, items.end());
}

// Where an object stands once `ranges` are gone (-1 when it went with them),
// and the place of the first object after it that stays when it went.
struct PlaceAfterRemoval
{
    int index = -1;
    int next = 0;
};
PlaceAfterRemoval placeAfterRemoval(const ObjectRanges& ranges, int index);

// What the step an undo took back had done to the rows, so that the views
// can stay where the user was: the rows it added are gone again, the
// objects it removed are back.
struct UndoneRows
{
    enum What : unsigned char { Changed, Added, Removed };
    What what = Changed;
    ObjectRange added;         // Added: the rows the step had added
    std::vector<int> restored; // Removed: where each object it removed stands again
};

// Where a new object goes: before the object `before`, or at the end of the
// root when `before` is -1.
constexpr int kAtEnd = -1;

struct PasteResult
{
    EditResult edit; // its index: the first pasted object
    int objects = 0; // pasted objects, those held by others included
    // The models declared, by name and source file; how many of them took a
    // new name because the file holds another model under theirs.
    std::vector<std::pair<QString, QString>> declared;
    int renamed = 0;
};

// Every change to the placement objects of the open document, each verb one
// undo step taken through the UndoHistory before it changes anything. No
// window is needed: views follow the signals below, commands call the verbs
// and report the result. Objects are named by their index (their place among
// all SceneryObject elements in document order, see PlacementDocument).
//
// Signals are emitted after the document holds the change, in this order for
// one verb: the structural signal first, then objectChanged for the rest.
class PlacementEditor : public QObject
{
    Q_OBJECT
  public:
    PlacementEditor(PlacementDocument& document, UndoHistory& undo, QObject* parent = nullptr);
    ~PlacementEditor() override;

    PlacementDocument& document() { return m_document; }
    const PlacementDocument& document() const { return m_document; }
    UndoHistory& undoHistory() { return m_undo; }

    // ---- single objects

    // Writes property row `propertyRow` of the object the address table was
    // last filled for (showProperties). Any other object, a row past the
    // table, or a row with no value in the document writes nothing.
    EditResult setProperty(int objectIndex, int propertyRow, const QString& value);
    // A new object for a catalogue key (a library GUID, an effect, a building
    // shape, the fuel trigger) with the comment "Object <n>"; a new building
    // copies the template of its shape. `before` is kAtEnd or the object it
    // goes before. The result names the new object.
    EditResult addNewObject(const QString& key, int before, const NewObjectPlace& place);
    // Points a library object or effect at another catalogue key.
    EditResult UpdateObject(int index, const QString& key);
    // Sets the roof attributes of a generic building for the roofType it holds.
    EditResult switchRoofType(int index);
    // Exchanges the object with its neighbour object of the same parent
    // before / after it, each with its comment; Nothing when the parent holds
    // none in that direction. The result names the moved object where it now
    // stands.
    EditResult moveUp(int index);
    EditResult moveDown(int index);
    // Removes the object with its comment (and whatever it holds). The result
    // names the object now at its place, else the last one, else -1.
    EditResult removeObject(int index);

    // ---- sets of objects, each set one undo step

    // Indices in any order; duplicates and indices of no object are ignored.
    EditResult removeObjects(std::vector<int> indices);
    // Every object of the set one place up (down) within its own parent; a
    // part of the set already at the top (bottom) of its parent moves no
    // further. The result names the first moved object.
    EditResult moveObjectsUp(std::vector<int> indices);
    EditResult moveObjectsDown(std::vector<int> indices);
    // Sets the property shown under `name` (as the property grid names it) on
    // every object of the set that has it; `written` gets those it wrote, in order.
    EditResult setPropertyOf(std::vector<int> indices, const QString& name, const QString& value,
                             std::vector<int>* written = nullptr);
    // Retargets every library object or effect of the set; others stay.
    EditResult retargetObjects(std::vector<int> indices, const QString& key);
    // Sets the roof attributes of every generic building of the set for its roofType.
    EditResult switchRoofTypes(std::vector<int> indices);

    // The fragment's objects with their comments as they are, at the target,
    // and the models they need that the file lacks (see PastePlan; `newName`
    // gives a model that clashes its new name). One undo step: adding objects,
    // or adding models when any is declared, so that its undo gives the
    // catalogue back its models.
    PasteResult pasteObjects(const ObjectFragment& fragment, const PasteTarget& target,
                             const std::function<QString()>& newName);

    // ---- changes the verbs above cannot describe row by row

    // One undo step of `kind` around `change`, which may rearrange anything
    // (local models added or removed with their objects). When the objects
    // are no longer the same, views read every one again (objectsReset).
    // `change` gives false when it changed nothing (the step stays taken).
    EditResult changeDocument(int kind, const std::function<bool(PlacementDocument&)>& change);
    // One undo step of `kind` around attribute changes of existing objects:
    // `change` is called with a function that makes the step; it calls that
    // before its first write and reports each object it wrote via
    // document().objectChanged(). False from the step: write nothing.
    EditResult changeObjects(int kind, const std::function<void(const std::function<bool()>& step)>& change);

    // Restores the state before the last step; false when there is none or it
    // cannot be read (the user is told). Views follow documentReset.
    bool undo();
    // While documentReset is told: what the undone step had done to the rows.
    const UndoneRows& undoneRows() const { return m_undone; }

    // ---- imports

    // Between these, additions at the end (addNewObject with kAtEnd) are each
    // their own undo step but cost only their own nodes: the document index
    // grows in place and the history keeps one snapshot for the run.
    void beginAppendRun();
    void endAppendRun();

    // ---- the property address table

    // The property rows of an object, and from now on the table setProperty
    // writes through. Empty (and no table) for no object.
    std::vector<PropertyRow> showProperties(int index);
    // Where row `propertyRow` of the table lives; no address outside it.
    PropertyAddress propertyAddress(int propertyRow) const;
    // The object the table belongs to, where it stands now; -1 when none.
    int propertiesObject() const;

    // ---- templates

    // A generic building just selected becomes the template of its shape;
    // other objects leave the templates alone.
    void rememberTemplate(int index);
    const BuildingTemplates& buildingTemplates() const { return m_templates; }

  Q_SIGNALS:
    // `count` new objects stand at first .. first + count - 1.
    void objectsInserted(int first, int count);
    // The objects of the ranges are gone, all told at once however many
    // ranges one removal made.
    void objectsRemoved(const hx::ObjectRanges& ranges);
    // Attributes or the comment of one object changed.
    void objectChanged(int index);
    // Objects `upper` and `upper + 1` exchanged places (neither holds others).
    void objectsSwapped(int upper);
    // The objects may all stand elsewhere: read them again.
    void objectsReset();
    // A document was created or loaded: new file, new history.
    void documentLoaded();
    // The document was replaced by an undo: same file, every object anew.
    void documentReset();
    void documentClosed();

  private:
    EditResult moveObject(int index, bool upwards);
    EditResult moveObjects(std::vector<int> indices, bool upwards);
    bool takeStep(int kind);
    void forgetTable();
    std::vector<int> validSorted(std::vector<int> indices) const;
    EditResult changeEach(std::vector<int> indices, const std::function<bool(const pugi::xml_node&)>& applies,
                          const std::function<bool(pugi::xml_node)>& change,
                          std::vector<int>* written = nullptr);
    void documentReplaced();
    void recordAdded(int first, int count);
    void recordRemoved(const ObjectRanges& ranges);
    void restoredStep();

    PlacementDocument& m_document;
    UndoHistory& m_undo;
    BuildingTemplates m_templates;
    bool m_undoing = false;
    // The property address table: the rows last shown and their object.
    std::vector<PropertyAddress> m_addresses;
    pugi::xml_node m_tableObject;
    // What each step did to the rows, by step; the removals' places apart,
    // so that a run of thousands of added points costs a few bytes a step.
    struct StepRows
    {
        UndoneRows::What what = UndoneRows::Changed;
        ObjectRange added;
    };
    std::vector<StepRows> m_stepRows;
    std::map<int, std::vector<int>> m_removedRows;
    UndoneRows m_undone;
};

// After any of these no row of the object list stands as it did before: the
// document was loaded, reset or closed, or its objects were reset as a whole.
// A view of the rows starts again from the document on each.
inline constexpr std::array kObjectListReplaced = {
    &PlacementEditor::documentLoaded, &PlacementEditor::documentReset, &PlacementEditor::documentClosed,
    &PlacementEditor::objectsReset};

} // namespace hx
