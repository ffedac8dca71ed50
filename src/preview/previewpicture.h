// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace hx {

// The picture of a catalogue entry: pics/KEY.bmp before pics/KEY.jpg in the
// app folder. Empty path when there is none.
QString previewPicturePath(const QString& key);
// The picture read by its content, whatever its extension says; null when unreadable.
QImage readPreviewPicture(const QString& path);

} // namespace hx
