// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/bitmapdecoder.h"

#include <QCoreApplication>

#include <squish.h>

#include <algorithm>
#include <bit>

namespace hx {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kMasksOffset = kFileHeaderSize + 40;

// Compression codes of the bitmap header.
constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

struct DxtKind
{
    std::uint32_t fourCC;
    int flags;
};
constexpr std::uint32_t fourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
           std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}
constexpr DxtKind kDxtKinds[] = {
    {fourCC('D', 'X', 'T', '1'), squish::kDxt1},
    {fourCC('D', 'X', 'T', '3'), squish::kDxt3},
    {fourCC('D', 'X', 'T', '5'), squish::kDxt5},
};

struct Failure
{
    QString text;
};

class Reader
{
  public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    qint64 size() const { return m_bytes.size(); }
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= size();
    }
    std::uint8_t u8(qint64 at) const { return std::uint8_t(m_bytes[at]); }
    std::uint16_t u16(qint64 at) const { return std::uint16_t(u8(at) | u8(at + 1) << 8); }
    std::uint32_t u32(qint64 at) const { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; }
    const std::uint8_t* data(qint64 at) const
    {
        return reinterpret_cast<const std::uint8_t*>(m_bytes.constData()) + at;
    }

  private:
    const QByteArray& m_bytes;
};

struct Header
{
    qint64 headerSize, dataOffset;
    int width, height;
    bool topDown;
    int bitCount;
    std::uint32_t compression, coloursUsed;
};

Header readHeader(const Reader& r)
{
    if (!r.has(0, kMasksOffset) || r.u8(0) != 'B' || r.u8(1) != 'M')
        throw Failure{QCoreApplication::translate("hx::Preview", "not a bitmap")};
    Header h{};
    h.headerSize = r.u32(14);
    h.dataOffset = r.u32(10);
    if (h.headerSize < 40 || !r.has(kFileHeaderSize, h.headerSize))
        throw Failure{QCoreApplication::translate("hx::Preview", "the header size %1 does not fit the file")
                          .arg(h.headerSize)};
    if (h.dataOffset < kFileHeaderSize + h.headerSize || h.dataOffset >= r.size())
        throw Failure{QCoreApplication::translate("hx::Preview", "the pixel offset %1 lies outside the file")
                          .arg(h.dataOffset)};
    const qint64 width = qint32(r.u32(18));
    const qint64 height = qint32(r.u32(22));
    if (width < 1 || width > kMaxBitmapSide || height == 0 || std::abs(height) > kMaxBitmapSide)
        throw Failure{
            QCoreApplication::translate("hx::Preview", "a size of %1 by %2 pixels").arg(width).arg(height)};
    h.width = int(width);
    h.height = int(std::abs(height));
    h.topDown = height < 0;
    h.bitCount = r.u16(28);
    h.compression = r.u32(30);
    h.coloursUsed = r.u32(46);
    return h;
}

DecodedBitmap blankBitmap(const Header& h)
{
    DecodedBitmap b;
    b.width = h.width;
    b.height = h.height;
    b.pixels.assign(std::size_t(b.stride()) * std::size_t(h.height), 0);
    return b;
}

// The compressed blocks run from the top row down, as block compressors write
// them. Decoded block by block: the library's whole-image call starts a thread
// pool whose start-up costs far more than these small images.
DecodedBitmap decodeDxt(const Reader& r, const Header& h, int flags)
{
    const qint64 levelSize = squish::GetStorageRequirements(h.width, h.height, flags);
    if (!r.has(h.dataOffset, levelSize))
        throw Failure{QCoreApplication::translate("hx::Preview", "the compressed image is cut short")};
    const int blockBytes = (flags & squish::kDxt1) ? 8 : 16;
    const std::uint8_t* block = r.data(h.dataOffset);
    DecodedBitmap b = blankBitmap(h);
    std::uint8_t rgba[16 * 4];
    for (int top = 0; top < h.height; top += 4) {
        for (int left = 0; left < h.width; left += 4, block += blockBytes) {
            squish::Decompress(rgba, block, flags);
            for (int y = top; y < std::min(top + 4, h.height); ++y) {
                std::uint8_t* to = b.pixels.data() + std::size_t(h.height - 1 - y) * b.stride() + left * 3;
                const std::uint8_t* from = rgba + (y - top) * 16;
                for (int x = left; x < std::min(left + 4, h.width); ++x, from += 4, to += 3) {
                    to[0] = from[2];
                    to[1] = from[1];
                    to[2] = from[0];
                }
            }
        }
    }
    return b;
}

struct Channel
{
    std::uint32_t mask;
    int shift;
    std::uint32_t maximum;

    explicit Channel(std::uint32_t m = 0)
        : mask(m), shift(m ? std::countr_zero(m) : 0), maximum(m ? m >> shift : 0)
    {
    }
    std::uint8_t value(std::uint32_t pixel) const
    {
        if (maximum == 0)
            return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        return std::uint8_t((v * 255 + maximum / 2) / maximum);
    }
};

// How one source pixel becomes blue, green and red.
struct PixelFormat
{
    int bitCount;
    std::vector<std::uint8_t> palette; // blue, green, red, unused per entry
    Channel red, green, blue;
};

// Where the palette or the bit masks start. The simulator's bitmaps may carry
// an "FS70" block of their own straight after the info header.
qint64 tablesOffset(const Reader& r, const Header& h)
{
    qint64 at = kFileHeaderSize + h.headerSize;
    if (r.has(at, 8) && r.u8(at) == 'F' && r.u8(at + 1) == 'S' && r.u8(at + 2) == '7' &&
        r.u8(at + 3) == '0') {
        const qint64 length = r.u32(at + 4);
        if (length >= 8 && r.has(at, length))
            at += length;
    }
    return at;
}

std::vector<std::uint8_t> readPalette(const Reader& r, const Header& h)
{
    const qint64 count = h.coloursUsed ? qint64(h.coloursUsed) : qint64(1) << h.bitCount;
    const qint64 at = tablesOffset(r, h);
    if (count > 256 || !r.has(at, count * 4) || at + count * 4 > h.dataOffset)
        throw Failure{QCoreApplication::translate("hx::Preview", "the palette does not fit the file")};
    return std::vector<std::uint8_t>(r.data(at), r.data(at) + count * 4);
}

// Some tools write the masks of 16-bit pixels in the upper half of the word.
Channel maskChannel(std::uint32_t mask, int bitCount)
{
    if (bitCount == 16 && (mask & 0xFFFF) == 0)
        mask >>= 16;
    return Channel(mask);
}

void readMasks(const Reader& r, const Header& h, PixelFormat& f)
{
    // Headers of 52 bytes and more hold the masks themselves.
    const qint64 at = h.headerSize >= 52 ? kMasksOffset : tablesOffset(r, h);
    if (!r.has(at, 12) || at + 12 > h.dataOffset)
        throw Failure{QCoreApplication::translate("hx::Preview", "the bit fields do not fit the file")};
    f.red = maskChannel(r.u32(at), h.bitCount);
    f.green = maskChannel(r.u32(at + 4), h.bitCount);
    f.blue = maskChannel(r.u32(at + 8), h.bitCount);
}

PixelFormat readFormat(const Reader& r, const Header& h)
{
    PixelFormat f{h.bitCount, {}, Channel(), Channel(), Channel()};
    const bool fields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    if (h.compression != kRgb && !fields)
        throw Failure{
            QCoreApplication::translate("hx::Preview", "compression %1 is not supported").arg(h.compression)};
    if (fields && h.bitCount != 16 && h.bitCount != 32)
        throw Failure{
            QCoreApplication::translate("hx::Preview", "bit fields on %1 bits per pixel").arg(h.bitCount)};
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
        f.palette = readPalette(r, h);
        break;
    case 16:
    case 32:
        if (fields)
            readMasks(r, h, f);
        else if (h.bitCount == 16)
            f.red = Channel(0x7C00), f.green = Channel(0x03E0), f.blue = Channel(0x001F);
        else
            f.red = Channel(0xFF0000), f.green = Channel(0xFF00), f.blue = Channel(0xFF);
        break;
    case 24:
        break;
    default:
        throw Failure{
            QCoreApplication::translate("hx::Preview", "%1 bits per pixel is not supported").arg(h.bitCount)};
    }
    return f;
}

void convertRow(const PixelFormat& f, const std::uint8_t* from, int width, std::uint8_t* to)
{
    for (int x = 0; x < width; ++x, to += 3) {
        if (f.bitCount <= 8) {
            const int bitPos = x * f.bitCount;
            const int index = (from[bitPos / 8] >> (8 - f.bitCount - bitPos % 8)) & ((1 << f.bitCount) - 1);
            if (std::size_t(index) * 4 + 3 < f.palette.size())
                std::copy_n(f.palette.data() + index * 4, 3, to);
        } else if (f.bitCount == 24) {
            std::copy_n(from + x * 3, 3, to);
        } else {
            const std::uint8_t* p = from + x * (f.bitCount / 8);
            const std::uint32_t v =
                f.bitCount == 16 ? std::uint32_t(p[0] | p[1] << 8)
                                 : std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
            to[0] = f.blue.value(v);
            to[1] = f.green.value(v);
            to[2] = f.red.value(v);
        }
    }
}

DecodedBitmap decodePlain(const Reader& r, const Header& h)
{
    const PixelFormat f = readFormat(r, h);
    const qint64 rowBytes = (qint64(h.width) * h.bitCount + 7) / 8;
    const qint64 stride = (qint64(h.width) * h.bitCount + 31) / 32 * 4;
    if (!r.has(h.dataOffset, stride * (h.height - 1) + rowBytes))
        throw Failure{QCoreApplication::translate("hx::Preview", "the pixels are cut short")};
    DecodedBitmap b = blankBitmap(h);
    for (int y = 0; y < h.height; ++y) {
        const int stored = h.topDown ? h.height - 1 - y : y;
        convertRow(f, r.data(h.dataOffset + stored * stride), h.width,
                   b.pixels.data() + std::size_t(y) * b.stride());
    }
    return b;
}

} // namespace

DecodedBitmap decodeTextureBitmap(const QByteArray& bytes, QString* problem)
{
    try {
        const Reader reader(bytes);
        const Header header = readHeader(reader);
        for (const DxtKind& kind : kDxtKinds) {
            if (header.compression == kind.fourCC)
                return decodeDxt(reader, header, kind.flags);
        }
        return decodePlain(reader, header);
    } catch (const Failure& failure) {
        if (problem)
            *problem = failure.text;
        return {};
    }
}

} // namespace hx
