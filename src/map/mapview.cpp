// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapview.h"

#include <algorithm>
#include <cmath>

namespace hx {

QPointF MapView::toScreen(const QPointF& plane) const
{
    return {size.width() / 2.0 + (plane.x() - centre.x()) / metresPerPixel,
            size.height() / 2.0 - (plane.y() - centre.y()) / metresPerPixel};
}

QPointF MapView::toPlane(const QPointF& screen) const
{
    return {centre.x() + (screen.x() - size.width() / 2.0) * metresPerPixel,
            centre.y() - (screen.y() - size.height() / 2.0) * metresPerPixel};
}

QRectF MapView::visiblePlane() const
{
    const double w = size.width() * metresPerPixel, h = size.height() * metresPerPixel;
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

void MapView::zoomAt(const QPointF& screen, double factor)
{
    const QPointF anchor = toPlane(screen);
    // Below a millimetre a pixel or beyond the Earth a window the map shows nothing useful.
    metresPerPixel = std::clamp(metresPerPixel / factor, 1e-3, 1e5);
    centre += anchor - toPlane(screen);
}

void MapView::panByPixels(const QPointF& delta)
{
    centre += QPointF(-delta.x() * metresPerPixel, delta.y() * metresPerPixel);
}

void MapView::fit(const QRectF& plane, double minimumSpan)
{
    const QRectF r = plane.normalized();
    centre = r.center();
    const double w = std::max(r.width() * 1.2, minimumSpan), h = std::max(r.height() * 1.2, minimumSpan);
    metresPerPixel = std::max(w / std::max(1, size.width()), h / std::max(1, size.height()));
}

bool MapView::showsOnScreen(const QPointF& plane) const
{
    return visiblePlane().contains(plane);
}

double niceScaleLength(double metresPerPixel, double targetPixels)
{
    const double target = metresPerPixel * targetPixels;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= target)
            return step * power;
    }
    return power;
}

} // namespace hx
