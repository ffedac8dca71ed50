// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/rdconverter.h"

#include "geo/rdtransform.h"

#include <QCoreApplication>

#include <cmath>

namespace hx {

// Converts a Dutch RD position by the built-in formula and by PROJ, and words how the two compare.
// convert, precise, projMethod and note all reach the transform through proj(), which creates it
// at the first call. m_tried is set before the attempt, so a failed creation is not repeated and
// m_failure keeps its reason.
const CrsTransform* RdConverter::proj()
{
    if (!m_tried) {
        m_tried = true;
        CrsTransform::Created c = CrsTransform::create(QStringLiteral("EPSG:28992"));
        m_proj = std::move(c.transform);
        m_failure = c.reason;
    }
    return m_proj.get();
}

std::optional<RdConverter::LatLon> RdConverter::precise(double x, double y)
{
    const CrsTransform* t = proj();
    double lon = x;
    double lat = y;
    // The point is converted in place, x becoming longitude and y latitude; a result of 0 or more
    // is the index of a point that failed.
    if (!t || t->toWgs84(&lon, &lat, 1) >= 0)
        return std::nullopt;
    return LatLon{lat, lon};
}

RdConversion RdConverter::convert(double x, double y)
{
    RdConversion c;
    c.formulaLat = rdToLatitude(x, y);
    c.formulaLon = rdToLongitude(x, y);
    const std::optional<LatLon> p = precise(x, y);
    c.projOk = p.has_value();
    // projLat, projLon and metresApart stay 0 here, so projOk must be tested before they are used.
    if (!c.projOk)
        return c;
    c.projLat = p->lat;
    c.projLon = p->lon;
    c.metresApart = metresBetween(c.formulaLat, c.formulaLon, p->lat, p->lon);
    return c;
}

QString RdConverter::projMethod()
{
    const CrsTransform* t = proj();
    return t ? t->description()
             : QCoreApplication::translate("hx::Geo", "cannot convert RD: %1").arg(m_failure);
}

QString RdConverter::note(const RdConversion& c)
{
    QString text = QStringLiteral("PROJ: %1.").arg(projMethod());
    if (!proj())
        return text;
    // metresApart means something only when both methods gave a position, so the two failures are
    // ruled out first.
    if (!c.projOk)
        text += QCoreApplication::translate("hx::Geo", " PROJ cannot convert this position.");
    else if (!std::isfinite(c.formulaLat) || !std::isfinite(c.formulaLon))
        text += QCoreApplication::translate("hx::Geo", " The formula cannot convert this position.");
    else
        text += QCoreApplication::translate("hx::Geo", " Formula and PROJ differ by %1 m.")
                    .arg(c.metresApart, 0, 'f', 2);
    return text;
}

} // namespace hx
