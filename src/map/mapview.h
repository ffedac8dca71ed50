// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapprojection.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

namespace hx {

// What part of the plane the map shows: its centre, metres per screen pixel
// and the size of the window. Screen y runs down, north is up.
class MapView
{
  public:
    MapProjection projection;
    QPointF centre; // plane metres
    double metresPerPixel = 1.0;
    QSize size{640, 480};

    QPointF toScreen(const QPointF& plane) const;
    QPointF toPlane(const QPointF& screen) const;
    QPointF toScreen(const GeoPoint& p) const { return toScreen(projection.toPlane(p)); }
    GeoPoint toGeo(const QPointF& screen) const { return projection.toGeo(toPlane(screen)); }
    // The position under a screen point, none where the plane cannot tell it.
    std::optional<GeoPoint> positionAt(const QPointF& screen) const
    {
        return projection.geoAt(toPlane(screen));
    }
    QRectF visiblePlane() const;

    // The plane point under the cursor stays under it.
    void zoomAt(const QPointF& screen, double factor);
    void panByPixels(const QPointF& delta);
    // The whole rectangle in view, with a margin of a tenth on every side;
    // a point or an empty rectangle gets minimumSpan metres across.
    void fit(const QRectF& plane, double minimumSpan = 200.0);
    bool showsOnScreen(const QPointF& plane) const;
};

// The length of a scale bar of about `targetPixels`: 1, 2 or 5 times a power of ten metres.
double niceScaleLength(double metresPerPixel, double targetPixels);

} // namespace hx
