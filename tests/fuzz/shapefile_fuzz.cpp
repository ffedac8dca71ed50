// SPDX-License-Identifier: GPL-3.0-or-later
// Shapefile import on any bytes, split into the .shp, .shx and .dbf files:
// two little-endian 32-bit lengths, then the three files one after another.
#include "geo/shapefileexchange.h"

#include "fuzzsupport.h"

#include <cmath>
#include <cstring>

namespace {
class CheckingSink final : public hx::ShapefileImportSink
{
  public:
    void addPoint(const QString& key, double latitude, double longitude) override
    {
        if (key.isEmpty())
            hx::fuzz::broken("a point was added without a key");
        if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
            std::fabs(longitude) > 180)
            hx::fuzz::broken("a point was added outside the globe");
    }
};

quint32 lengthAt(const uint8_t* data, size_t size, size_t at)
{
    quint32 n = 0;
    if (at + 4 <= size)
        std::memcpy(&n, data + at, 4);
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QTemporaryDir& dir = hx::fuzz::workFolder();
    const size_t header = std::min<size_t>(size, 8);
    const char* rest = reinterpret_cast<const char*>(data) + header;
    const size_t restSize = size - header;
    const size_t shp = std::min<size_t>(lengthAt(data, size, 0), restSize);
    const size_t shx = std::min<size_t>(lengthAt(data, size, 4), restSize - shp);
    const QString base = dir.filePath(QStringLiteral("points"));
    hx::fuzz::writeInput(base + QStringLiteral(".shp"), rest, qsizetype(shp));
    hx::fuzz::writeInput(base + QStringLiteral(".shx"), rest + shp, qsizetype(shx));
    hx::fuzz::writeInput(base + QStringLiteral(".dbf"), rest + shp + shx, qsizetype(restSize - shp - shx));
    CheckingSink sink;
    (void)hx::importSHP(base + QStringLiteral(".shp"), sink);
    return 0;
}
