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
