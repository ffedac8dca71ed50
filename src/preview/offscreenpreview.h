// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <pugixml.hpp>

namespace hx {

class ConfigDocument;

struct OffscreenPreview
{
    QImage image;    // size x size; null when problem says why
    QString problem; // no OpenGL, a building that cannot be drawn, no picture
};

// What the preview window shows for a placed object, drawn without a window:
// a generic building rendered lit with the simulator's textures at `angle`
// degrees of turn, or the picture of a library object or effect scaled to fit.
// Needs a GUI application; a building also needs an OpenGL context.
OffscreenPreview renderObjectPreview(const pugi::xml_node& sceneryObject, const ConfigDocument& config,
                                     int size, float angle);

} // namespace hx
