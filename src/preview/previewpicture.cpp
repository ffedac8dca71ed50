// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewpicture.h"

#include "common/appfolder.h"

#include <QFileInfo>
#include <QImageReader>

namespace hx {

QString previewPicturePath(const QString& key)
{
    for (const char* extension : {".bmp", ".jpg"}) {
        const QString path = AppFolder::file(QStringLiteral("pics/") + key + QLatin1String(extension));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QImage readPreviewPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace hx
