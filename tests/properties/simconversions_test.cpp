// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/simconversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace hx;

namespace {
std::vector<unsigned char> bytesOf(qint64 raw, int size)
{
    std::vector<unsigned char> bytes(size);
    encodeRaw(raw, size, bytes.data());
    return bytes;
}

std::vector<unsigned char> writtenBytes(const SimQuantity& q, double degrees)
{
    const std::optional<qint64> raw = rawFromDegrees(q, degrees);
    return raw ? bytesOf(*raw, q.size) : std::vector<unsigned char>{};
}

constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
} // namespace

TEST(SimConversions, ReadsRawBytesAsDegrees)
{
    struct Case
    {
        const SimQuantity* q;
        std::vector<unsigned char> bytes;
        double degrees;
    } cases[] = {
        {&kSimLatitude, {0x00, 0x00, 0x00, 0x00, 0xab, 0x4e, 0x4c, 0x00}, 45.0}, // 21478594576384000
        {&kSimLatitude, bytesOf(-21478594576384000, 8), -45.0},
        {&kSimLatitude, bytesOf(0, 8), 0.0},
        {&kSimLongitude, {0, 0, 0, 0, 0, 0, 0, 0xc0}, -90.0}, // -4611686018427387904
        {&kSimLongitude, bytesOf(kMin64, 8), -180.0},
        {&kSimLongitude, bytesOf(4611686018427387904, 8), 90.0},
        {&kSimHeading, {0x00, 0x00, 0x00, 0xc0}, 270.0}, // -1073741824 plus a full turn
        {&kSimHeading, {0x00, 0x00, 0x00, 0x40}, 90.0},
        {&kSimHeading, {0x00, 0x00, 0x00, 0x80}, 180.0},
        {&kSimHeading, {0xff, 0xff, 0xff, 0xff}, 360.0 - 360.0 / 4294967296.0},
        {&kSimHeading, {0, 0, 0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        const qint64 raw = decodeRaw(c.bytes.data(), c.q->size);
        EXPECT_DOUBLE_EQ(degreesFromRaw(*c.q, raw), c.degrees) << c.q->name << " raw " << raw;
    }
}

TEST(SimConversions, HeadingReadingStaysBelowAFullTurn)
{
    for (qint64 raw : {qint64(-1), qint64(std::numeric_limits<qint32>::min()), qint64(0), qint64(1)}) {
        const double h = degreesFromRaw(kSimHeading, raw);
        EXPECT_GE(h, 0.0) << raw;
        EXPECT_LT(h, 360.0) << raw;
    }
}

TEST(SimConversions, WritesDegreesAsRawBytes)
{
    using Bytes = std::vector<unsigned char>;
    struct Case
    {
        const SimQuantity* q;
        double degrees;
        Bytes bytes;
    } cases[] = {
        {&kSimLatitude, 45.0, {0x00, 0x00, 0x00, 0x00, 0xab, 0x4e, 0x4c, 0x00}},
        {&kSimLatitude, -45.0, bytesOf(-21478594576384000, 8)},
        {&kSimLongitude, -90.0, {0, 0, 0, 0, 0, 0, 0, 0xc0}},
        {&kSimLongitude, -180.0, bytesOf(kMin64, 8)},
        {&kSimHeading, 270.0, {0x00, 0x00, 0x00, 0xc0}},
        {&kSimHeading, 360.0, {0x00, 0x00, 0x00, 0x00}}, // 2^32: only its low four bytes go
        {&kSimHeading, -90.0, {0x00, 0x00, 0x00, 0xc0}},
        {&kSimHeading, 720.0 + 90.0, {0x00, 0x00, 0x00, 0x40}},
        // Raw values exactly half-way round to the even neighbour.
        {&kSimHeading, 180.0 / 4294967296.0, {0x00, 0x00, 0x00, 0x00}},  // 0.5 -> 0
        {&kSimHeading, 540.0 / 4294967296.0, {0x02, 0x00, 0x00, 0x00}},  // 1.5 -> 2
        {&kSimHeading, 900.0 / 4294967296.0, {0x02, 0x00, 0x00, 0x00}},  // 2.5 -> 2
        {&kSimHeading, -540.0 / 4294967296.0, {0xfe, 0xff, 0xff, 0xff}}, // -1.5 -> -2
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenBytes(*c.q, c.degrees), c.bytes) << c.q->name << " " << c.degrees;
}

TEST(SimConversions, LongitudeOutsideRangeIsWrappedBeforeEncoding)
{
    struct Case
    {
        double given;
        double same;
    } cases[] = {
        {180.0, -180.0}, {190.0, -170.0},  {-190.0, 170.0},
        {540.0, -180.0}, {-540.0, -180.0}, {360.0 + 4.5, 4.5},
    };
    for (const Case& c : cases) {
        const std::optional<qint64> raw = rawFromDegrees(kSimLongitude, c.given);
        ASSERT_TRUE(raw.has_value()) << c.given;
        EXPECT_EQ(*raw, rawFromDegrees(kSimLongitude, c.same).value()) << c.given;
        EXPECT_NEAR(degreesFromRaw(kSimLongitude, *raw), c.same, 1e-9) << c.given;
    }
    // The last value below 180 still lies east, not wrapped to the west.
    const std::optional<qint64> east = rawFromDegrees(kSimLongitude, std::nextafter(180.0, 0.0));
    ASSERT_TRUE(east.has_value());
    EXPECT_GT(*east, 0);
    EXPECT_NEAR(degreesFromRaw(kSimLongitude, *east), 180.0, 1e-9);
}

TEST(SimConversions, ValuesWithoutARawFormWriteNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const SimQuantity* q : {&kSimLatitude, &kSimLongitude, &kSimHeading}) {
        EXPECT_FALSE(rawFromDegrees(*q, nan).has_value()) << q->name;
        EXPECT_FALSE(rawFromDegrees(*q, inf).has_value()) << q->name;
        EXPECT_FALSE(rawFromDegrees(*q, -inf).has_value()) << q->name;
    }
    // Beyond what a signed 64-bit raw value holds.
    EXPECT_FALSE(rawFromDegrees(kSimLatitude, 1e6).has_value());
    EXPECT_FALSE(rawFromDegrees(kSimHeading, 1e13).has_value());
    EXPECT_TRUE(rawFromDegrees(kSimLatitude, 91.0).has_value()); // odd, but encodable: the simulator decides
}

TEST(SimConversions, BytesRoundTripWithSignForEachSize)
{
    struct Case
    {
        qint64 raw;
        int size;
        qint64 back;
    } cases[] = {
        {7, 2, 7},
        {-2, 2, -2},
        {0x12345, 2, 0x2345},
        {-1073741824, 4, -1073741824},
        {3221225472, 4, -1073741824},
        {4294967296, 4, 0},
        {kMin64, 8, kMin64},
        {-1, 8, -1},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = bytesOf(c.raw, c.size);
        EXPECT_EQ(decodeRaw(bytes.data(), c.size), c.back) << c.raw << " in " << c.size;
    }
}
