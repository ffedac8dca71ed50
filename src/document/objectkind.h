// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pugixml.hpp>

namespace hx {

enum class ObjectKind {
    Unknown,
    LibraryObject,
    Effect,
    RectangularBuilding,
    PyramidalBuilding,
    MultiSidedBuilding,
    Trigger
};

// The element that tells what a SceneryObject places. The compiler lets BiasXYZ
// and flags such as NoCrash stand before it, so it is the first child element
// that is not one of those.
pugi::xml_node kindElement(const pugi::xml_node& sceneryObject);
// The building element under a GenericBuilding (first child element).
pugi::xml_node buildingElement(const pugi::xml_node& sceneryObject);
ObjectKind objectKind(const pugi::xml_node& sceneryObject);
bool isLeadingModifier(const char* elementName);

bool isGenericBuilding(ObjectKind kind);

} // namespace hx
