// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapprojection.h"
#include "map/mapview.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <memory>
#include <stdexcept>

namespace hx {

// A background layer reprojected onto the map plane.
class MapLayer
{
  public:
    virtual ~MapLayer() = default;
    virtual QRectF extent() const = 0; // plane metres
    // Draws the part in view; the painter's opacity is the layer's.
    virtual void paint(QPainter& painter, const MapView& view) = 0;
};

// A file GDAL cannot read as a georeferenced layer; the text is GDAL's reason.
class MapLayerError : public std::runtime_error
{
  public:
    explicit MapLayerError(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason)
    {
    }
    const QString& reason() const { return m_reason; }

  private:
    QString m_reason;
};

// A raster (GeoTIFF, or PNG/JPEG with a world file and its CRS in the file's
// metadata or a .prj beside it) or a vector file (shapefile, GeoPackage,
// GeoJSON, KML), in the projection. A raster larger than
// kOverviewThreshold pixels on a side without overviews gets them built
// beside it on first use, so panning reads the scale on screen.
std::unique_ptr<MapLayer> openMapLayer(const QString& path, const MapProjection& projection);
constexpr int kOverviewThreshold = 4096;

} // namespace hx
