// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/buildingtextures.h"

#include "common/paths.h"
#include "config/configdocument.h"
#include "preview/texturetables.h"

#include <QCoreApplication>
#include <QFile>

namespace hx {

int familyIndex(TextureFamily family)
{
    switch (family) {
    case TextureFamily::BottomTop:
        return 0;
    case TextureFamily::Window:
        return 1;
    case TextureFamily::Roof:
        return 2;
    case TextureFamily::None:
        break;
    }
    return -1;
}

const DecodedBitmap* BuildingTextures::slot(TextureFamily family, int slot) const
{
    const int f = familyIndex(family);
    if (f < 0 || slot < 0 || std::size_t(slot) >= families[f].size() || families[f][slot].isNull())
        return nullptr;
    return &families[f][slot];
}

namespace {
DecodedBitmap readTexture(const QString& path)
{
    QFile file(resolvePathCase(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeTextureBitmap(file.readAll());
}
} // namespace

BuildingTextures loadBuildingTextures(const ConfigDocument& config)
{
    BuildingTextures textures;
    for (int f = 0; f < 3; ++f) {
        const TextureTable& table = *kTextureTables[f];
        for (std::size_t s = 0; s < table.count; ++s) {
            const QString folder = joinPath(config.fsPath(), QStringLiteral("texture"));
            const QString path = joinPath(folder, QString::fromLatin1(table.names[s]));
            textures.families[f].push_back(readTexture(path));
            if (textures.families[f].back().isNull())
                textures.unreadable << path;
        }
    }
    return textures;
}

QString unreadableTexturesMessage(const BuildingTextures& textures)
{
    const QStringList& paths = textures.unreadable;
    if (paths.isEmpty())
        return {};
    const std::size_t total =
        textures.families[0].size() + textures.families[1].size() + textures.families[2].size();
    if (std::size_t(paths.size()) == total)
        return QCoreApplication::translate(
                   "hx::Preview",
                   "These building textures could not be read: all %1 files in %2. Generic buildings are "
                   "drawn in plain colour.")
            .arg(total)
            .arg(getFolderPath(paths.first()));
    return QCoreApplication::translate(
               "hx::Preview",
               "These building textures could not be read; their faces are drawn in plain colour:\n\n%1")
        .arg(paths.join(QLatin1Char('\n')));
}

} // namespace hx
