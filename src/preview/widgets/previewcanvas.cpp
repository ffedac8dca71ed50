// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/widgets/previewcanvas.h"

#include "preview/glbuildingrenderer.h"
#include "preview/previewrenderer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>

namespace hx {

PreviewCanvas::PreviewCanvas(PreviewRenderer& state, QWidget* parent) : QOpenGLWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("picPreview"));
    setFormat(buildingSurfaceFormat());
}

void PreviewCanvas::showPicture(const QImage& picture, int side)
{
    dropPendingFrame();
    m_content = Content::Picture;
    m_picture = picture;
    m_side = side;
    m_note.clear();
    update();
}

void PreviewCanvas::clearPicture(const QString& note)
{
    dropPendingFrame();
    m_content = Content::Blank;
    m_picture = QImage();
    m_note = note;
    update();
}

void PreviewCanvas::showFrame()
{
    m_content = Content::Frame;
    m_framePending = true;
    update();
    // A hidden surface paints nothing: the frame is shown when it is shown
    // again, and the renderer need not wait for it.
    if (!isVisible())
        dropPendingFrame();
}

// The renderer waits for its frame to be painted; a frame that never will be
// (replaced by a picture or a blank, or its surface hidden) frees it at once.
void PreviewCanvas::dropPendingFrame()
{
    if (!m_framePending)
        return;
    m_framePending = false;
    m_state.rendererIdle = m_state.rendererReady;
}

void PreviewCanvas::hideEvent(QHideEvent* event)
{
    dropPendingFrame();
    QOpenGLWidget::hideEvent(event);
}

QString PreviewCanvas::problemLine() const
{
    return m_state.problem().isEmpty()
               ? QString()
               : QCoreApplication::translate("hx::Preview", "Cannot draw: %1").arg(m_state.problem());
}

void PreviewCanvas::initializeGL()
{
    const bool usable = m_gl.initialize(context());
    Q_EMIT contextReady(usable);
}

void PreviewCanvas::paintGL()
{
    if (m_content == Content::Frame)
        paintFrame();
    else
        paintPicture();
}

namespace {
void paintNote(QPainter& painter, const QRect& box, const QString& note)
{
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
}
} // namespace

void PreviewCanvas::paintPicture()
{
    QPainter painter(this);
    paintNote(painter, rect(), m_note);
    if (m_content == Content::Picture && !m_picture.isNull())
        painter.drawImage(QRect(0, 0, m_side, m_side), m_picture);
}

void PreviewCanvas::paintFrame()
{
    const qreal ratio = devicePixelRatioF();
    if (m_gl.isInitialized() && m_state.problem().isEmpty() && width() > 0 && height() > 0)
        m_gl.renderBuilding(m_state, float(width() * ratio), float(height() * ratio));
    if (!m_state.problem().isEmpty()) {
        QPainter painter(this);
        paintNote(painter, rect(), problemLine());
    }
    // The frame is on its way to the screen; the next tick may start another.
    m_framePending = false;
    m_state.rendererIdle = m_state.rendererReady;
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event->button(), event->globalPosition().toPoint());
    QOpenGLWidget::mouseReleaseEvent(event);
}

} // namespace hx
