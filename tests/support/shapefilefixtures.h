// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <shapefil.h>

#include <vector>

namespace hx::test {

struct RdPoint
{
    double x, y;
    const char* text;
};

// A test shapefile written with the library itself: points (or another shape
// type) and a table with one string field.
inline bool writeShapefile(const QString& path, int type, const std::vector<RdPoint>& points,
                           const char* field = "Text")
{
    const QByteArray name = QFile::encodeName(path);
    SHPHandle shp = SHPCreate(name.constData(), type);
    DBFHandle dbf = DBFCreate(name.constData());
    if (!shp || !dbf)
        return false;
    DBFAddField(dbf, field, FTString, 40, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        double xs[3] = {points[i].x, points[i].x + 10, points[i].x};
        double ys[3] = {points[i].y, points[i].y, points[i].y + 10};
        const int vertices = type == SHPT_POINT ? 1 : 3;
        SHPObject* o = SHPCreateSimpleObject(type, vertices, xs, ys, nullptr);
        SHPWriteObject(shp, -1, o);
        SHPDestroyObject(o);
        DBFWriteStringAttribute(dbf, int(i), 0, points[i].text);
    }
    DBFClose(dbf);
    SHPClose(shp);
    return true;
}

} // namespace hx::test
