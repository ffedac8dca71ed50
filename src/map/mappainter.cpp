// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mappainter.h"

#include "map/mapscene.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

// Paints the map's objects, their names and a scale bar into a QImage. paintObjects brings the
// image to 32 bits per pixel and runs an ObjectPainter over it once: the painter asks the scene
// for the visible indexes, decides whether the view is crowded, then draws each object as a dot, a
// cached sprite or a polygon. Names come last, laid out by placeLabels and drawn over the symbols.
// Dots go straight into the pixels while a QPainter is open on the same image, which is why the
// pixel format must be settled first. The sprite cache outlives a call and serves later ones.
struct SymbolStyle
{
    MapSymbol symbol;
    QRgb fill;
};

// One colour per kind, strong enough over grass, asphalt and water.
constexpr SymbolStyle kStyles[] = {
    {MapSymbol::LibraryObject, qRgb(255, 140, 0)}, {MapSymbol::Effect, qRgb(230, 40, 230)},
    {MapSymbol::LocalModel, qRgb(0, 200, 255)},    {MapSymbol::Other, qRgb(255, 255, 255)},
    {MapSymbol::Footprint, qRgb(255, 60, 60)},     {MapSymbol::TriggerArea, qRgb(40, 230, 90)},
};
constexpr QRgb kSelected = qRgb(255, 255, 0);
constexpr QRgb kCurrent = qRgb(255, 0, 0);

QRgb colourOf(MapSymbol symbol)
{
    for (const SymbolStyle& s : kStyles) {
        if (s.symbol == symbol)
            return s.fill;
    }
    return qRgb(255, 255, 255);
}

// A square of side 2r + 1 written into 32-bit pixels, clipped to the image.
void plotDot(QImage& image, const QPointF& at, int r, QRgb colour)
{
    // Rounds to the nearest pixel: a dot at (10.6, 3.2) with r 1 covers columns 10 to 12 and rows
    // 2 to 4.
    const int cx = int(std::lround(at.x())), cy = int(std::lround(at.y()));
    // A dot wholly outside leaves the lower bound above the upper one (cx -5, r 1 gives 0 and -4),
    // so the loops do not run.
    const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, image.width() - 1);
    const int y0 = std::max(cy - r, 0), y1 = std::min(cy + r, image.height() - 1);
    for (int y = y0; y <= y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The alpha byte is forced to full; an opaque colour has the same bits premultiplied or
        // not.
        for (int x = x0; x <= x1; ++x)
            line[x] = colour | 0xff000000u;
    }
}

QPointF dragOffsetOf(const MapDrag& drag, int i)
{
    // The binary search relies on the list being ascending. An object not in it, or an empty list,
    // gets a zero offset.
    const std::vector<int>& d = drag.objects;
    return std::binary_search(d.begin(), d.end(), i) ? drag.offset : QPointF();
}

QPolygonF onScreen(const QPolygonF& plane, const MapView& view)
{
    QPolygonF p;
    p.reserve(plane.size());
    for (const QPointF& q : plane)
        p << view.toScreen(q);
    return p;
}

// Each kind of symbol at each of kSpriteHeadings headings, drawn once and
// then copied: an antialiased polygon costs some thirty copies of its pixels.
constexpr int kSpriteHeadings = 180; // two degrees apart, a tenth of a pixel at the tip
// The two extra pixels leave room around the tip for the pen and its soft edge.
constexpr int kSpriteHalf = int(kSymbolRadius) + 2;

// The enum's value picks the row of the cache, so the MapSymbol values must run from 0 without
// gaps and each needs an entry in kStyles, which sets the size. The vector never grows, so a
// returned reference stays valid. It is filled without a lock: calls must not overlap across
// threads.
const QImage& symbolSprite(MapSymbol symbol, double headingDegrees)
{
    static std::vector<QImage> sprites(std::size(kStyles) * kSpriteHeadings);
    // Taking off the floor brings any heading into one turn: -90 degrees becomes 0.75 turns, step
    // 135. The final modulo catches rounding up to a full turn: 359.5 degrees gives step 180,
    // which is step 0.
    const double turns = headingDegrees / 360.0;
    const int step = int(std::lround((turns - std::floor(turns)) * kSpriteHeadings)) % kSpriteHeadings;
    QImage& sprite = sprites[std::size_t(symbol) * kSpriteHeadings + std::size_t(step)];
    if (sprite.isNull()) {
        sprite = QImage(2 * kSpriteHalf, 2 * kSpriteHalf, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before the outline is drawn.
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromRgb(colourOf(symbol)));
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(
            symbolOutline(symbol, QPointF(kSpriteHalf, kSpriteHalf), step * 360.0 / kSpriteHeadings));
    }
    return sprite;
}

// Holds only references, so it must not outlive the arguments of the paintObjects call that makes
// it.
class ObjectPainter
{
  public:
    ObjectPainter(QImage& target, const MapView& view, const MapScene& scene, const MapSelection& selection,
                  const MapDrag& drag)
        : m_target(target), m_view(view), m_scene(scene), m_selection(selection), m_drag(drag)
    {
    }

    void run(const MapLabels& labels)
    {
        const std::vector<int> visible = m_scene.visible(m_view);
        // Symbols closer than about 20 pixels on average overlap into noise.
        const double area = double(m_view.size.width()) * m_view.size.height();
        // Set before the first paintOne, which reads it. A view of 800 by 600 pixels counts as
        // crowded from 1201 objects on.
        m_crowded = double(visible.size()) > area / 400.0;
        QPainter painter(&m_target);
        painter.setRenderHint(QPainter::Antialiasing, !m_crowded);
        for (int i : visible)
            paintOne(painter, i);
        // An empty function means no names are wanted; the other tests keep names off views too
        // full or too far out to read them.
        if (!labels || m_crowded || int(visible.size()) > kLabelObjects ||
            m_view.metresPerPixel > kLabelMetresPerPixel)
            return;
        paintLabels(painter, visible, labels);
    }

  private:
    void paintOne(QPainter& painter, int i)
    {
        const MapShape& s = m_scene.shapes()[std::size_t(i)];
        const bool selected = m_selection.contains(i), current = i == m_selection.current;
        // Current wins over selected, and selected over the colour of the kind.
        const QRgb mark = current ? kCurrent : selected ? kSelected : colourOf(s.symbol);
        const QPointF at = m_view.toScreen(s.position) + offsetOf(i);
        // An outline becomes a dot when its longer side is under two pixels: at 5 metres per pixel
        // a 9 metre building is a dot, a 10 metre one is drawn. An object without an outline has a
        // symbol of fixed pixel size, so only crowding turns it into a dot.
        const bool small = s.outline.isEmpty()
                               ? m_crowded
                               : std::max(s.bounds.width(), s.bounds.height()) < 2 * m_view.metresPerPixel;
        if (small) {
            // Marked objects get 5 by 5 pixels so they stand out among the 3 by 3 dots of a
            // crowded view; a tiny outline in an uncrowded one is a single pixel.
            plotDot(m_target, at, selected || current ? 2 : m_crowded ? 1 : 0, mark);
            return;
        }
        const QPen pen(QColor::fromRgb(selected || current ? mark : qRgb(0, 0, 0)), current    ? 3
                                                                                    : selected ? 2
                                                                                               : 1);
        if (!s.outline.isEmpty())
            return paintOutline(painter, s, onScreen(s.outline, m_view).translated(offsetOf(i)), pen);
        // Only unmarked symbols can be copied, since a sprite has the thin black edge baked in.
        // The copy lands on whole pixels, with its centre on the rounded position.
        if (!selected && !current) {
            const QPoint corner =
                QPoint(int(std::lround(at.x())), int(std::lround(at.y()))) - QPoint(kSpriteHalf, kSpriteHalf);
            painter.drawImage(corner, symbolSprite(s.symbol, s.heading));
            return;
        }
        // A marked symbol keeps the fill of its kind; the mark shows in the colour and width of
        // its edge.
        painter.setBrush(QColor::fromRgb(colourOf(s.symbol)));
        painter.setPen(pen);
        painter.drawPolygon(symbolOutline(s.symbol, at, s.heading));
    }

    // The translucent fill is laid without antialiasing, which costs a
    // fraction of an antialiased one on a view full of buildings; the wall
    // drawn over its edge is antialiased and hides the steps.
    void paintOutline(QPainter& painter, const MapShape& s, const QPolygonF& shape, const QPen& pen)
    {
        QColor fill = QColor::fromRgb(colourOf(s.symbol));
        fill.setAlpha(90);
        // The hint is remembered because run turns it off for crowded views; it is put back for
        // the wall and for the objects that follow.
        const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(shape);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(shape);
    }

    // Each name on a dark plate, so it reads over bright ground.
    void paintLabels(QPainter& painter, const std::vector<int>& visible, const MapLabels& labels)
    {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The metrics come from the painter's own font, so the plates fit the text drawn below.
        for (const MapLabel& l : placeLabels(m_view, m_scene, visible, m_selection, labels,
                                             QFontMetrics(painter.font()), m_drag)) {
            painter.fillRect(l.plate, QColor(0, 0, 0, 150));
            const bool marked = m_selection.contains(l.object) || l.object == m_selection.current;
            painter.setPen(marked ? QColor::fromRgb(kSelected) : QColor(Qt::white));
            // These insets match the 6 pixels of width and 2 of height that placeLabels adds
            // around the text.
            painter.drawText(l.plate.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter, l.text);
        }
    }

    QPointF offsetOf(int i) const { return dragOffsetOf(m_drag, i); }

    QImage& m_target;
    const MapView& m_view;
    const MapScene& m_scene;
    const MapSelection& m_selection;
    const MapDrag& m_drag;
    bool m_crowded = false;
};

} // namespace

// Greedy: each name takes its place in order of rank and is never moved afterwards, so an earlier
// name can only push out later ones. The indexes in `visible` must be valid for the scene's
// shapes.
std::vector<MapLabel> placeLabels(const MapView& view, const MapScene& scene, const std::vector<int>& visible,
                                  const MapSelection& selection, const MapLabels& labels,
                                  const QFontMetrics& metrics, const MapDrag& drag)
{
    // The current object's name first, then the selected ones', then the rest.
    auto rank = [&](int i) { return i == selection.current ? 0 : selection.contains(i) ? 1 : 2; };
    std::vector<int> order = visible;
    // Stable, so objects of equal rank keep their order in `visible`.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank(a) < rank(b); });
    const QRect screen(QPoint(0, 0), view.size);
    auto screenPoint = [&](int i) {
        const QPointF at = view.toScreen(scene.shapes()[std::size_t(i)].position) + dragOffsetOf(drag, i);
        return QPoint(int(std::lround(at.x())), int(std::lround(at.y())));
    };
    // Nor does a name cover a symbol, unless it is a marked object's (its own
    // symbol stands just beside it). There are names only for a few hundred
    // objects, so looking at each is cheap.
    const int r = int(kSymbolRadius);
    std::vector<QRect> symbols, taken;
    // Outlined objects add no rectangle, so names may lie over buildings and areas.
    for (int i : visible)
        if (scene.shapes()[std::size_t(i)].outline.isEmpty())
            symbols.emplace_back(screenPoint(i) - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
    auto meets = [](const std::vector<QRect>& rects, const QRect& plate) {
        return std::any_of(rects.begin(), rects.end(), [&](const QRect& t) { return t.intersects(plate); });
    };
    // Read by `free` through its reference capture, so the loop sets it before testing a plate.
    bool marked = true;
    auto free = [&](const QRect& plate) {
        return screen.contains(plate) && !meets(taken, plate) && (marked || !meets(symbols, plate));
    };
    std::vector<MapLabel> placed;
    for (int i : order) {
        marked = rank(i) < 2;
        const QPoint at = screenPoint(i);
        QRect plate(0, 0, metrics.height(), metrics.height() + 2);
        // Beside the symbol, moved up or down into the view at its edges.
        plate.moveTo(at.x() + r + 2,
                     std::clamp(at.y() - plate.height() / 2, 0, screen.height() - plate.height()));
        // Where not even the first letters fit, the name is not laid out at all.
        if (plate.right() < screen.right() && !free(plate))
            continue;
        const QString text = metrics.elidedText(labels(i), Qt::ElideRight, kLabelWidth);
        if (text.isEmpty())
            continue;
        plate.setWidth(metrics.horizontalAdvance(text) + 6);
        if (plate.right() > screen.right())
            plate.moveRight(at.x() - r - 2);
        // Tests the full plate at its final place; one flipped to the left may now leave the view
        // or meet another name, and is dropped.
        if (!free(plate))
            continue;
        placed.push_back({i, plate, text});
        taken.push_back(plate);
    }
    return placed;
}

void paintObjects(QImage& target, const MapView& view, const MapScene& scene, const MapSelection& selection,
                  const MapLabels& labels, const MapDrag& drag)
{
    // plotDot writes whole QRgb values, so any other depth is converted first. This changes the
    // format of the caller's image.
    if (target.depth() != 32)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    ObjectPainter(target, view, scene, selection, drag).run(labels);
}

void paintScaleBar(QImage& target, const MapView& view)
{
    const double metres = niceScaleLength(view.metresPerPixel, 120);
    // The bar's length follows from the chosen distance: 100 metres at 1.25 metres per pixel are
    // 80 pixels.
    const double pixels = metres / view.metresPerPixel;
    QPainter p(&target);
    const QPointF origin(12, target.height() - 14);
    // The wider black line goes first and leaves a one pixel border around the white one.
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(origin, origin + QPointF(pixels, 0));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(origin, origin + QPointF(pixels, 0));
    const QString text = metres >= 1000 ? QCoreApplication::translate("hx::Map", "%1 km").arg(metres / 1000)
                                        : QCoreApplication::translate("hx::Map", "%1 m").arg(metres);
    // The black copy, one pixel right and down, is a shadow that keeps the white text legible on
    // bright ground.
    p.setPen(Qt::black);
    p.drawText(origin + QPointF(1, -7), text);
    p.setPen(Qt::white);
    p.drawText(origin + QPointF(0, -8), text);
}

} // namespace hx
