// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hx {

class ObjectFragment;
class PlacementDocument;

// Where pasted objects go: after the object `after` (after the element below
// the root that holds it, when it is nested), or at the end of the root when
// `after` is -1. With `land` the group moves so that its first object stands
// at latitude and longitude and every other one at its distance and bearing
// from the first, in metres.
struct PasteTarget
{
    int after = -1;
    bool land = false;
    double latitude = 0;
    double longitude = 0;
};

// What a paste does with the models it brings, worked out before the document
// changes (the undo step depends on it). A model the file holds alike (name
// and model file) is the file's own and is not declared twice; one whose
// model file the file declares under another name takes that name; one whose
// name the file gives another model file is declared under a new name; any
// other is declared as it is. The pasted objects place the names the models
// end up with, so neither file's objects change what they show.
struct PastePlan
{
    // Fragment model index and the name it is declared under.
    std::vector<std::pair<int, QString>> declared;
    // Names the pasted objects place instead, by the name they came with.
    std::unordered_map<std::string, std::string> renamed;
    // How many of the declared models took a new name.
    int fresh = 0;

    bool declaresModels() const { return !declared.empty(); }
};

PastePlan planPaste(const PlacementDocument& document, const ObjectFragment& fragment,
                    const std::function<QString()>& newName);

struct PasteOutcome
{
    pugi::xml_node first; // the first pasted object, null when nothing was pasted
    int objects = 0;      // every pasted object, those held by others included
    // The models declared, by name and source file.
    std::vector<std::pair<QString, QString>> declared;
};

// Inserts the fragment's objects with their comments at the target and
// appends the models the plan declares, with theirs, at the end of the root.
PasteOutcome applyPaste(PlacementDocument& document, const ObjectFragment& fragment, const PastePlan& plan,
                        const PasteTarget& target);

// Where a point at (latitude, longitude) goes when (fromLatitude,
// fromLongitude) moves to (toLatitude, toLongitude) and the metres between
// them stay: north-south and east-west distances on the local plane.
std::pair<double, double> landedPosition(double latitude, double longitude, double fromLatitude,
                                         double fromLongitude, double toLatitude, double toLongitude);

} // namespace hx
