// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/placementeditor.h"

#include <QObject>

#include <vector>

namespace hx {

// The current object and the selected objects of the open document, by
// object index, kept on the same objects while the editor's verbs add,
// remove and move objects. The list, the property grid, the preview and the
// catalogue follow currentChanged however the current object changes (a
// click, the arrow keys, an undo, an import, a command).
//
// The current object is always one of the selection when there is one; -1
// means none (no document, no objects). After a document is loaded the first
// object is current; when the current object is removed, the one that took
// its place (else the last one) is. An undo keeps the places where they still
// are: an undone addition leaves the object before the rows it had added
// current, an undone removal selects the objects it brought back.
class ObjectSelection : public QObject
{
    Q_OBJECT
  public:
    explicit ObjectSelection(PlacementEditor& editor, QObject* parent = nullptr);

    int current() const { return m_current; }
    // Ascending, without duplicates; holds current() unless that is -1.
    const std::vector<int>& selected() const { return m_selected; }
    bool isSelected(int index) const;

    // Makes `index` current and the only selected object. An index of no
    // object makes none current. Emits currentChanged only for a change.
    void setCurrent(int index);
    // Tells the views about the current object again, as a click on it does
    // (the catalogue and preview follow it anew).
    void reannounce();
    // A set of objects; `current` joins it (the first of the set when -1).
    void setSelection(std::vector<int> indices, int current = -1);

    // Between these the signals wait and come once, at the end: a verb that
    // moves the selection step by step (a block move) is told as one change.
    void beginBatch();
    void endBatch();

  Q_SIGNALS:
    // The current object is another one, or the same one at another index;
    // -1 for none.
    void currentChanged(int index);
    void selectionChanged();

  private:
    void inserted(int first, int count);
    void removed(const ObjectRanges& ranges);
    void swapped(int upper);
    void resetToFirst();
    void clampAfterReset();
    void afterUndo();
    void keepPlaces(std::vector<int> selected, int current);
    void apply(std::vector<int> selected, int current, bool announce);
    void tell(bool currentMoved, bool selectionMoved);
    int count() const;

    PlacementEditor& m_editor;
    int m_current = -1;
    std::vector<int> m_selected;
    int m_batch = 0;
    int m_batchCurrent = -1; // the current object when the batch began
    bool m_batchAnnounce = false;
    bool m_batchSelection = false;
};

} // namespace hx
