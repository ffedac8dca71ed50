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

// About two milliseconds of reading: what an event waits for at most while
// a large file is read.
constexpr std::size_t kSliceObjects = 1000;
// Each range erased in place costs a pass over the index entries after it.
constexpr std::size_t kRangesInPlace = 8;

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
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, [this] {
        if (readSlice())
            adoptBuild();
    });
    connect(&editor, &PlacementEditor::documentLoaded, this, &MapScene::onReplaced);
    connect(&editor, &PlacementEditor::documentClosed, this, &MapScene::onClosed);
    connect(&editor, &PlacementEditor::documentReset, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectsReset, this, &MapScene::rebuild);
    connect(&editor, &PlacementEditor::objectsInserted, this, &MapScene::onInserted);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &MapScene::onRemoved);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &MapScene::onSwapped);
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
    // The last file's shapes do not belong on the new one's ground.
    m_shapes.clear();
    m_index.build({});
    Q_EMIT changed();
    startBuild(true);
}

void MapScene::onClosed()
{
    m_slices.stop();
    m_build = {};
    m_shapes.clear();
    indexShapes();
}

void MapScene::rebuild()
{
    // A reset during an open's build still owes the open its plane.
    startBuild(m_build.running && m_build.newPlane);
}

void MapScene::startBuild(bool newPlane)
{
    m_build = Build{};
    m_build.running = true;
    m_build.newPlane = newPlane;
    m_build.projection = m_projection;
    // A file that fits in one slice is read at once; a larger one not even
    // starts before the event loop has shown the open.
    if (!m_document.isOpen() || m_document.objects().size() <= kSliceObjects)
        return finish();
    m_slices.start();
}

bool MapScene::readSlice()
{
    if (!m_document.isOpen())
        return true;
    const std::vector<pugi::xml_node>& objects = m_document.objects();
    const std::size_t end = std::min(objects.size(), m_build.next + kSliceObjects);
    if (m_build.placing) {
        for (; m_build.next < end; ++m_build.next)
            placeShape(m_build.shapes[m_build.next], m_build.projection);
        return m_build.next >= objects.size();
    }
    if (m_build.next == 0) {
        m_models = localModelNames(m_document.root(), objects);
        m_modelNodes = m_document.models();
        m_build.shapes.reserve(objects.size());
    }
    for (; m_build.next < end; ++m_build.next)
        m_build.shapes.push_back(mapShape(objects[m_build.next], m_models));
    if (m_build.next < objects.size())
        return false;
    // Every position is known: the plane of their median, then the shapes
    // placed in it (a pass as long as the reading).
    if (m_build.newPlane && !m_build.shapes.empty()) {
        std::vector<GeoPoint> points;
        points.reserve(m_build.shapes.size());
        for (const MapShape& s : m_build.shapes)
            points.push_back(s.geo);
        m_build.projection = MapProjection(medianPosition(std::move(points)));
    }
    m_build.placing = true;
    m_build.next = 0;
    return m_build.shapes.empty();
}

void MapScene::adoptBuild()
{
    m_slices.stop();
    const bool newPlane = m_build.newPlane;
    m_shapes = std::move(m_build.shapes);
    m_projection = m_build.projection;
    m_build = {};
    indexShapes();
    // An empty document keeps the last plane, so its layers stay where they were.
    if (newPlane)
        Q_EMIT projectionChanged();
    Q_EMIT completed();
}

void MapScene::finish()
{
    if (!m_build.running)
        return;
    while (!readSlice()) {
    }
    adoptBuild();
}

void MapScene::indexShapes()
{
    std::vector<QRectF> bounds;
    bounds.reserve(m_shapes.size());
    for (const MapShape& s : m_shapes)
        bounds.push_back(s.bounds);
    m_index.build(bounds);
    Q_EMIT changed();
}

MapShape MapScene::placedShape(int index) const
{
    MapShape s = mapShape(m_document.object(index), m_models);
    placeShape(s, m_projection);
    return s;
}

void MapScene::onObjectModified(int index)
{
    if (m_build.running) {
        // Objects not read yet are read as they are then.
        if (index < 0 || std::size_t(index) >= m_build.shapes.size())
            return;
        MapShape& s = m_build.shapes[std::size_t(index)];
        s = mapShape(m_document.object(index), m_models);
        if (m_build.placing && std::size_t(index) < m_build.next)
            placeShape(s, m_build.projection);
        return;
    }
    if (index < 0 || index >= int(m_shapes.size()) || index >= m_document.objectCount())
        return rebuild();
    m_shapes[std::size_t(index)] = placedShape(index);
    m_index.update(index, m_shapes[std::size_t(index)].bounds);
    Q_EMIT changed();
}

void MapScene::onInserted(int first, int count)
{
    if (m_build.running || first < 0 || count <= 0 || std::size_t(first) > m_shapes.size() ||
        first + count > m_document.objectCount())
        return rebuild();
    // An empty file kept the plane of the one before it, which may lie far
    // away, where lengths on it are not lengths on the ground: its first
    // objects get a plane of their own, as an open gives a file's objects.
    if (m_shapes.empty())
        return startBuild(true);
    // A new object may name a model declared since the shapes were read:
    // then every library object may have changed its symbol. The declared
    // names are read again only when the document's models changed, so an
    // import of one object at a time does not walk the file each time.
    if (m_document.models() != m_modelNodes) {
        if (localModelNames(m_document.root(), m_document.objects()) != m_models)
            return rebuild();
        m_modelNodes = m_document.models();
    }
    std::vector<MapShape> added;
    std::vector<QRectF> bounds;
    for (int i = first; i < first + count; ++i) {
        added.push_back(placedShape(i));
        bounds.push_back(added.back().bounds);
    }
    m_shapes.insert(m_shapes.begin() + first, std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    m_index.insertEntries(first, bounds);
    Q_EMIT changed();
}

// A few ranges leave the index standing; many close the shapes up in one
// pass and index them anew, so a scattered removal costs one pass.
void MapScene::onRemoved(const ObjectRanges& ranges)
{
    if (ranges.empty())
        return;
    const ObjectRange& last = ranges.back();
    if (m_build.running || ranges.front().first < 0 || std::size_t(last.first + last.count) > m_shapes.size())
        return rebuild();
    if (ranges.size() > kRangesInPlace) {
        eraseRanges(m_shapes, ranges);
        return indexShapes();
    }
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        m_shapes.erase(m_shapes.begin() + r->first, m_shapes.begin() + r->first + r->count);
        m_index.eraseEntries(r->first, r->count);
    }
    Q_EMIT changed();
}

void MapScene::onSwapped(int upper)
{
    if (m_build.running || upper < 0 || std::size_t(upper) + 1 >= m_shapes.size())
        return rebuild();
    std::swap(m_shapes[std::size_t(upper)], m_shapes[std::size_t(upper) + 1]);
    m_index.update(upper, m_shapes[std::size_t(upper)].bounds);
    m_index.update(upper + 1, m_shapes[std::size_t(upper) + 1].bounds);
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

namespace {
// Far from the plane's meridian (an object thousands of kilometres from the
// others) its series no longer lead back to the point they came from: a
// point on the equator 85 degrees east came back 85 degrees west. There the
// object moves by the difference the plane shows, from where it stands, so a
// nudge stays a nudge (or, where the plane shows none, it stays); where they
// do lead back, the point is placed exactly.
GeoPoint movedOnPlane(const MapProjection& plane, const GeoPoint& from, const QPointF& ground)
{
    const QPointF at = plane.toPlane(from);
    const GeoPoint to = plane.toGeo(at + ground);
    const GeoPoint back = plane.toGeo(at);
    if (samePosition(back, from))
        return to;
    const GeoPoint shifted{from.lat + (to.lat - back.lat),
                           std::remainder(from.lon + std::remainder(to.lon - back.lon, 360.0), 360.0)};
    if (!std::isfinite(shifted.lat) || !std::isfinite(shifted.lon) || std::abs(shifted.lat) > 90)
        return from;
    return shifted;
}
} // namespace

std::vector<GeoPoint> MapScene::movedBy(const MapView& view, const std::vector<int>& objects,
                                        const QPointF& screenDelta) const
{
    const QPointF ground(screenDelta.x() * view.metresPerPixel, -screenDelta.y() * view.metresPerPixel);
    std::vector<GeoPoint> moved;
    moved.reserve(objects.size());
    for (int i : objects) {
        const MapShape& s = m_shapes[std::size_t(i)];
        moved.push_back(movedOnPlane(m_projection, s.geo, ground));
    }
    return moved;
}

} // namespace hx
