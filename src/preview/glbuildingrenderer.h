// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/buildingsink.h"
#include "preview/buildingtextures.h"

#include <QSurfaceFormat>
#include <QtGui/qopengl.h>

#include <array>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_1_1;

namespace hx {

class PreviewRenderer;

// The context the renderer needs, for the preview window and for a picture
// drawn without one: the fixed-function pipeline, which only a compatibility
// context of GL 2.1 or lower is sure to have.
QSurfaceFormat buildingSurfaceFormat();

// Draws recorded buildings with the fixed-function pipeline of GL 1.1:
// immediate mode, one light, 2-D textures, back faces culled, no depth test.
class GlBuildingRenderer final : public BuildingSink
{
  public:
    // The GL 1.1 entry points of the current context; false when it has none
    // (a core-profile or ES context).
    bool initialize(QOpenGLContext* context);
    bool isInitialized() const { return m_gl != nullptr; }
    // Uploads every decoded slot; empty slots stay unbound (plain colour).
    void uploadTextures(const BuildingTextures& textures);

    // One frame in a viewport of w by h pixels.
    void renderBuilding(const PreviewRenderer& state, float w, float h);

    void setColour(float r, float g, float b) override;
    void bindTexture(TextureFamily family, int slot) override;
    void beginPolygon() override;
    void normal(float x, float y, float z) override;
    void vertex(float s, float t, float x, float y, float z) override;
    void endPolygon() override;

  private:
    void setFixedState(float w, float h);

    QOpenGLFunctions_1_1* m_gl = nullptr; // owned by the context
    std::array<std::vector<GLuint>, 3> m_names;
};

} // namespace hx
