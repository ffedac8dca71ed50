// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/simoffsetlink.h"

#include "properties/simconversions.h"

namespace hx {

double SimOffsetLink::readSimLatitude()
{
    return readQuantity(kSimLatitude);
}
double SimOffsetLink::readSimLongitude()
{
    return readQuantity(kSimLongitude);
}
double SimOffsetLink::readSimHeading()
{
    return readQuantity(kSimHeading);
}
void SimOffsetLink::writeSimLatitude(double degrees)
{
    writeQuantity(kSimLatitude, degrees);
}
void SimOffsetLink::writeSimLongitude(double degrees)
{
    writeQuantity(kSimLongitude, degrees);
}
void SimOffsetLink::writeSimHeading(double degrees)
{
    writeQuantity(kSimHeading, degrees);
}

std::optional<SimLatLon> SimOffsetLink::readSimPosition()
{
    unsigned char lat[8] = {};
    unsigned char lon[8] = {};
    const bool latQueued = queueLinkRead(kSimLatitude.offset, kSimLatitude.size, lat);
    const bool lonQueued = queueLinkRead(kSimLongitude.offset, kSimLongitude.size, lon);
    // Whatever was queued is sent now: no queued read may outlive its buffer.
    const bool answered = (latQueued || lonQueued) && processSimRequests();
    if (!latQueued || !lonQueued || !answered)
        return std::nullopt;
    return SimLatLon{degreesFromRaw(kSimLatitude, decodeRaw(lat, kSimLatitude.size)),
                     degreesFromRaw(kSimLongitude, decodeRaw(lon, kSimLongitude.size))};
}

double SimOffsetLink::readQuantity(const SimQuantity& q)
{
    unsigned char bytes[8] = {};
    if (!queueLinkRead(q.offset, q.size, bytes) || !processSimRequests())
        return 0.0;
    return degreesFromRaw(q, decodeRaw(bytes, q.size));
}

void SimOffsetLink::writeQuantity(const SimQuantity& q, double degrees)
{
    const std::optional<qint64> raw = rawFromDegrees(q, degrees);
    if (!raw)
        return;
    unsigned char bytes[8] = {};
    encodeRaw(*raw, q.size, bytes);
    if (queueLinkWrite(q.offset, q.size, bytes))
        processSimRequests();
}

} // namespace hx
