// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain C++ on purpose: the demo texture generator compiles this file without Qt.
#include <cstddef>

namespace hx {

// The simulator's generic-building bitmaps, by slot, in its texture folder.
struct TextureTable
{
    const char* family; // for messages and the generator
    const char* const* names;
    std::size_t count;
};

// Each of these bitmaps holds two textures, one per half.
extern const TextureTable kBottomTopTextures; // 39 slots
extern const TextureTable kWindowTextures;    // 81 slots
extern const TextureTable kRoofTextures;      // 34 slots

// In loading order.
extern const TextureTable* const kTextureTables[3];

} // namespace hx
