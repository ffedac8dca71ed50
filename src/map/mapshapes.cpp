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
    return a ? leadingNumber(QString::fromUtf8(a.value())) : fallback;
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

std::unordered_set<std::string> localModelNames(const pugi::xml_node& root)
{
    std::unordered_set<std::string> names;
    for (const pugi::xml_node& m : descendantsNamed(root, "ModelData"))
        names.insert(m.attribute("name").value());
    return names;
}

QPointF turnedOffset(double x, double z, double headingDegrees)
{
    const double h = headingDegrees * std::numbers::pi / 180;
    const double c = std::cos(h), s = std::sin(h);
    return {x * c + z * s, -x * s + z * c};
}

MapShape mapShape(const pugi::xml_node& sceneryObject, const MapProjection& projection,
                  const std::unordered_set<std::string>& localModels)
{
    MapShape s;
    s.geo = {number(sceneryObject, "lat"), number(sceneryObject, "lon")};
    s.heading = number(sceneryObject, "heading");
    s.position = projection.toPlane(s.geo);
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
