// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/glbuildingrenderer.h"

#include "common/numbertext.h"
#include "preview/previewrenderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_1_1>
#include <QOpenGLVersionFunctionsFactory>

namespace hx {

QSurfaceFormat buildingSurfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(8);
    return format;
}

namespace {
constexpr GLenum kBgr = 0x80E0; // GL_BGR_EXT
}

bool GlBuildingRenderer::initialize(QOpenGLContext* context)
{
    m_gl = nullptr;
    for (auto& names : m_names)
        names.clear();
    if (!context || !context->isValid())
        return false;
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(context);
    if (m_gl && !m_gl->initializeOpenGLFunctions())
        m_gl = nullptr;
    return m_gl != nullptr;
}

void GlBuildingRenderer::uploadTextures(const BuildingTextures& textures)
{
    for (int f = 0; f < 3; ++f) {
        const auto& slots = textures.families[f];
        m_names[f].assign(slots.size(), 0);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            if (slots[s].isNull())
                continue;
            m_gl->glGenTextures(1, &m_names[f][s]);
            m_gl->glBindTexture(GL_TEXTURE_2D, m_names[f][s]);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, 3, slots[s].width, slots[s].height, 0, kBgr,
                               GL_UNSIGNED_BYTE, slots[s].pixels.data());
        }
    }
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void GlBuildingRenderer::setFixedState(float w, float h)
{
    // Pictures and notes are painted with QPainter on the same context; its
    // shader program and scissor would otherwise outlive it into this frame.
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions* es = context->functions();
        es->glUseProgram(0);
        es->glActiveTexture(GL_TEXTURE0);
    }
    QOpenGLFunctions_1_1& gl = *m_gl;
    for (GLenum cap : {GLenum(GL_BLEND), GLenum(GL_SCISSOR_TEST), GLenum(GL_STENCIL_TEST)})
        gl.glDisable(cap);
    gl.glShadeModel(GL_SMOOTH);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_COLOR_MATERIAL);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glPolygonMode(GL_FRONT, GL_FILL);
    gl.glClearColor(1, 1, 1, 0);
    const GLfloat globalAmbient[] = {0.75f, 0.75f, 0.75f, 1};
    const GLfloat ambient[] = {0.05f, 0.05f, 0.05f, 1};
    const GLfloat diffuse[] = {0.75f, 0.75f, 0.75f, 1};
    gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gl.glEnable(GL_LIGHT0);
    for (GLbitfield buffer : {GLbitfield(GL_COLOR_BUFFER_BIT), GLbitfield(GL_ACCUM_BUFFER_BIT),
                              GLbitfield(GL_DEPTH_BUFFER_BIT), GLbitfield(GL_STENCIL_BUFFER_BIT)})
        gl.glClear(buffer);
    gl.glViewport(0, 0, roundToInt(w), roundToInt(h));
}

void GlBuildingRenderer::renderBuilding(const PreviewRenderer& state, float w, float h)
{
    setFixedState(w, h);
    QOpenGLFunctions_1_1& gl = *m_gl;
    const ViewBox box = fitView(w, h, state.sizeX(), state.sizeZ(), state.height());
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(box.left, box.right, box.bottom, box.top, box.nearPlane, box.farPlane);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glRotatef(-60, 1, 0, 0);
    gl.glRotatef(state.previewAngle, 0, 0, 1);
    gl.glPushMatrix();
    state.frame().replay(*this);
    gl.glPopMatrix();
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    // QPainter shares the context for pictures and notes; culling in
    // particular would drop its quads.
    for (GLenum cap :
         {GLenum(GL_CULL_FACE), GLenum(GL_LIGHTING), GLenum(GL_COLOR_MATERIAL), GLenum(GL_TEXTURE_2D)})
        gl.glDisable(cap);
}

void GlBuildingRenderer::setColour(float r, float g, float b)
{
    m_gl->glColor3f(r, g, b);
}

void GlBuildingRenderer::bindTexture(TextureFamily family, int slot)
{
    const int f = familyIndex(family);
    GLuint name = 0;
    if (f >= 0 && slot >= 0 && std::size_t(slot) < m_names[f].size())
        name = m_names[f][slot];
    m_gl->glBindTexture(GL_TEXTURE_2D, name);
}

void GlBuildingRenderer::beginPolygon()
{
    m_gl->glBegin(GL_POLYGON);
}
void GlBuildingRenderer::normal(float x, float y, float z)
{
    m_gl->glNormal3f(x, y, z);
}

void GlBuildingRenderer::vertex(float s, float t, float x, float y, float z)
{
    m_gl->glTexCoord2f(s, t);
    m_gl->glVertex3f(x, y, z);
}

void GlBuildingRenderer::endPolygon()
{
    m_gl->glEnd();
}

} // namespace hx
