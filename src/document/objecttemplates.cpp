// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objecttemplates.h"

#include "common/numbertext.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <cstring>
#include <optional>

namespace hx {

namespace {
struct Attr
{
    const char* name;
    const char* value;
};

enum class Built { Building, Trigger, Effect, Library };

struct KeyRule
{
    const char* key;
    Built built;
    BuildingShape shape;
};

constexpr KeyRule kFixedKeys[] = {
    {"rectangular", Built::Building, BuildingShape::Rectangular},
    {"pyramidal", Built::Building, BuildingShape::Pyramidal},
    {"multisided", Built::Building, BuildingShape::MultiSided},
    {"fueltrigger", Built::Trigger, BuildingShape::Rectangular},
};

struct ShapeDefault
{
    BuildingShape shape;
    const char* element;
    std::initializer_list<Attr> attributes;
};

const ShapeDefault kShapes[] = {
    {BuildingShape::Rectangular,
     "RectangularBuilding",
     {{"roofType", "FLAT"},
      {"sizeX", "40"},
      {"sizeZ", "40"},
      {"sizeBottomY", "10"},
      {"textureIndexBottomX", "256"},
      {"textureIndexBottomZ", "256"},
      {"sizeWindowY", "80"},
      {"textureIndexWindowX", "512"},
      {"textureIndexWindowY", "1024"},
      {"textureIndexWindowZ", "512"},
      {"sizeTopY", "10"},
      {"textureIndexTopX", "256"},
      {"textureIndexTopZ", "256"},
      {"textureIndexRoofX", "256"},
      {"textureIndexRoofZ", "256"}}},
    {BuildingShape::Pyramidal,
     "PyramidalBuilding",
     {{"sizeX", "40"},
      {"sizeZ", "40"},
      {"sizeBottomY", "10"},
      {"textureIndexBottomX", "256"},
      {"textureIndexBottomZ", "256"},
      {"sizeWindowY", "80"},
      {"textureIndexWindowX", "256"},
      {"textureIndexWindowY", "1024"},
      {"textureIndexWindowZ", "256"},
      {"sizeTopX", "30"},
      {"sizeTopY", "10"},
      {"sizeTopZ", "30"},
      {"textureIndexTopX", "256"},
      {"textureIndexTopZ", "256"},
      {"textureIndexRoofX", "256"},
      {"textureIndexRoofZ", "256"}}},
    {BuildingShape::MultiSided,
     "MultiSidedBuilding",
     {{"buildingSides", "12"},
      {"smoothing", "FALSE"},
      {"sizeX", "40"},
      {"sizeZ", "40"},
      {"sizeBottomY", "10"},
      {"textureIndexBottomX", "256"},
      {"sizeWindowY", "80"},
      {"textureIndexWindowX", "256"},
      {"textureIndexWindowY", "1024"},
      {"sizeTopY", "10"},
      {"textureIndexTopX", "256"},
      {"sizeRoofY", "0"},
      {"textureIndexRoofX", "256"},
      {"textureIndexRoofY", "256"},
      {"textureIndexRoofZ", "256"}}},
};

constexpr Attr kGenericBuilding[] = {
    {"scale", "1.0"},     {"bottomTexture", "18"}, {"windowTexture", "32"},
    {"topTexture", "18"}, {"roofTexture", "25"},
};

struct TriggerChild
{
    const char* element;
    Attr first;
    Attr second;
};

constexpr TriggerChild kTriggerChildren[] = {
    {"Fuel", {"type", "100"}, {"availability", "YES"}}, {"Vertex", {"biasX", "-10"}, {"biasZ", "-10"}},
    {"Vertex", {"biasX", "10"}, {"biasZ", "-10"}},      {"Vertex", {"biasX", "10"}, {"biasZ", "10"}},
    {"Vertex", {"biasX", "-10"}, {"biasZ", "10"}},
};

// Roof attributes per roofType; nullptr means absent for that type.
struct RoofAttr
{
    const char* name;
    const char* byType[4];
};

constexpr const char* kRoofTypes[4] = {"FLAT", "PEAKED", "RIDGE", "SLANT"};

constexpr RoofAttr kRoofAttrs[] = {
    {"sizeRoofY", {nullptr, "20", "20", "20"}},
    {"textureIndexRoofY", {nullptr, "256", nullptr, nullptr}},
    {"gableTexture", {nullptr, nullptr, "18", "18"}},
    {"textureIndexGableY", {nullptr, nullptr, "256", "256"}},
    {"textureIndexGableZ", {nullptr, nullptr, "256", "256"}},
    {"faceTexture", {nullptr, nullptr, nullptr, "18"}},
    {"textureIndexFaceX", {nullptr, nullptr, nullptr, "256"}},
    {"textureIndexFaceY", {nullptr, nullptr, nullptr, "256"}},
};

template <class Attrs> void setAttributes(pugi::xml_node e, const Attrs& attributes)
{
    for (const Attr& a : attributes)
        e.append_attribute(a.name) = a.value;
}

void setAttributes(pugi::xml_node e, std::initializer_list<Attr> attributes)
{
    setAttributes<std::initializer_list<Attr>>(e, attributes);
}

void setText(pugi::xml_node e, const char* name, const QString& value)
{
    e.append_attribute(name) = toUtf8(value).constData();
}

const KeyRule* fixedRule(const QString& key)
{
    for (const KeyRule& r : kFixedKeys) {
        if (key == QLatin1String(r.key))
            return &r;
    }
    return nullptr;
}

void buildDefaultBuilding(pugi::xml_node object, BuildingShape shape)
{
    pugi::xml_node gb = object.append_child("GenericBuilding");
    setAttributes(gb, kGenericBuilding);
    for (const ShapeDefault& s : kShapes) {
        if (s.shape == shape)
            setAttributes(gb.append_child(s.element), s.attributes);
    }
}

void buildTrigger(pugi::xml_node object)
{
    pugi::xml_node trigger = object.append_child("Trigger");
    trigger.append_attribute("type") = "REFUEL_REPAIR";
    for (const TriggerChild& c : kTriggerChildren)
        setAttributes(trigger.append_child(c.element), {c.first, c.second});
}

void buildKindElement(pugi::xml_node object, const QString& key, const BuildingTemplates& templates)
{
    if (const KeyRule* rule = fixedRule(key)) {
        if (rule->built == Built::Trigger)
            return buildTrigger(object);
        if (const pugi::xml_node copy = templates.slot(rule->shape))
            object.append_copy(copy);
        else
            buildDefaultBuilding(object, rule->shape);
        return;
    }
    const bool effect = key.contains(QStringLiteral(".fx"));
    pugi::xml_node kind = object.append_child(effect ? "Effect" : "LibraryObject");
    setText(kind, effect ? "effectName" : "name", key);
    kind.append_attribute(effect ? "effectParams" : "scale") = effect ? "" : "1.0";
}

std::optional<int> roofColumn(const char* roofType)
{
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(kRoofTypes[i], roofType) == 0)
            return i;
    }
    return std::nullopt;
}
} // namespace

void BuildingTemplates::remember(const pugi::xml_node& genericBuilding)
{
    const pugi::xml_node building =
        genericBuilding.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    for (const ShapeDefault& s : kShapes) {
        if (std::strcmp(building.name(), s.element) == 0) {
            pugi::xml_document& slot = m_slots[size_t(s.shape)];
            slot.reset();
            slot.append_copy(genericBuilding);
        }
    }
}

pugi::xml_node BuildingTemplates::slot(BuildingShape shape) const
{
    return m_slots[size_t(shape)].document_element();
}

void BuildingTemplates::clear()
{
    for (pugi::xml_document& d : m_slots)
        d.reset();
}

pugi::xml_node insertNewObject(PlacementDocument& document, const QString& key, const pugi::xml_node& before,
                               const NewObjectPlace& place, const BuildingTemplates& templates)
{
    const QString number = QString::number(document.objectCount() + 1);
    // Before a nested object means before the element that holds it: an
    // Airport may take many objects, but a Jetway holds exactly one.
    pugi::xml_node parent = document.root();
    const pugi::xml_node outer = topLevelAncestor(before);
    const pugi::xml_node anchor = outer ? pairStart(outer) : pugi::xml_node();
    pugi::xml_node comment = anchor ? parent.insert_child_before(pugi::node_comment, anchor)
                                    : parent.append_child(pugi::node_comment);
    comment.set_value(toUtf8(QStringLiteral("Object ") + number).constData());
    pugi::xml_node object = parent.insert_child_after("SceneryObject", comment);
    setText(object, "lat", formatNumber(place.latitude));
    setText(object, "lon", formatNumber(place.longitude));
    setAttributes(object, {{"alt", "0M"}, {"pitch", "0.0"}, {"bank", "0.0"}});
    setText(object, "heading", formatNumber(place.heading));
    setAttributes(object, {{"altitudeIsAgl", "TRUE"}, {"imageComplexity", "NORMAL"}});
    buildKindElement(object, key, templates);
    document.structureChanged();
    return object;
}

void applyRoofType(pugi::xml_node building)
{
    const std::optional<int> column = roofColumn(building.attribute("roofType").value());
    if (!column)
        return;
    for (const RoofAttr& r : kRoofAttrs) {
        if (!r.byType[*column])
            building.remove_attribute(r.name);
    }
    for (const RoofAttr& r : kRoofAttrs) {
        if (const char* value = r.byType[*column]) {
            pugi::xml_attribute a = building.attribute(r.name);
            (a ? a : building.append_attribute(r.name)).set_value(value);
        }
    }
}

} // namespace hx
