// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"
#include "preview/buildingtextures.h"
#include "preview/texturetables.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace hx;

TEST(BuildingTextures, TablesHoldEverySlotOnce)
{
    EXPECT_EQ(kBottomTopTextures.count, 39u);
    EXPECT_EQ(kWindowTextures.count, 81u);
    EXPECT_EQ(kRoofTextures.count, 34u);
    EXPECT_STREQ(kBottomTopTextures.names[5], "gr_apt1_2.bmp");
    EXPECT_STREQ(kWindowTextures.names[28], "wh_w4.bmp");
    EXPECT_STREQ(kRoofTextures.names[21], "dkgray.bmp");
    EXPECT_STREQ(kRoofTextures.names[33], "corrugatedroof.bmp");
    QStringList all;
    for (const TextureTable* t : kTextureTables)
        for (std::size_t i = 0; i < t->count; ++i)
            all << QString::fromLatin1(t->names[i]);
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 154);
}

// The demo simulator folder is written by the build's texture generator in
// the simulator's own formats; every file must come through the decoder.
TEST(BuildingTextures, DemoFolderDecodesCompletely)
{
    ConfigDocument config;
    config.createDefaults(QStringLiteral(HX_BINARY_DIR "/demo-sim"));
    const BuildingTextures textures = loadBuildingTextures(config);
    EXPECT_TRUE(textures.unreadable.isEmpty()) << textures.unreadable.join(u'\n').toStdString();
    ASSERT_EQ(textures.families[0].size(), 39u);
    ASSERT_EQ(textures.families[1].size(), 81u);
    ASSERT_EQ(textures.families[2].size(), 34u);
    const DecodedBitmap* wall = textures.slot(TextureFamily::BottomTop, 5);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->width, 128);
    EXPECT_EQ(wall->height, 256);
    EXPECT_NE(textures.slot(TextureFamily::Roof, 33), nullptr);
    EXPECT_EQ(textures.slot(TextureFamily::Roof, 34), nullptr);
    EXPECT_EQ(textures.slot(TextureFamily::None, 0), nullptr);
}

TEST(BuildingTextures, UnreadableFilesLeaveEmptySlotsAndAreListed)
{
    QTemporaryDir sim;
    const QString folder = sim.filePath(QStringLiteral("texture"));
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(HX_BINARY_DIR "/demo-sim/texture/roof1.bmp"),
                folder + QStringLiteral("/roof1.bmp"));
    test::writeFile(folder + QStringLiteral("/roof2.bmp"), "BM not really a bitmap");
    ConfigDocument config;
    config.createDefaults(sim.path());
    const BuildingTextures textures = loadBuildingTextures(config);
    EXPECT_NE(textures.slot(TextureFamily::Roof, 0), nullptr);
    EXPECT_EQ(textures.slot(TextureFamily::Roof, 1), nullptr);
    EXPECT_EQ(textures.slot(TextureFamily::BottomTop, 0), nullptr);
    ASSERT_EQ(textures.unreadable.size(), 153);
    EXPECT_TRUE(textures.unreadable.first().endsWith(QStringLiteral("br_apt1_2.bmp")));
    EXPECT_TRUE(
        textures.unreadable.contains(QDir::toNativeSeparators(folder + QStringLiteral("/roof2.bmp"))));
    const QString message = unreadableTexturesMessage(textures);
    EXPECT_EQ(message.count(u'\n'), 2 + 152);
    EXPECT_TRUE(message.contains(textures.unreadable.last()));

    // With nothing readable the notice names the folder instead.
    QFile::remove(folder + QStringLiteral("/roof1.bmp"));
    const QString none = unreadableTexturesMessage(loadBuildingTextures(config));
    EXPECT_EQ(none.count(u'\n'), 0);
    EXPECT_TRUE(none.contains(QDir::toNativeSeparators(folder))) << none.toStdString();
}
