// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

#include <array>
#include <optional>

namespace hx {

struct GeoPoint
{
    double lat = 0;
    double lon = 0;
};

// The same place to a tenth of a millimetre (1e-9 degrees); never where
// either is not a number.
bool samePosition(const GeoPoint& a, const GeoPoint& b);

// A transverse Mercator plane on WGS84 whose origin is a point near the
// objects, in metres east and north of it. Close to its meridian the scale
// error is below a millimetre per kilometre, so lengths read off the map are
// lengths on the ground; the series keep positions to nanometres.
class MapProjection
{
  public:
    explicit MapProjection(GeoPoint origin = {});

    const GeoPoint& origin() const { return m_origin; }
    QPointF toPlane(const GeoPoint& p) const;
    GeoPoint toGeo(const QPointF& plane) const;
    // The position at a plane point, where the series lead it back to
    // itself; none far from the meridian (thousands of kilometres, near the
    // equator), where they no longer do: a point on the equator 85 degrees
    // east came back 85 degrees west, so any figure read there is wrong.
    std::optional<GeoPoint> geoAt(const QPointF& plane) const;
    // The same plane for GDAL and PROJ.
    QString proj4() const;

  private:
    double northingOf(double lat, double dlon, double* easting) const;

    GeoPoint m_origin;
    double m_northing0 = 0;
};

} // namespace hx
