// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/glbuildingrenderer.h"

#include <QImage>
#include <QOpenGLWidget>

namespace hx {

class PreviewRenderer;

// picPreview: paints pictures and is the GL surface of the building frames.
class PreviewCanvas : public QOpenGLWidget
{
    Q_OBJECT
  public:
    PreviewCanvas(PreviewRenderer& state, QWidget* parent = nullptr);

    // Stretched to side by side pixels at the top-left corner.
    void showPicture(const QImage& picture, int side);
    // Blank, or blank with a short note (a picture that cannot be read).
    void clearPicture(const QString& note = {});
    // The frame recorded in the renderer state, or its problem line.
    void showFrame();

    GlBuildingRenderer& gl() { return m_gl; }
    QString problemLine() const;

  Q_SIGNALS:
    // After every (re)creation of the GL context; false when it offers no GL 1.1.
    void contextReady(bool usable);
    void mouseReleased(Qt::MouseButton button, const QPoint& globalPosition);

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    enum class Content { Blank, Picture, Frame };
    void paintPicture();
    void paintFrame();
    void dropPendingFrame();

    PreviewRenderer& m_state;
    GlBuildingRenderer m_gl;
    Content m_content = Content::Blank;
    bool m_framePending = false; // shown but not painted yet
    QImage m_picture;
    int m_side = 0;
    QString m_note;
};

} // namespace hx
