// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapselection.h"

#include <algorithm>
#include <iterator>

namespace hx {

bool MapSelection::contains(int object) const
{
    return std::binary_search(selected.begin(), selected.end(), object);
}

MapSelection clickSelection(const MapSelection& now, int hit, bool ctrl)
{
    if (hit < 0)
        return now;
    if (!ctrl)
        return {hit, {hit}};
    MapSelection next = now;
    const auto at = std::lower_bound(next.selected.begin(), next.selected.end(), hit);
    if (at != next.selected.end() && *at == hit) {
        const auto after = next.selected.erase(at);
        if (next.current == hit) {
            if (next.selected.empty())
                next.current = -1;
            else
                next.current = after != next.selected.end() ? *after : next.selected.back();
        }
        return next;
    }
    next.selected.insert(at, hit);
    next.current = hit;
    return next;
}

MapSelection bandSelection(const MapSelection& now, const std::vector<int>& inBand, bool ctrl)
{
    MapSelection next;
    if (ctrl)
        std::set_union(now.selected.begin(), now.selected.end(), inBand.begin(), inBand.end(),
                       std::back_inserter(next.selected));
    else
        next.selected = inBand;
    if (next.contains(now.current)) {
        next.current = now.current;
    } else if (!inBand.empty()) {
        next.current = inBand.front();
    } else {
        // A band over nothing keeps the current object, as the list always has one.
        next.current = now.current;
        next.selected.clear();
        if (now.current >= 0)
            next.selected.push_back(now.current);
    }
    return next;
}

std::vector<int> dragSet(const MapSelection& now, int grabbed)
{
    if (grabbed < 0)
        return {};
    if (now.contains(grabbed))
        return now.selected;
    return {grabbed};
}

} // namespace hx
