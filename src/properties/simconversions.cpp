// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/simconversions.h"

#include "common/numbertext.h"

#include <cmath>

namespace hx {

// 10001750 × 65536 × 65536, 65536⁴ and 65536² are all exact in a double.
const SimQuantity kSimLatitude{"latitude", 0x0560, 8, 90.0, 42957189152768000.0, false, false};
const SimQuantity kSimLongitude{"longitude", 0x0568, 8, 360.0, 18446744073709551616.0, false, true};
const SimQuantity kSimHeading{"heading", 0x0580, 4, 360.0, 4294967296.0, true, false};

namespace {
constexpr double kTwoTo63 = 9223372036854775808.0;

double wrapHalfTurn(double degrees, double turn)
{
    const double half = turn / 2.0;
    if (degrees >= -half && degrees < half)
        return degrees; // arithmetic on values in range could only add rounding
    double wrapped = std::fmod(degrees + half, turn);
    if (wrapped < 0.0)
        wrapped += turn;
    wrapped -= half;
    return wrapped >= half ? wrapped - turn : wrapped;
}
} // namespace

double degreesFromRaw(const SimQuantity& q, qint64 raw)
{
    const double degrees = static_cast<double>(raw) * q.degreesPerTurn / q.rawPerTurn;
    return q.positiveOnly && degrees < 0.0 ? degrees + q.degreesPerTurn : degrees;
}

std::optional<qint64> rawFromDegrees(const SimQuantity& q, double degrees)
{
    if (!std::isfinite(degrees))
        return std::nullopt;
    if (q.wrapsOnWrite)
        degrees = wrapHalfTurn(degrees, q.degreesPerTurn);
    double raw = roundHalfEven(degrees / q.degreesPerTurn * q.rawPerTurn);
    // Just below half a turn can round up to 2^63, which is the same angle as -2^63.
    if (q.wrapsOnWrite && raw >= kTwoTo63)
        raw -= 2.0 * kTwoTo63;
    if (raw >= kTwoTo63 || raw < -kTwoTo63)
        return std::nullopt;
    return static_cast<qint64>(raw);
}

void encodeRaw(qint64 raw, int size, unsigned char* bytes)
{
    const quint64 bits = static_cast<quint64>(raw);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

qint64 decodeRaw(const unsigned char* bytes, int size)
{
    quint64 bits = 0;
    for (int i = 0; i < size; ++i)
        bits |= static_cast<quint64>(bytes[i]) << (8 * i);
    if (size < 8 && (bits >> (8 * size - 1)) & 1u)
        bits |= ~quint64(0) << (8 * size);
    return static_cast<qint64>(bits);
}

} // namespace hx
