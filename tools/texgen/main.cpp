// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one recognisable texture per slot of the three generic-building
// tables: brick courses for walls, window grids, roof tiles, each slot its own
// tint. The formats alternate between DXT1 and DXT3 compressed bitmaps with
// mip levels, 8-bit palette and 24-bit bitmaps.
#include "preview/texturetables.h"

#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Rgb
{
    std::uint8_t r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// Top row first.
struct Image
{
    int width, height;
    std::vector<Rgb> pixels;
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Rgb tint(int seed, double value)
{
    const double hue = std::fmod(seed * 47.0, 360.0) / 60.0;
    const double c = value * 0.6, x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = value - c;
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const double* rgb = table[int(hue) % 6];
    auto byte = [m](double v) { return std::uint8_t(std::clamp((v + m) * 255.0, 0.0, 255.0)); };
    return {byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
}

// Brick courses in a band of rows; `offset` shifts the joints between the two textures of a bitmap.
void bricks(Image& img, int top, int rows, Rgb brick, Rgb mortar, int offset)
{
    for (int y = top; y < top + rows; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int course = (y - top) / 8;
            const bool joint = (y - top) % 8 == 7 || (x + offset + (course % 2) * 8) % 16 == 15;
            img.at(x, y) = joint ? mortar : brick;
        }
}

void stripes(Image& img, int top, int rows, Rgb a, Rgb b)
{
    for (int y = top; y < top + rows; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = ((y - top) / 4) % 2 ? a : b;
}

// Bands from the top of the picture: upper texture's top and bottom, lower texture's top and bottom.
Image wallBitmap(int seed)
{
    Image img{128, 256, std::vector<Rgb>(128 * 256)};
    const Rgb upper = tint(seed, 0.75), lower = tint(seed + 3, 0.7), mortar{200, 200, 190};
    stripes(img, 0, 64, upper, mortar);
    bricks(img, 64, 64, upper, mortar, 4);
    stripes(img, 128, 64, lower, mortar);
    bricks(img, 192, 64, lower, mortar, 0);
    return img;
}

Image windowBitmap(int seed)
{
    Image img{128, 128, std::vector<Rgb>(128 * 128)};
    const Rgb wall = tint(seed, 0.8), glass{40, 60, 110}, frame{235, 235, 235};
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int cx = x % 64, cy = y % 64;
            const bool inFrame = cx >= 12 && cx < 52 && cy >= 10 && cy < 54;
            const bool inGlass = cx >= 15 && cx < 49 && cy >= 13 && cy < 51 && cx != 32;
            img.at(x, y) = inGlass ? glass : inFrame ? frame : wall;
        }
    return img;
}

Image roofBitmap(int seed)
{
    Image img{128, 128, std::vector<Rgb>(128 * 128)};
    const Rgb tile = tint(seed + 5, 0.6), edge = tint(seed + 5, 0.35);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int row = y / 16;
            const bool joint = y % 16 >= 13 || (x + (row % 2) * 8) % 16 == 0;
            img.at(x, y) = joint ? edge : tile;
        }
    return img;
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> headers(int width, int height, int bitCount, std::uint32_t compression,
                                  std::uint32_t offset, std::uint32_t imageSize, std::uint32_t colours)
{
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, std::uint32_t(bitCount));
    put32(out, compression);
    put32(out, imageSize);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
    return out;
}

std::vector<std::uint8_t> bitmap24(const Image& img)
{
    const int stride = (img.width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out =
        headers(img.width, img.height, 24, 0, 54, std::uint32_t(stride * img.height), 0);
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb& p = img.at(x, y);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.resize(out.size() + std::size_t(stride - img.width * 3), 0);
    }
    return out;
}

std::vector<std::uint8_t> bitmap8(const Image& img)
{
    std::map<Rgb, int> palette;
    for (const Rgb& p : img.pixels)
        palette.emplace(p, 0);
    int next = 0;
    for (auto& [colour, index] : palette)
        index = next++;
    const int stride = (img.width + 3) / 4 * 4;
    const std::uint32_t offset = 54 + std::uint32_t(palette.size()) * 4;
    std::vector<std::uint8_t> out =
        headers(img.width, img.height, 8, 0, offset, std::uint32_t(stride * img.height),
                std::uint32_t(palette.size()));
    for (const auto& [colour, index] : palette)
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x)
            out.push_back(std::uint8_t(palette.at(img.at(x, y))));
        out.resize(out.size() + std::size_t(stride - img.width), 0);
    }
    return out;
}

Image halve(const Image& img)
{
    Image half{std::max(1, img.width / 2), std::max(1, img.height / 2), {}};
    half.pixels.resize(std::size_t(half.width) * half.height);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int d = 0; d < 4; ++d) {
                const Rgb& p =
                    img.at(std::min(img.width - 1, 2 * x + d % 2), std::min(img.height - 1, 2 * y + d / 2));
                sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
            }
            half.at(x, y) = {std::uint8_t(sum[0] / 4), std::uint8_t(sum[1] / 4), std::uint8_t(sum[2] / 4)};
        }
    return half;
}

// Compressed bitmap: the FourCC in the compression field, an optional block
// before the pixels, then every mip level down to 1 by 1, top row first.
std::vector<std::uint8_t> compressedBitmap(const Image& img, int flags, std::uint32_t fourCC,
                                           std::size_t extraBlock)
{
    std::vector<std::uint8_t> levels;
    for (Image level = img;; level = halve(level)) {
        std::vector<std::uint8_t> rgba;
        for (const Rgb& p : level.pixels)
            rgba.insert(rgba.end(), {p.r, p.g, p.b, 255});
        std::vector<std::uint8_t> blocks(
            std::size_t(squish::GetStorageRequirements(level.width, level.height, flags)));
        squish::CompressImage(rgba.data(), level.width, level.height, blocks.data(), flags);
        levels.insert(levels.end(), blocks.begin(), blocks.end());
        if (level.width == 1 && level.height == 1)
            break;
    }
    const std::uint32_t offset = 54 + std::uint32_t(extraBlock);
    std::vector<std::uint8_t> out =
        headers(img.width, img.height, 32, fourCC, offset, std::uint32_t(levels.size()), 0);
    out.resize(out.size() + extraBlock, 0);
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

std::vector<std::uint8_t> encode(const Image& img, int variant)
{
    switch (variant % 4) {
    case 0:
        return compressedBitmap(img, squish::kDxt1, 0x31545844, 0);
    case 1:
        return compressedBitmap(img, squish::kDxt3, 0x33545844, 16);
    case 2:
        return bitmap8(img);
    default:
        return bitmap24(img);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <texture folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Image (*const patterns[3])(int) = {wallBitmap, windowBitmap, roofBitmap};
    int written = 0;
    for (int f = 0; f < 3; ++f) {
        const hx::TextureTable& table = *hx::kTextureTables[f];
        for (std::size_t s = 0; s < table.count; ++s) {
            const std::vector<std::uint8_t> bytes = encode(patterns[f](int(s) + f * 11), int(s) + f);
            std::ofstream out(folder / table.names[s], std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", (folder / table.names[s]).c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d building textures in %s\n", written, folder.c_str());
    return 0;
}
