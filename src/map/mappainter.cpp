// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mappainter.h"

#include "map/mapscene.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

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
    const int cx = int(std::lround(at.x())), cy = int(std::lround(at.y()));
    const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, image.width() - 1);
    const int y0 = std::max(cy - r, 0), y1 = std::min(cy + r, image.height() - 1);
    for (int y = y0; y <= y1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x)
            line[x] = colour | 0xff000000u;
    }
}

QPolygonF onScreen(const QPolygonF& plane, const MapView& view)
{
    QPolygonF p;
    p.reserve(plane.size());
    for (const QPointF& q : plane)
        p << view.toScreen(q);
    return p;
}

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
        m_crowded = double(visible.size()) > area / 400.0;
        QPainter painter(&m_target);
        painter.setRenderHint(QPainter::Antialiasing, !m_crowded);
        for (int i : visible)
            paintOne(painter, i);
        if (!labels || m_crowded || int(visible.size()) > kLabelObjects ||
            m_view.metresPerPixel > kLabelMetresPerPixel)
            return;
        painter.setPen(Qt::white);
        for (int i : visible) {
            const QPointF at = m_view.toScreen(m_scene.shapes()[std::size_t(i)].position);
            painter.drawText(at + QPointF(kSymbolRadius + 2, 4), labels(i));
        }
    }

  private:
    void paintOne(QPainter& painter, int i)
    {
        const MapShape& s = m_scene.shapes()[std::size_t(i)];
        const bool selected = m_selection.contains(i), current = i == m_selection.current;
        const QRgb mark = current ? kCurrent : selected ? kSelected : colourOf(s.symbol);
        const QPointF shift = offsetOf(i);
        const QPointF at = m_view.toScreen(s.position) + shift;
        const bool small = s.outline.isEmpty()
                               ? m_crowded
                               : std::max(s.bounds.width(), s.bounds.height()) < 2 * m_view.metresPerPixel;
        if (small) {
            plotDot(m_target, at, selected || current ? 2 : m_crowded ? 1 : 0, mark);
            return;
        }
        const QPolygonF shape = s.outline.isEmpty() ? symbolOutline(s.symbol, at, s.heading)
                                                    : onScreen(s.outline, m_view).translated(shift);
        QColor fill = QColor::fromRgb(colourOf(s.symbol));
        if (!s.outline.isEmpty())
            fill.setAlpha(90);
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgb(selected || current ? mark : qRgb(0, 0, 0)), current    ? 3
                                                                                         : selected ? 2
                                                                                                    : 1));
        painter.drawPolygon(shape);
    }

    QPointF offsetOf(int i) const
    {
        const std::vector<int>& d = m_drag.objects;
        return std::binary_search(d.begin(), d.end(), i) ? m_drag.offset : QPointF();
    }

    QImage& m_target;
    const MapView& m_view;
    const MapScene& m_scene;
    const MapSelection& m_selection;
    const MapDrag& m_drag;
    bool m_crowded = false;
};

} // namespace

void paintObjects(QImage& target, const MapView& view, const MapScene& scene, const MapSelection& selection,
                  const MapLabels& labels, const MapDrag& drag)
{
    if (target.depth() != 32)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    ObjectPainter(target, view, scene, selection, drag).run(labels);
}

void paintScaleBar(QImage& target, const MapView& view)
{
    const double metres = niceScaleLength(view.metresPerPixel, 120);
    const double pixels = metres / view.metresPerPixel;
    QPainter p(&target);
    const QPointF origin(12, target.height() - 14);
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(origin, origin + QPointF(pixels, 0));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(origin, origin + QPointF(pixels, 0));
    const QString text =
        metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000) : QStringLiteral("%1 m").arg(metres);
    p.setPen(Qt::black);
    p.drawText(origin + QPointF(1, -7), text);
    p.setPen(Qt::white);
    p.drawText(origin + QPointF(0, -8), text);
}

} // namespace hx
