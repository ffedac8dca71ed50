// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/rdconverter.h"

#include "geo/rdtransform.h"

#include <QCoreApplication>

#include <cmath>

namespace hx {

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

RdConversion RdConverter::convert(double x, double y)
{
    RdConversion c;
    c.formulaLat = rdToLatitude(x, y);
    c.formulaLon = rdToLongitude(x, y);
    const CrsTransform* t = proj();
    if (!t)
        return c;
    double lon = x;
    double lat = y;
    c.projOk = t->toWgs84(&lon, &lat, 1) < 0;
    if (!c.projOk)
        return c;
    c.projLat = lat;
    c.projLon = lon;
    c.metresApart = metresBetween(c.formulaLat, c.formulaLon, lat, lon);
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
