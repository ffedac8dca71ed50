// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectkind.h"

#include <cstring>

namespace hx {

bool isLeadingModifier(const char* name)
{
    static const char* const modifiers[] = {"BiasXYZ", "NoAutogenSuppression", "NoCrash", "NoFog",
                                            "NoShadow", "NoZWrite",           "NoZTest"};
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

ObjectKind objectKind(const pugi::xml_node& sceneryObject)
{
    const pugi::xml_node kind = kindElement(sceneryObject);
    const char* name = kind.name();
    if (std::strcmp(name, "LibraryObject") == 0)
        return ObjectKind::LibraryObject;
    if (std::strcmp(name, "Effect") == 0)
        return ObjectKind::Effect;
    if (std::strcmp(name, "Trigger") == 0)
        return ObjectKind::Trigger;
    if (std::strcmp(name, "GenericBuilding") == 0) {
        const char* shape = buildingElement(sceneryObject).name();
        if (std::strcmp(shape, "RectangularBuilding") == 0)
            return ObjectKind::RectangularBuilding;
        if (std::strcmp(shape, "PyramidalBuilding") == 0)
            return ObjectKind::PyramidalBuilding;
        if (std::strcmp(shape, "MultiSidedBuilding") == 0)
            return ObjectKind::MultiSidedBuilding;
    }
    return ObjectKind::Unknown;
}

bool isGenericBuilding(ObjectKind kind)
{
    return kind == ObjectKind::RectangularBuilding || kind == ObjectKind::PyramidalBuilding ||
           kind == ObjectKind::MultiSidedBuilding;
}

} // namespace hx
