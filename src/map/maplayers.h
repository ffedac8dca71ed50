// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/maplayer.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace hx {

class ConfigDocument;
class MapScene;

// A background layer as config.xml keeps it for one placement file:
// <MapLayer fileName="placement file" path="layer file" visible="1" opacity="0.8"/>.
struct MapLayerEntry
{
    QString path;
    bool visible = true;
    double opacity = 1.0;
};

std::vector<MapLayerEntry> mapLayerEntries(const ConfigDocument& config, const QString& placementPath);
void storeMapLayerEntries(ConfigDocument& config, const QString& placementPath,
                          const std::vector<MapLayerEntry>& entries);

// The background layers of the open placement file, bottom first, as a list
// with a check box for visibility and an opacity per row. They are opened
// again whenever a document opens, in the plane of its objects; a file that
// cannot be read is named in one message with GDAL's reason and stays listed
// (and stored) without a picture, so a drive not yet mounted loses nothing.
class MapLayers : public QAbstractListModel
{
    Q_OBJECT
  public:
    enum Role { OpacityRole = Qt::UserRole + 1, PathRole };

    MapLayers(ConfigDocument& config, MapScene& scene, QObject* parent = nullptr);
    ~MapLayers() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Opens the layers stored for the current placement file (XMLPath).
    void reload();
    // Adds a layer on top; false, after the message, when it cannot be read.
    bool add(const QString& path);
    void remove(int row);
    void setVisible(int row, bool visible);
    void setOpacity(int row, double opacity);

    void paint(QPainter& painter, const MapView& view) const;
    // The extent of every readable layer; null when there is none.
    QRectF extent() const;
    const MapLayer* layer(int row) const { return m_rows[std::size_t(row)].layer.get(); }

  Q_SIGNALS:
    void layersChanged();

  private:
    struct Row
    {
        MapLayerEntry entry;
        std::unique_ptr<MapLayer> layer;
    };
    std::unique_ptr<MapLayer> openReported(const QString& path) const;
    void store();

    ConfigDocument& m_config;
    MapScene& m_scene;
    QString m_placementPath;
    std::vector<Row> m_rows;
};

} // namespace hx
