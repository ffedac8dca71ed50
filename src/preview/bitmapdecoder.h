// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace hx {

// Pixels ready for a GL upload: blue-green-red bytes, bottom row first, each
// row padded to a multiple of 4 bytes (the GL default unpack alignment).
struct DecodedBitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    int stride() const { return (width * 3 + 3) / 4 * 4; }
    bool isNull() const { return pixels.empty(); }
    // Blue, green and red of pixel (x, y), y counted from the bottom row.
    const std::uint8_t* pixel(int x, int y) const
    {
        return pixels.data() + std::size_t(y) * stride() + x * 3;
    }
};

// Largest side accepted; anything bigger is a damaged header, not a texture.
constexpr int kMaxBitmapSide = 16384;

// Decodes a texture file as the simulator installs it: a plain bitmap (1, 4
// or 8 bits with a palette, 16 or 32 bits with or without bit fields, 24
// bits) or a bitmap whose compression field holds DXT1, DXT3 or DXT5, of which
// the first and largest image is taken. Returns a null bitmap and sets
// `problem` for a file that is damaged, truncated or of another kind.
DecodedBitmap decodeTextureBitmap(const QByteArray& bytes, QString* problem = nullptr);

} // namespace hx
