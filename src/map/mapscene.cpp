// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapscene.h"

#include "common/numbertext.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hx {

namespace {

double lineDistance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double outlineDistance(const QPolygonF& outline, const QPointF& p)
{
    if (outline.containsPoint(p, Qt::OddEvenFill))
        return 0;
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i + 1 < outline.size(); ++i)
        best = std::min(best, lineDistance(p, outline[i], outline[i + 1]));
    return best;
}

GeoPoint positionOf(const pugi::xml_node& o)
{
    return {leadingNumberOf(o.attribute("lat").value()), leadingNumberOf(o.attribute("lon").value())};
}

} // namespace

GeoPoint medianPosition(std::vector<GeoPoint> points)
{
    if (points.empty())
        return {};
    const auto mid = points.begin() + std::ptrdiff_t(points.size() / 2);
    std::nth_element(points.begin(), mid, points.end(), [](auto& a, auto& b) { return a.lat < b.lat; });
    const double lat = mid->lat;
    std::nth_element(points.begin(), mid, points.end(), [](auto& a, auto& b) { return a.lon < b.lon; });
    return {lat, mid->lon};
}

MapScene::MapScene(PlacementEditor& editor, QObject* parent) : QObject(parent), m_document(editor.document())
{
    connect(&editor, &PlacementEditor::documentLoaded, this, &MapScene::onReplaced);
    for (auto signal :
         {&PlacementEditor::documentReset, &PlacementEditor::documentClosed, &PlacementEditor::objectsReset})
        connect(&editor, signal, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectsInserted, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectChanged, this, &MapScene::onObjectModified);
    if (m_document.isOpen())
        onReplaced();
}

bool MapScene::moveObjects(PlacementEditor& editor, const std::vector<int>& objects,
                           const std::vector<GeoPoint>& positions)
{
    bool moved = false;
    editor.changeObjects(UndoChangeParameter, [&](const std::function<bool()>& step) {
        if (objects.empty() || !step())
            return;
        PlacementDocument& document = editor.document();
        for (std::size_t i = 0; i < objects.size() && i < positions.size(); ++i) {
            pugi::xml_node o = document.object(objects[i]);
            if (!o)
                continue;
            o.attribute("lat").set_value(formatNumber(positions[i].lat).toUtf8().constData());
            o.attribute("lon").set_value(formatNumber(positions[i].lon).toUtf8().constData());
            document.objectChanged(objects[i]);
        }
        moved = true;
    });
    return moved;
}

void MapScene::onReplaced()
{
    // Shapes first, then placed in the plane of their median: one pass over
    // the document instead of two.
    readShapes();
    if (!m_shapes.empty()) {
        std::vector<GeoPoint> points;
        points.reserve(m_shapes.size());
        for (const MapShape& s : m_shapes)
            points.push_back(s.geo);
        m_projection = MapProjection(medianPosition(std::move(points)));
    }
    placeAndIndex();
    // An empty document keeps the last plane, so its layers stay where they were.
    Q_EMIT projectionChanged();
}

void MapScene::rebuild()
{
    readShapes();
    placeAndIndex();
}

void MapScene::readShapes()
{
    m_shapes.clear();
    if (!m_document.isOpen())
        return;
    m_models = localModelNames(m_document.root(), m_document.objects());
    m_shapes.reserve(m_document.objects().size());
    for (const pugi::xml_node& o : m_document.objects())
        m_shapes.push_back(mapShape(o, m_models));
}

void MapScene::placeAndIndex()
{
    for (MapShape& s : m_shapes)
        placeShape(s, m_projection);
    std::vector<QRectF> bounds;
    bounds.reserve(m_shapes.size());
    for (const MapShape& s : m_shapes)
        bounds.push_back(s.bounds);
    m_index.build(bounds);
    Q_EMIT changed();
}

void MapScene::onObjectModified(int index)
{
    if (index < 0 || index >= int(m_shapes.size()) || index >= m_document.objectCount())
        return rebuild();
    MapShape& s = m_shapes[std::size_t(index)];
    s = mapShape(m_document.object(index), m_models);
    placeShape(s, m_projection);
    m_index.update(index, m_shapes[std::size_t(index)].bounds);
    Q_EMIT changed();
}

QRectF MapScene::extent() const
{
    return m_shapes.empty() ? QRectF() : m_index.extent();
}

std::vector<int> MapScene::visible(const MapView& view) const
{
    return m_index.query(view.visiblePlane(), kSymbolRadius * view.metresPerPixel);
}

int MapScene::hitTest(const MapView& view, const QPointF& screen, double tolerance) const
{
    const double reach = (kSymbolRadius + tolerance) * view.metresPerPixel;
    const QPointF at = view.toPlane(screen);
    const std::vector<int> near = m_index.query(QRectF(at, at), reach);
    int symbol = -1, outline = -1;
    double symbolDistance = kSymbolRadius + tolerance, outlineDistanceBest = tolerance;
    for (int i : near) {
        const MapShape& s = m_shapes[std::size_t(i)];
        if (s.outline.isEmpty()) {
            const QPointF d = view.toScreen(s.position) - screen;
            const double distance = std::hypot(d.x(), d.y());
            if (distance <= symbolDistance) {
                symbol = i;
                symbolDistance = distance;
            }
            continue;
        }
        const double distance = outlineDistance(s.outline, at) / view.metresPerPixel;
        // Later objects are drawn on top, so an equal distance goes to them.
        if (distance <= outlineDistanceBest) {
            outline = i;
            outlineDistanceBest = distance;
        }
    }
    return symbol >= 0 ? symbol : outline;
}

std::vector<int> MapScene::objectsIn(const MapView& view, const QRectF& screenRect) const
{
    const QRectF plane =
        QRectF(view.toPlane(screenRect.topLeft()), view.toPlane(screenRect.bottomRight())).normalized();
    std::vector<int> inside;
    for (int i : m_index.query(plane)) {
        const QPointF& p = m_shapes[std::size_t(i)].position;
        if (p.x() >= plane.left() && p.x() <= plane.right() && p.y() >= plane.top() &&
            p.y() <= plane.bottom())
            inside.push_back(i);
    }
    return inside;
}

std::vector<GeoPoint> MapScene::movedBy(const MapView& view, const std::vector<int>& objects,
                                        const QPointF& screenDelta) const
{
    const QPointF ground(screenDelta.x() * view.metresPerPixel, -screenDelta.y() * view.metresPerPixel);
    std::vector<GeoPoint> moved;
    moved.reserve(objects.size());
    for (int i : objects) {
        const MapShape& s = m_shapes[std::size_t(i)];
        moved.push_back(m_projection.toGeo(m_projection.toPlane(s.geo) + ground));
    }
    return moved;
}

} // namespace hx
