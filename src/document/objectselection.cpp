// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectselection.h"

#include "document/placementdocument.h"
#include "document/placementeditor.h"

#include <algorithm>

namespace hx {

ObjectSelection::ObjectSelection(PlacementEditor& editor, QObject* parent) : QObject(parent), m_editor(editor)
{
    connect(&editor, &PlacementEditor::objectsInserted, this, &ObjectSelection::inserted);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &ObjectSelection::removed);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &ObjectSelection::swapped);
    connect(&editor, &PlacementEditor::objectsReset, this, &ObjectSelection::clampAfterReset);
    connect(&editor, &PlacementEditor::documentLoaded, this, &ObjectSelection::resetToFirst);
    connect(&editor, &PlacementEditor::documentReset, this, &ObjectSelection::afterUndo);
    connect(&editor, &PlacementEditor::documentClosed, this, [this] { apply({}, -1, false); });
}

int ObjectSelection::count() const
{
    const PlacementDocument& document = m_editor.document();
    return document.isOpen() ? document.objectCount() : 0;
}

bool ObjectSelection::isSelected(int index) const
{
    return std::binary_search(m_selected.begin(), m_selected.end(), index);
}

void ObjectSelection::setCurrent(int index)
{
    if (index < 0 || index >= count())
        apply({}, -1, false);
    else
        apply({index}, index, false);
}

void ObjectSelection::reannounce()
{
    Q_EMIT currentChanged(m_current);
}

void ObjectSelection::setSelection(std::vector<int> indices, int current)
{
    const int n = count();
    std::erase_if(indices, [n](int i) { return i < 0 || i >= n; });
    if (current >= 0 && current < n)
        indices.push_back(current);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (current < 0 || current >= n)
        current = indices.empty() ? -1 : indices.front();
    apply(std::move(indices), current, false);
}

void ObjectSelection::apply(std::vector<int> selected, int current, bool announce)
{
    const bool currentMoved = current != m_current;
    const bool selectionMoved = selected != m_selected;
    m_selected = std::move(selected);
    m_current = current;
    tell(currentMoved || announce, selectionMoved);
}

void ObjectSelection::tell(bool currentMoved, bool selectionMoved)
{
    if (m_batch > 0) {
        m_batchAnnounce |= currentMoved;
        m_batchSelection |= selectionMoved;
        return;
    }
    if (currentMoved)
        Q_EMIT currentChanged(m_current);
    if (selectionMoved)
        Q_EMIT selectionChanged();
}

void ObjectSelection::beginBatch()
{
    if (m_batch++ > 0)
        return;
    m_batchCurrent = m_current;
    m_batchAnnounce = m_batchSelection = false;
}

void ObjectSelection::endBatch()
{
    if (m_batch == 0 || --m_batch > 0)
        return;
    // An object that became current and then gave way again is still news:
    // the views may have been told nothing of the steps between.
    tell(m_batchAnnounce || m_current != m_batchCurrent, m_batchSelection);
}

void ObjectSelection::inserted(int first, int count)
{
    std::vector<int> selected = m_selected;
    for (int& i : selected) {
        if (i >= first)
            i += count;
    }
    apply(std::move(selected), m_current >= first ? m_current + count : m_current, false);
}

// One walk over the selection beside the ranges (both ascend), however
// many ranges the removal made.
void ObjectSelection::removed(const ObjectRanges& ranges)
{
    std::vector<int> selected;
    selected.reserve(m_selected.size());
    size_t r = 0;
    int gone = 0; // objects removed before ranges[r]
    for (int i : m_selected) {
        for (; r < ranges.size() && ranges[r].first + ranges[r].count <= i; ++r)
            gone += ranges[r].count;
        if (r == ranges.size() || i < ranges[r].first)
            selected.push_back(i - gone);
    }
    const PlaceAfterRemoval place = placeAfterRemoval(ranges, m_current);
    const bool currentGone = m_current >= 0 && place.index < 0;
    int current = m_current < 0 ? -1 : place.index;
    if (currentGone) {
        // The object that took its place, else the last one.
        const int n = this->count();
        current = n == 0 ? -1 : std::min(place.next, n - 1);
        const auto at = std::lower_bound(selected.begin(), selected.end(), current);
        if (current >= 0 && (at == selected.end() || *at != current))
            selected.insert(at, current);
    }
    // Another object at the current place is news even where the index stayed.
    apply(std::move(selected), current, currentGone);
}

// A block move exchanges once per moved object: the set is mended in place,
// so moving thousands of selected objects costs no pass over the set each.
void ObjectSelection::swapped(int upper)
{
    const auto at = std::lower_bound(m_selected.begin(), m_selected.end(), upper);
    const bool upperIn = at != m_selected.end() && *at == upper;
    const auto next = upperIn ? at + 1 : at;
    const bool lowerIn = next != m_selected.end() && *next == upper + 1;
    const int current = m_current == upper ? upper + 1 : m_current == upper + 1 ? upper : m_current;
    const bool selectionMoved = upperIn != lowerIn;
    if (upperIn && !lowerIn)
        *at = upper + 1;
    else if (lowerIn && !upperIn)
        *next = upper;
    const bool currentMoved = current != m_current;
    m_current = current;
    tell(currentMoved, selectionMoved);
}

void ObjectSelection::resetToFirst()
{
    if (count() > 0)
        apply({0}, 0, true);
    else
        apply({}, -1, true);
}

// The objects were rearranged beyond telling: the same places stay selected,
// as far as the document still reaches, and the views read them anew.
void ObjectSelection::clampAfterReset()
{
    keepPlaces(m_selected, m_current);
}

void ObjectSelection::keepPlaces(std::vector<int> selected, int current)
{
    const int n = count();
    std::erase_if(selected, [n](int i) { return i >= n; });
    const bool hadCurrent = current >= 0;
    current = std::min(current, n - 1);
    if (current < 0 && n > 0 && hadCurrent)
        current = n - 1;
    if (current >= 0 && !std::binary_search(selected.begin(), selected.end(), current)) {
        selected.push_back(current);
        std::sort(selected.begin(), selected.end());
    }
    apply(std::move(selected), current, true);
}

// The rows the undone step had added are gone again (the object before them
// is current), the objects it had removed are back and selected; any other
// step leaves the places as they were.
void ObjectSelection::afterUndo()
{
    const UndoneRows& undone = m_editor.undoneRows();
    if (undone.what == UndoneRows::Removed && !undone.restored.empty()) {
        keepPlaces(undone.restored, undone.restored.front());
        return;
    }
    if (m_current < 0) {
        resetToFirst();
        return;
    }
    if (undone.what != UndoneRows::Added) {
        clampAfterReset();
        return;
    }
    const int first = undone.added.first;
    const int end = first + undone.added.count;
    std::vector<int> selected;
    selected.reserve(m_selected.size());
    for (int i : m_selected) {
        if (i < first)
            selected.push_back(i);
        else if (i >= end)
            selected.push_back(i - undone.added.count);
    }
    keepPlaces(std::move(selected), std::max(0, first - 1));
}

} // namespace hx
