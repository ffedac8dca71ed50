// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapprojection.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <pugixml.hpp>

#include <unordered_set>
#include <vector>

namespace hx {

// How an object appears on the map: a symbol of a fixed size on screen, or
// an outline to scale on the ground.
enum class MapSymbol { LibraryObject, Effect, LocalModel, Other, Footprint, TriggerArea };

struct MapShape
{
    MapSymbol symbol = MapSymbol::Other;
    GeoPoint geo;
    QPointF position; // plane metres
    double heading = 0;
    QPolygonF outline; // plane metres, closed; only for footprints and trigger areas
    QRectF bounds;     // plane metres; a point for symbols
};

// The names under which ModelData declares the file's local models; the
// objects are the document's, in document order.
std::unordered_set<std::string> localModelNames(const pugi::xml_node& root,
                                                const std::vector<pugi::xml_node>& objects);

// The object's shape around the plane's origin; placeShape() then puts it
// where it stands, in the plane its position picks.
MapShape mapShape(const pugi::xml_node& sceneryObject, const std::unordered_set<std::string>& localModels);
// Moves a shape to its position in a plane; outlines keep their ground offsets.
void placeShape(MapShape& shape, const MapProjection& projection);

// Ground offsets (east along the object's X, north along its Z at heading 0)
// turned by a heading in degrees, clockwise from north as the simulator turns objects.
QPointF turnedOffset(double x, double z, double headingDegrees);

// A symbol's outline in screen pixels around its position, pointing along the heading.
QPolygonF symbolOutline(MapSymbol symbol, const QPointF& screen, double headingDegrees);
// Half the largest extent of any symbol in pixels: the reach of a click on one.
constexpr double kSymbolRadius = 7.0;

} // namespace hx
