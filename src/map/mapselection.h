// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace hx {

// The current object and the selected objects (ascending, the current one
// among them) as the map's gestures change them.
struct MapSelection
{
    int current = -1;
    std::vector<int> selected;

    bool contains(int object) const;
};

// A click on `hit` (-1: on nothing). Plain: the hit alone, nothing hit leaves
// the selection as it is. Ctrl: the hit joins or leaves the selection; the
// current object is the one joined, or after a leave the nearest one left.
MapSelection clickSelection(const MapSelection& now, int hit, bool ctrl);
// A rubber band over `inBand` (ascending). Plain: those alone; Ctrl: added.
// The current object stays when still selected, else it is the first in the
// band; a plain band over nothing leaves the current object alone selected.
MapSelection bandSelection(const MapSelection& now, const std::vector<int>& inBand, bool ctrl);
// What a drag moves: the selection when the grabbed object is in it, else the grabbed object alone.
std::vector<int> dragSet(const MapSelection& now, int grabbed);

} // namespace hx
