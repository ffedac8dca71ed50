// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapshapes.h"

#include "common/numbertext.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "preview/buildinggeometry.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace hx {

namespace {

double number(const pugi::xml_node& node, const char* attribute, double fallback = 0)
{
    const pugi::xml_attribute a = node.attribute(attribute);
    return a ? leadingNumberOf(a.value()) : fallback;
}

std::vector<QPointF> footprint(const pugi::xml_node& genericBuilding)
{
    RecordingSink sink; // the outline alone emits nothing
    BuildingGeometry geometry(sink);
    geometry.setBuilding(genericBuilding);
    geometry.buildOutline(geometry.sideCount());
    const double scale = number(genericBuilding, "scale", 1.0);
    const BuildingOutline& o = geometry.outline();
    std::vector<QPointF> points;
    for (int i = 0; i < o.count; ++i)
        points.emplace_back(o.x[i] * scale, o.z[i] * scale);
    return points;
}

std::vector<QPointF> triggerArea(const pugi::xml_node& trigger)
{
    std::vector<QPointF> points;
    for (const pugi::xml_node v : trigger.children("Vertex"))
        points.emplace_back(number(v, "biasX"), number(v, "biasZ"));
    return points;
}

MapSymbol symbolOf(const pugi::xml_node& kind, const std::unordered_set<std::string>& localModels)
{
    if (std::strcmp(kind.name(), "LibraryObject") == 0)
        return localModels.count(kind.attribute("name").value()) ? MapSymbol::LocalModel
                                                                 : MapSymbol::LibraryObject;
    if (std::strcmp(kind.name(), "Effect") == 0)
        return MapSymbol::Effect;
    return MapSymbol::Other;
}

} // namespace

std::unordered_set<std::string> localModelNames(const pugi::xml_node& root,
                                                const std::vector<pugi::xml_node>& objects)
{
    std::unordered_set<std::string> names;
    // A model is declared beside the objects, never inside one, so their
    // subtrees need no walk; the objects among the root's children are
    // known in order, so not even their names need reading.
    std::size_t next = 0;
    for (const pugi::xml_node& child : root.children()) {
        while (next < objects.size() && objects[next].parent() != root)
            ++next;
        if (next < objects.size() && objects[next] == child) {
            ++next;
            continue;
        }
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "ModelData") == 0)
            names.insert(child.attribute("name").value());
        else if (std::strcmp(child.name(), "SceneryObject") != 0)
            for (const pugi::xml_node& m : descendantsNamed(child, "ModelData"))
                names.insert(m.attribute("name").value());
    }
    return names;
}

void placeShape(MapShape& shape, const MapProjection& projection)
{
    const QPointF next = projection.toPlane(shape.geo);
    const QPointF shift = next - shape.position;
    shape.position = next;
    shape.outline.translate(shift);
    shape.bounds.translate(shift);
}

QPointF turnedOffset(double x, double z, double headingDegrees)
{
    const double h = headingDegrees * std::numbers::pi / 180;
    const double c = std::cos(h), s = std::sin(h);
    return {x * c + z * s, -x * s + z * c};
}

MapShape mapShape(const pugi::xml_node& sceneryObject, const std::unordered_set<std::string>& localModels)
{
    MapShape s;
    // One pass over the attributes: on a large file the walk, not the reading, is the cost.
    for (const pugi::xml_attribute& a : sceneryObject.attributes()) {
        const char* name = a.name();
        if (std::strcmp(name, "lat") == 0)
            s.geo.lat = leadingNumberOf(a.value());
        else if (std::strcmp(name, "lon") == 0)
            s.geo.lon = leadingNumberOf(a.value());
        else if (std::strcmp(name, "heading") == 0)
            s.heading = leadingNumberOf(a.value());
    }
    s.bounds = QRectF(s.position, s.position);
    const pugi::xml_node kind = kindElement(sceneryObject);
    std::vector<QPointF> offsets;
    if (std::strcmp(kind.name(), "GenericBuilding") == 0) {
        try {
            offsets = footprint(kind);
            s.symbol = MapSymbol::Footprint;
        } catch (const BuildingError&) {
            // A building without a drawable footprint still shows where it stands.
            s.symbol = MapSymbol::Other;
        }
    } else if (std::strcmp(kind.name(), "Trigger") == 0) {
        offsets = triggerArea(kind);
        s.symbol = offsets.size() >= 3 ? MapSymbol::TriggerArea : MapSymbol::Other;
    } else {
        s.symbol = symbolOf(kind, localModels);
    }
    if (s.symbol == MapSymbol::Footprint || s.symbol == MapSymbol::TriggerArea) {
        for (const QPointF& o : offsets)
            s.outline << s.position + turnedOffset(o.x(), o.y(), s.heading);
        s.outline << s.outline.first();
        s.bounds = s.outline.boundingRect();
    }
    return s;
}

namespace {

struct SymbolTable
{
    MapSymbol symbol;
    std::vector<QPointF> points; // pixels, pointing up (north) at heading 0
};

// One shape per kind, each with a point or a flat side that shows the heading.
const std::vector<SymbolTable>& symbols()
{
    static const std::vector<SymbolTable> table = {
        {MapSymbol::LibraryObject, {{0, -7}, {5, 5}, {0, 2}, {-5, 5}}},
        {MapSymbol::Effect, {{0, -7}, {4, 0}, {0, 5}, {-4, 0}}},
        {MapSymbol::LocalModel, {{0, -7}, {5, -2}, {5, 5}, {-5, 5}, {-5, -2}}},
        {MapSymbol::Other, {{-4, -6}, {4, -6}, {6, 0}, {4, 6}, {-4, 6}, {-6, 0}}},
    };
    return table;
}

} // namespace

QPolygonF symbolOutline(MapSymbol symbol, const QPointF& screen, double headingDegrees)
{
    const double h = headingDegrees * std::numbers::pi / 180;
    const double c = std::cos(h), s = std::sin(h);
    for (const SymbolTable& t : symbols()) {
        if (t.symbol != symbol)
            continue;
        QPolygonF p;
        p.reserve(qsizetype(t.points.size()) + 1);
        // Clockwise on screen (y down) is the simulator's heading.
        for (const QPointF& q : t.points)
            p << screen + QPointF(q.x() * c - q.y() * s, q.x() * s + q.y() * c);
        p << p.first();
        return p;
    }
    return {};
}

} // namespace hx
