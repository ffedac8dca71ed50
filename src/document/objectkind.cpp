// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectkind.h"

#include <cstddef>
#include <cstring>

namespace hx {

bool isLeadingModifier(const char* name)
{
    static const char* const modifiers[] = {
        "BiasXYZ", "NoAutogenSuppression", "NoCrash", "NoFog", "NoShadow", "NoZWrite", "NoZTest"};
    // Every object's kind is looked for past these: the kinds themselves,
    // which start with neither letter, cost one comparison.
    if (name[0] != 'B' && name[0] != 'N')
        return false;
    for (const char* m : modifiers) {
        if (std::strcmp(m, name) == 0)
            return true;
    }
    return false;
}

pugi::xml_node kindElement(const pugi::xml_node& sceneryObject)
{
    for (pugi::xml_node c = sceneryObject.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && !isLeadingModifier(c.name()))
            return c;
    }
    return {};
}

pugi::xml_node buildingElement(const pugi::xml_node& sceneryObject)
{
    const pugi::xml_node kind = kindElement(sceneryObject);
    if (std::strcmp(kind.name(), "GenericBuilding") != 0)
        return {};
    return kind.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

namespace {
struct NamedKind
{
    const char* element;
    ObjectKind kind;
};

constexpr NamedKind kKindElements[] = {
    {"LibraryObject", ObjectKind::LibraryObject},
    {"Effect", ObjectKind::Effect},
    {"Trigger", ObjectKind::Trigger},
};

// The shape element inside a GenericBuilding.
constexpr NamedKind kBuildingShapes[] = {
    {"RectangularBuilding", ObjectKind::RectangularBuilding},
    {"PyramidalBuilding", ObjectKind::PyramidalBuilding},
    {"MultiSidedBuilding", ObjectKind::MultiSidedBuilding},
};

template <std::size_t N> ObjectKind kindNamed(const NamedKind (&table)[N], const char* element)
{
    for (const NamedKind& k : table) {
        if (std::strcmp(k.element, element) == 0)
            return k.kind;
    }
    return ObjectKind::Unknown;
}
} // namespace

ObjectKind objectKind(const pugi::xml_node& sceneryObject)
{
    const char* name = kindElement(sceneryObject).name();
    if (std::strcmp(name, "GenericBuilding") == 0)
        return kindNamed(kBuildingShapes, buildingElement(sceneryObject).name());
    return kindNamed(kKindElements, name);
}

bool isGenericBuilding(ObjectKind kind)
{
    return kind == ObjectKind::RectangularBuilding || kind == ObjectKind::PyramidalBuilding ||
           kind == ObjectKind::MultiSidedBuilding;
}

} // namespace hx
