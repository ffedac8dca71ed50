// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/bitmapdecoder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <string>

using namespace hx;

namespace {

void put(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A bitmap file written field by field: 14-byte file header, 40-byte info
// header, then `tables` (palette or bit masks), `gap` spare bytes and the pixels.
QByteArray bitmapFile(int width, int height, int bitCount, quint32 compression, const QByteArray& tables,
                      const QByteArray& pixels, int gap = 0, quint32 coloursUsed = 0)
{
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const int offset = 54 + int(tables.size()) + gap;
    put(b, 2, quint32(offset + pixels.size()));
    put(b, 10, quint32(offset));
    put(b, 14, 40);
    put(b, 18, quint32(width));
    put(b, 22, quint32(height));
    put16(b, 26, 1);
    put16(b, 28, quint16(bitCount));
    put(b, 30, compression);
    put(b, 34, quint32(pixels.size()));
    put(b, 46, coloursUsed);
    return b + tables + QByteArray(gap, '\0') + pixels;
}

QByteArray words16(std::initializer_list<quint16> values)
{
    QByteArray b;
    for (quint16 v : values) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    }
    return b;
}

QByteArray masks(quint32 r, quint32 g, quint32 b)
{
    QByteArray m(12, '\0');
    put(m, 0, r);
    put(m, 4, g);
    put(m, 8, b);
    return m;
}

// The simulator's own 20-byte block that may follow the info header.
QByteArray fs70Block()
{
    QByteArray b(20, '\0');
    b.replace(0, 4, "FS70");
    put(b, 4, 20);
    return b;
}

constexpr quint32 kBitFields = 3;
constexpr quint32 kDxt1 = 0x31545844, kDxt3 = 0x33545844, kDxt5 = 0x35545844;

// A DXT1 colour block of one 565 colour throughout.
QByteArray solidDxt1(quint16 colour)
{
    return words16({colour, 0, 0, 0});
}

struct Bgr
{
    int b, g, r;
};

void expectPixel(const DecodedBitmap& bitmap, int x, int y, Bgr e, const std::string& what)
{
    ASSERT_FALSE(bitmap.isNull()) << what;
    const std::uint8_t* p = bitmap.pixel(x, y);
    EXPECT_EQ(p[0], e.b) << what << " blue at " << x << "," << y;
    EXPECT_EQ(p[1], e.g) << what << " green at " << x << "," << y;
    EXPECT_EQ(p[2], e.r) << what << " red at " << x << "," << y;
}

} // namespace

TEST(BitmapDecoder, PlainFormatsGiveKnownPixels)
{
    // Every fixture is 2 by 2: the bottom row (stored first) holds red then
    // green, the top row blue then a grey of the format's own precision.
    struct Case
    {
        const char* name;
        QByteArray file;
        Bgr grey;
    };
    const QByteArray palette = QByteArray("\0\0\xFF\0"
                                          "\0\xFF\0\0"
                                          "\xFF\0\0\0"
                                          "\x80\x80\x80\0",
                                          16);
    const Case cases[] = {
        {"24-bit",
         bitmapFile(2, 2, 24, 0, {},
                    QByteArray("\0\0\xFF"
                               "\0\xFF\0"
                               "\0\0"
                               "\xFF\0\0"
                               "\x80\x80\x80"
                               "\0\0",
                               16)),
         {128, 128, 128}},
        {"8-bit palette",
         bitmapFile(2, 2, 8, 0, palette, QByteArray("\0\1\0\0\2\3\0\0", 8), 0, 4),
         {128, 128, 128}},
        {"4-bit palette",
         bitmapFile(2, 2, 4, 0, palette, QByteArray("\x01\0\0\0\x23\0\0\0", 8), 0, 4),
         {128, 128, 128}},
        {"16-bit 565",
         bitmapFile(2, 2, 16, kBitFields, masks(0xF800, 0x07E0, 0x001F),
                    words16({0xF800, 0x07E0, 0x001F, 0x8410})),
         {132, 130, 132}},
        {"16-bit 1555",
         bitmapFile(2, 2, 16, kBitFields, masks(0x7C00, 0x03E0, 0x001F),
                    words16({0xFC00, 0x83E0, 0x801F, 0x4210})),
         {132, 132, 132}},
        {"16-bit 4444",
         bitmapFile(2, 2, 16, kBitFields, masks(0x0F00, 0x00F0, 0x000F),
                    words16({0xFF00, 0xF0F0, 0xF00F, 0x0888})),
         {136, 136, 136}},
        {"16-bit plain 555",
         bitmapFile(2, 2, 16, 0, {}, words16({0x7C00, 0x03E0, 0x001F, 0x4210})),
         {132, 132, 132}},
        {"32-bit",
         bitmapFile(2, 2, 32, 0, {},
                    QByteArray("\0\0\xFF\0"
                               "\0\xFF\0\0"
                               "\xFF\0\0\0"
                               "\x80\x80\x80\0",
                               16)),
         {128, 128, 128}},
        // As some simulator tools write them: masks in the upper half, an FS70 block before the tables.
        {"16-bit 565, masks high",
         bitmapFile(2, 2, 16, kBitFields, masks(0xF8000000u, 0x07E00000u, 0x001F0000u),
                    words16({0xF800, 0x07E0, 0x001F, 0x8410})),
         {132, 130, 132}},
        {"8-bit after FS70",
         bitmapFile(2, 2, 8, 0, fs70Block() + palette, QByteArray("\0\1\0\0\2\3\0\0", 8), 0, 4),
         {128, 128, 128}},
        {"16-bit 565 after FS70",
         bitmapFile(2, 2, 16, kBitFields, fs70Block() + masks(0xF800, 0x07E0, 0x001F),
                    words16({0xF800, 0x07E0, 0x001F, 0x8410})),
         {132, 130, 132}},
    };
    for (const Case& c : cases) {
        QString problem;
        const DecodedBitmap bitmap = decodeTextureBitmap(c.file, &problem);
        ASSERT_FALSE(bitmap.isNull()) << c.name << ": " << problem.toStdString();
        EXPECT_EQ(bitmap.width, 2) << c.name;
        EXPECT_EQ(bitmap.height, 2) << c.name;
        EXPECT_EQ(bitmap.stride(), 8) << c.name;
        expectPixel(bitmap, 0, 0, {0, 0, 255}, c.name);
        expectPixel(bitmap, 1, 0, {0, 255, 0}, c.name);
        expectPixel(bitmap, 0, 1, {255, 0, 0}, c.name);
        expectPixel(bitmap, 1, 1, c.grey, c.name);
    }
}

TEST(BitmapDecoder, TopDownRowsComeOutBottomFirst)
{
    // A negative height stores the top row first.
    const QByteArray file = bitmapFile(1, -2, 24, 0, {},
                                       QByteArray("\xFF\0\0\0"
                                                  "\0\0\xFF\0",
                                                  8));
    const DecodedBitmap bitmap = decodeTextureBitmap(file);
    expectPixel(bitmap, 0, 0, {0, 0, 255}, "bottom");
    expectPixel(bitmap, 0, 1, {255, 0, 0}, "top");
}

TEST(BitmapDecoder, CompressedBitmapsTakeTheFirstLevel)
{
    // 4 wide, 8 high: the top block red, the bottom block blue, then the
    // smaller levels in green, which must not show.
    const QByteArray green = solidDxt1(0x07E0);
    const QByteArray levels = solidDxt1(0xF800) + solidDxt1(0x001F) + green + green + green;
    for (int extra : {0, 32}) {
        const DecodedBitmap bitmap = decodeTextureBitmap(bitmapFile(4, 8, 32, kDxt1, {}, levels, extra));
        const std::string what = "DXT1 with " + std::to_string(extra) + " extra bytes";
        ASSERT_EQ(bitmap.height, 8) << what;
        for (int x = 0; x < 4; ++x) {
            expectPixel(bitmap, x, 0, {255, 0, 0}, what);
            expectPixel(bitmap, x, 7, {0, 0, 255}, what);
        }
    }
    // Blocks go left to right, then down; edge blocks of a 6 by 6 image are cut.
    const DecodedBitmap cut = decodeTextureBitmap(bitmapFile(
        6, 6, 32, kDxt1, {}, solidDxt1(0xF800) + solidDxt1(0x07E0) + solidDxt1(0x001F) + solidDxt1(0xFFFF)));
    ASSERT_EQ(cut.width, 6);
    expectPixel(cut, 0, 5, {0, 0, 255}, "top left");
    expectPixel(cut, 5, 5, {0, 255, 0}, "top right");
    expectPixel(cut, 0, 0, {255, 0, 0}, "bottom left");
    expectPixel(cut, 5, 0, {255, 255, 255}, "bottom right");
    expectPixel(cut, 3, 2, {0, 0, 255}, "the top blocks reach down to the third row from the bottom");
    // DXT3 and DXT5 put eight bytes of alpha before each colour block.
    for (quint32 fourCC : {kDxt3, kDxt5}) {
        const QByteArray block = QByteArray(8, '\xFF') + solidDxt1(0x07E0);
        const DecodedBitmap bitmap = decodeTextureBitmap(bitmapFile(4, 4, 32, fourCC, {}, block + block));
        expectPixel(bitmap, 3, 3, {0, 255, 0}, fourCC == kDxt3 ? "DXT3" : "DXT5");
    }
}

TEST(BitmapDecoder, DamagedFilesAreRefused)
{
    const QByteArray good = bitmapFile(4, 4, 24, 0, {}, QByteArray(48, '\x40'));
    ASSERT_FALSE(decodeTextureBitmap(good).isNull());
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        put(b, at, value);
        return b;
    };
    struct Case
    {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a bitmap", QByteArray(60, 'x')},
        {"truncated pixels", good.left(54 + 30)},
        {"truncated header", good.left(30)},
        {"header size beyond the file", patched(14, 4000)},
        {"huge header size", patched(14, 0xFFFFFFF0u)},
        {"pixel offset beyond the file", patched(10, 100000)},
        {"pixel offset inside the header", patched(10, 20)},
        {"width 0", patched(18, 0)},
        {"width 70000", patched(18, 70000)},
        {"negative width", patched(18, quint32(-4))},
        {"height 0", patched(22, 0)},
        {"height 70000", patched(22, 70000)},
        {"run-length compression", patched(30, 1)},
        {"7 bits per pixel",
         [&] {
             QByteArray b = good;
             put16(b, 28, 7);
             return b;
         }()},
        {"palette of 300 colours",
         bitmapFile(2, 2, 8, 0, QByteArray(1200, '\0'), QByteArray(8, '\0'), 0, 300)},
        {"palette missing", bitmapFile(2, 2, 8, 0, {}, QByteArray(8, '\0'), 0, 4)},
        {"bit fields missing", bitmapFile(2, 2, 16, kBitFields, {}, QByteArray(2, '\0'))},
        {"compressed level cut short",
         bitmapFile(8, 8, 32, kDxt1, {}, solidDxt1(0xF800) + solidDxt1(0xF800))},
        {"compressed 70000 wide", bitmapFile(70000, 4, 32, kDxt1, {}, solidDxt1(0xF800))},
    };
    for (const Case& c : cases) {
        QString problem;
        EXPECT_TRUE(decodeTextureBitmap(c.file, &problem).isNull()) << c.name;
        EXPECT_FALSE(problem.isEmpty()) << c.name;
    }
}
