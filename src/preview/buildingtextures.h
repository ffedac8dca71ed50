// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/bitmapdecoder.h"
#include "preview/buildingsink.h"

#include <QStringList>

#include <array>
#include <vector>

namespace hx {

class ConfigDocument;

// The decoded generic-building bitmaps by family and slot; a slot that could
// not be read holds a null bitmap and its faces go untextured.
struct BuildingTextures
{
    std::array<std::vector<DecodedBitmap>, 3> families; // BottomTop, Window, Roof
    QStringList unreadable;                             // full paths, in loading order

    const DecodedBitmap* slot(TextureFamily family, int slot) const;
};

// Index into BuildingTextures::families and kTextureTables; -1 for None.
int familyIndex(TextureFamily family);

// Reads every file of the three tables from FsPath\texture, FsPath taken
// from the configuration for each file.
BuildingTextures loadBuildingTextures(const ConfigDocument& config);

// The one start-up notice about the files that could not be read; "" when
// every file was read. When none could be read it names the folder instead of
// listing all 154 files.
QString unreadableTexturesMessage(const BuildingTextures& textures);

} // namespace hx
