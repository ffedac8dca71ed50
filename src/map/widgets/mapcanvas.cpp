// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/widgets/mapcanvas.h"

#include "map/mapinteraction.h"
#include "map/maplayers.h"
#include "map/mapscene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace hx {

MapCanvas::MapCanvas(MapScene& scene, MapLayers& layers, MapInteraction& interaction, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_layers(layers), m_interaction(interaction)
{
    setObjectName(QStringLiteral("picMap"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(160, 120);
    connect(&interaction, &MapInteraction::changed, this, qOverload<>(&QWidget::update));
    connect(&layers, &MapLayers::layersChanged, this, qOverload<>(&QWidget::update));
}

const QImage& MapCanvas::render()
{
    const MapView& view = m_interaction.view();
    if (m_picture.size() != view.size)
        m_picture = QImage(view.size, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(QColor(40, 44, 52));
    {
        QPainter p(&m_picture);
        m_layers.paint(p, view);
    }
    paintObjects(m_picture, view, m_scene, m_interaction.selection(), m_labels,
                 MapDrag{m_interaction.dragged(), m_interaction.dragOffset()});
    paintScaleBar(m_picture, view);
    const QRectF band = m_interaction.rubberBand();
    if (!band.isNull()) {
        QPainter p(&m_picture);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRect(band);
    }
    return m_picture;
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    render();
    QPainter(this).drawImage(0, 0, m_picture);
}

void MapCanvas::resizeEvent(QResizeEvent*)
{
    m_interaction.resize(size());
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const bool pan = event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_space);
    if (pan) {
        m_panning = true;
        m_panFrom = event->position();
    } else if (event->button() == Qt::LeftButton) {
        m_interaction.press(event->position(), event->modifiers() & Qt::ControlModifier);
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT cursorMoved(event->position());
    if (m_panning) {
        m_interaction.panBy(event->position() - m_panFrom);
        m_panFrom = event->position();
    } else if (event->buttons() & Qt::LeftButton) {
        m_interaction.moveTo(event->position());
    }
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning) {
        m_panning = false;
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_interaction.release(event->position());
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    m_interaction.zoomAt(event->position(), std::pow(1.25, event->angleDelta().y() / 120.0));
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Space:
        m_space = !event->isAutoRepeat() || m_space;
        return;
    case Qt::Key_Home:
        return m_interaction.fitAll(m_layers.extent());
    case Qt::Key_Z:
        return m_interaction.zoomToCurrent();
    case Qt::Key_Left:
        return m_interaction.nudge(-step, 0);
    case Qt::Key_Right:
        return m_interaction.nudge(step, 0);
    case Qt::Key_Up:
        return m_interaction.nudge(0, -step);
    case Qt::Key_Down:
        return m_interaction.nudge(0, step);
    default:
        QWidget::keyPressEvent(event);
    }
}

void MapCanvas::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_space = false;
    QWidget::keyReleaseEvent(event);
}

} // namespace hx
