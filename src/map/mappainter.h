// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapselection.h"
#include "map/mapview.h"

#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

#include <QPointF>

#include <functional>
#include <vector>

namespace hx {

class MapScene;

using MapLabels = std::function<QString(int object)>;

// Draws the objects of a scene into an image already holding the background
// layers. Objects under two pixels, and symbols too crowded to tell apart,
// become dots written straight into the pixels, so a view of the whole of a
// large file costs about a pass over its objects.
// Objects being dragged show `dragOffset` pixels away from where they stand.
struct MapDrag
{
    std::vector<int> objects; // ascending
    QPointF offset;
};
void paintObjects(QImage& target, const MapView& view, const MapScene& scene, const MapSelection& selection,
                  const MapLabels& labels = {}, const MapDrag& drag = {});
// A name on the map: its text on a plate in screen pixels.
struct MapLabel
{
    int object;
    QRect plate;
    QString text;
};
// Where the names of the visible objects go: beside their symbols, the
// current object's first, then the selected ones'; a name that would cover a
// name already placed, or any other than these a symbol, is left out; one that would run off the
// right edge goes to the left of its symbol. Long names are cut short with an
// ellipsis; every name lies wholly in the view.
std::vector<MapLabel> placeLabels(const MapView& view, const MapScene& scene, const std::vector<int>& visible,
                                  const MapSelection& selection, const MapLabels& labels,
                                  const QFontMetrics& metrics, const MapDrag& drag = {});

// A bar of a round number of metres in the lower left corner.
void paintScaleBar(QImage& target, const MapView& view);

// Labels show once a view holds no more objects than this and a pixel is at most labelMetresPerPixel.
constexpr int kLabelObjects = 400;
constexpr double kLabelMetresPerPixel = 1.0;
// The widest name in pixels; longer ones end in an ellipsis.
constexpr int kLabelWidth = 180;

} // namespace hx
