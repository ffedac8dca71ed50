// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <array>

namespace hx {

class PlacementDocument;

enum class BuildingShape { Rectangular, Pyramidal, MultiSided };

// The last generic building of each shape the user selected: new buildings of
// that shape are copies of it. Empty until one is selected.
class BuildingTemplates
{
  public:
    // Copies a GenericBuilding into the slot of its building's shape; a
    // building element of another name sets no slot.
    void remember(const pugi::xml_node& genericBuilding);
    pugi::xml_node slot(BuildingShape shape) const; // its GenericBuilding, or null
    void clear();

  private:
    std::array<pugi::xml_document, 3> m_slots;
};

struct NewObjectPlace
{
    double latitude = 0;
    double longitude = 0;
    double heading = 0;
};

// Builds the object for a catalogue key with its comment ("Object " + the
// number it gets) and inserts the pair into the root: before `before` (its
// comment included), before the root's child that holds `before` when that is
// nested, or at the end when `before` is null.
// Returns the new SceneryObject.
pugi::xml_node insertNewObject(PlacementDocument& document, const QString& key, const pugi::xml_node& before,
                               const NewObjectPlace& place, const BuildingTemplates& templates);

// Sets the roof attributes of a building element for its roofType.
void applyRoofType(pugi::xml_node building);

} // namespace hx
