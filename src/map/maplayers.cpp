// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/maplayers.h"

#include "common/errors.h"
#include "common/numbertext.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "config/configdocument.h"
#include "map/mapscene.h"
#include "map/spatialindex.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace hx {

namespace {

constexpr const char* kElement = "MapLayer";

bool samePlacement(const pugi::xml_node& e, const QString& placementPath)
{
    return QString::fromUtf8(e.attribute("fileName").value()).compare(placementPath, Qt::CaseInsensitive) ==
           0;
}

} // namespace

std::vector<MapLayerEntry> mapLayerEntries(const ConfigDocument& config, const QString& placementPath)
{
    std::vector<MapLayerEntry> entries;
    for (const pugi::xml_node& e : config.elements(kElement)) {
        if (!samePlacement(e, placementPath))
            continue;
        MapLayerEntry entry;
        entry.path = QString::fromUtf8(e.attribute("path").value());
        entry.visible = qstrcmp(e.attribute("visible").value(), "0") != 0;
        const pugi::xml_attribute opacity = e.attribute("opacity");
        entry.opacity =
            opacity ? std::clamp(leadingNumber(QString::fromUtf8(opacity.value())), 0.0, 1.0) : 1.0;
        entries.push_back(entry);
    }
    return entries;
}

void storeMapLayerEntries(ConfigDocument& config, const QString& placementPath,
                          const std::vector<MapLayerEntry>& entries)
{
    for (pugi::xml_node& e : config.elements(kElement)) {
        if (samePlacement(e, placementPath))
            e.parent().remove_child(e);
    }
    for (const MapLayerEntry& entry : entries) {
        pugi::xml_node e = config.append(kElement);
        e.append_attribute("fileName").set_value(placementPath.toUtf8().constData());
        e.append_attribute("path").set_value(entry.path.toUtf8().constData());
        e.append_attribute("visible").set_value(entry.visible ? "1" : "0");
        e.append_attribute("opacity").set_value(formatNumber(entry.opacity).toUtf8().constData());
    }
}

MapLayers::MapLayers(ConfigDocument& config, MapScene& scene, QObject* parent)
    : QAbstractListModel(parent), m_config(config), m_scene(scene)
{
    connect(&scene, &MapScene::projectionChanged, this, &MapLayers::reload);
}

MapLayers::~MapLayers() = default;

std::unique_ptr<MapLayer> MapLayers::openReported(const QString& path) const
{
    std::unique_ptr<MapLayer> layer;
    if (const std::optional<QString> why =
            failureOf([&] { layer = openMapLayer(path, m_scene.projection()); }))
        prompts().message(
            Message::error(QCoreApplication::translate("hx::Map", "The map layer %1 cannot be read: %2")
                               .arg(nativePath(path), *why)));
    return layer;
}

void MapLayers::reload()
{
    beginResetModel();
    m_placementPath = m_config.xmlPath();
    m_rows.clear();
    for (const MapLayerEntry& entry : mapLayerEntries(m_config, m_placementPath))
        m_rows.push_back({entry, nullptr});
    endResetModel();
    // Opened after the list shows them, so a message names a file the user can see listed.
    for (Row& r : m_rows)
        r.layer = openReported(r.entry.path);
    Q_EMIT layersChanged();
}

bool MapLayers::add(const QString& path)
{
    std::unique_ptr<MapLayer> layer = openReported(path);
    if (!layer)
        return false;
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back({MapLayerEntry{nativePath(path)}, std::move(layer)});
    endInsertRows();
    store();
    return true;
}

void MapLayers::remove(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    store();
}

void MapLayers::setVisible(int row, bool visible)
{
    setData(index(row), visible ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void MapLayers::setOpacity(int row, double opacity)
{
    setData(index(row), opacity, OpacityRole);
}

void MapLayers::store()
{
    std::vector<MapLayerEntry> entries;
    for (const Row& r : m_rows)
        entries.push_back(r.entry);
    storeMapLayerEntries(m_config, m_placementPath, entries);
    Q_EMIT layersChanged();
}

int MapLayers::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MapLayers::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& r = m_rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return r.layer
                   ? getFileName(r.entry.path)
                   : QCoreApplication::translate("hx::Map", "%1 (unreadable)").arg(getFileName(r.entry.path));
    case Qt::ToolTipRole:
    case PathRole:
        return r.entry.path;
    case Qt::CheckStateRole:
        return r.entry.visible ? Qt::Checked : Qt::Unchecked;
    case OpacityRole:
        return r.entry.opacity;
    default:
        return {};
    }
}

bool MapLayers::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return false;
    MapLayerEntry& e = m_rows[std::size_t(index.row())].entry;
    if (role == Qt::CheckStateRole)
        e.visible = value.toInt() == Qt::Checked;
    else if (role == OpacityRole)
        e.opacity = std::clamp(value.toDouble(), 0.0, 1.0);
    else
        return false;
    Q_EMIT dataChanged(index, index, {role});
    store();
    return true;
}

Qt::ItemFlags MapLayers::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

void MapLayers::paint(QPainter& painter, const MapView& view) const
{
    for (const Row& r : m_rows) {
        if (!r.layer || !r.entry.visible || r.entry.opacity <= 0)
            continue;
        painter.save();
        painter.setOpacity(r.entry.opacity);
        r.layer->paint(painter, view);
        painter.restore();
    }
}

QRectF MapLayers::extent() const
{
    QRectF e;
    for (const Row& r : m_rows) {
        if (r.layer)
            e = e.isNull() ? r.layer->extent() : spanned(e, r.layer->extent());
    }
    return e;
}

} // namespace hx
