// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

namespace hx {

// One value of the simulator's offset memory that the editor reads in degrees:
// degrees = raw × degreesPerTurn / rawPerTurn, and back again for writes.
struct SimQuantity
{
    const char* name;
    int offset;
    int size;              // bytes of the raw value, little-endian
    double degreesPerTurn; // the range the raw scale spans
    double rawPerTurn;
    bool positiveOnly; // a negative reading has a full turn added
    bool wrapsOnWrite; // values outside ±half a turn are wrapped before encoding
};

extern const SimQuantity kSimLatitude;
extern const SimQuantity kSimLongitude;
extern const SimQuantity kSimHeading;

// The 2-byte code of the connected simulator; 7 is the one the link supports.
inline constexpr int kSimVersionOffset = 0x3308;
inline constexpr int kSimVersionSize = 2;
inline constexpr int kSupportedSimVersion = 7;

double degreesFromRaw(const SimQuantity& quantity, qint64 raw);

// The raw value written for degrees, rounded half to even; nothing when the
// value cannot be carried in a signed 64-bit raw value (or is not a number).
std::optional<qint64> rawFromDegrees(const SimQuantity& quantity, double degrees);

// The low size bytes of raw, little-endian, and back (sign-extended).
void encodeRaw(qint64 raw, int size, unsigned char* bytes);
qint64 decodeRaw(const unsigned char* bytes, int size);

} // namespace hx
