// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/widgets/mapcanvas.h"

#include "map/mapinteraction.h"
#include "map/maplayers.h"
#include "map/mapscene.h"

#include <QApplication>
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
    // Space held over the map pans with the left button wherever the focus is.
    qApp->installEventFilter(this);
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

bool MapCanvas::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            holdSpace(false);
        return QWidget::eventFilter(watched, event);
    }
    // The window system's window hands the key on to the focus widget; the
    // widget is where it is decided.
    const auto* receiver = qobject_cast<const QWidget*>(watched);
    if (!receiver || !m_hovered || !isVisible())
        return QWidget::eventFilter(watched, event);
    holdSpace(true);
    // A field being typed into keeps its spaces; a list or a button does not
    // get one the user meant for the map.
    return !receiver->testAttribute(Qt::WA_InputMethodEnabled);
}

void MapCanvas::holdSpace(bool held)
{
    if (held == m_space)
        return;
    m_space = held;
    showHand();
}

void MapCanvas::showHand()
{
    if (m_panning)
        setCursor(Qt::ClosedHandCursor);
    else if (m_space)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void MapCanvas::enterEvent(QEnterEvent*)
{
    m_hovered = true;
}

void MapCanvas::leaveEvent(QEvent*)
{
    m_hovered = false;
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
        showHand();
    } else if (event->button() == Qt::LeftButton) {
        m_interaction.press(event->position(), event->modifiers() & Qt::ControlModifier);
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_hovered = true;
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
        showHand();
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_interaction.release(event->position());
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    m_interaction.zoomAt(event->position(), std::pow(1.25, event->angleDelta().y() / 120.0));
}

namespace {

struct NudgeKey
{
    int key, dx, dy;
};
constexpr NudgeKey kNudgeKeys[] = {
    {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};

const NudgeKey* nudgeKey(int key)
{
    for (const NudgeKey& k : kNudgeKeys)
        if (k.key == key)
            return &k;
    return nullptr;
}

} // namespace

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (const NudgeKey* k = nudgeKey(event->key())) {
        const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
        return m_interaction.holdNudge(k->dx * step, k->dy * step);
    }
    switch (event->key()) {
    case Qt::Key_Home:
        return m_interaction.fitAll(m_layers.extent());
    case Qt::Key_Z:
        return m_interaction.zoomToCurrent();
    default:
        QWidget::keyPressEvent(event);
    }
}

void MapCanvas::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as releases and presses; only the last release ends it.
    if (nudgeKey(event->key()) && !event->isAutoRepeat())
        return m_interaction.endNudge();
    QWidget::keyReleaseEvent(event);
}

void MapCanvas::focusOutEvent(QFocusEvent* event)
{
    m_interaction.endNudge();
    QWidget::focusOutEvent(event);
}

} // namespace hx
