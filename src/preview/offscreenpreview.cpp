// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/offscreenpreview.h"

#include "document/objectkind.h"
#include "document/placementedits.h"
#include "preview/buildingtextures.h"
#include "preview/glbuildingrenderer.h"
#include "preview/previewpicture.h"
#include "preview/previewrenderer.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QSurfaceFormat>

namespace hx {

namespace {

OffscreenPreview picture(const QString& key, int size)
{
    const QString path = previewPicturePath(key);
    if (path.isEmpty())
        return {
            {},
            QCoreApplication::translate("hx::Preview", "there is no picture of %1 in the app folder's pics")
                .arg(key)};
    const QImage read = readPreviewPicture(path);
    if (read.isNull())
        return {{}, QCoreApplication::translate("hx::Preview", "%1 cannot be read as a picture").arg(path)};
    // As the preview shows it: the picture stretched over the square.
    return {read.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32),
            {}};
}

OffscreenPreview building(const pugi::xml_node& genericBuilding, const ConfigDocument& config, int size,
                          float angle)
{
    const QSurfaceFormat format = buildingSurfaceFormat();
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return {{},
                QCoreApplication::translate("hx::Preview", "no OpenGL context can be made on this display")};
    GlBuildingRenderer gl;
    if (!gl.initialize(&context)) {
        context.doneCurrent();
        return {{},
                QCoreApplication::translate(
                    "hx::Preview", "the OpenGL context cannot draw with the fixed-function pipeline")};
    }
    PreviewRenderer state;
    state.setPreviewBuilding(genericBuilding);
    state.previewAngle = angle;
    OffscreenPreview result;
    if (!state.prepareFrame()) {
        result.problem = state.problem();
    } else {
        QOpenGLFramebufferObject target(size, size, QOpenGLFramebufferObject::CombinedDepthStencil);
        target.bind();
        gl.uploadTextures(loadBuildingTextures(config));
        gl.renderBuilding(state, float(size), float(size));
        // The preview clears to white with no cover; on a page the background shows white.
        result.image = QImage(size, size, QImage::Format_RGB32);
        result.image.fill(Qt::white);
        QPainter(&result.image).drawImage(0, 0, target.toImage());
        target.release();
    }
    context.doneCurrent();
    return result;
}

} // namespace

OffscreenPreview renderObjectPreview(const pugi::xml_node& sceneryObject, const ConfigDocument& config,
                                     int size, float angle)
{
    const CatalogueFocus focus = catalogueFocus(sceneryObject);
    if (focus.picture)
        return picture(focus.key, size);
    if (isGenericBuilding(objectKind(sceneryObject)))
        return building(kindElement(sceneryObject), config, size, angle);
    return {
        {},
        QCoreApplication::translate("hx::Preview", "the preview shows no picture of this kind of object")};
}

} // namespace hx
