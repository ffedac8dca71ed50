// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapinteraction.h"

#include "document/objectselection.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "map/mapscene.h"

#include <QScopedValueRollback>

#include <cmath>
#include <utility>

namespace hx {

MapInteraction::MapInteraction(MapScene& scene, PlacementEditor& editor, ObjectSelection& selection,
                               QObject* parent)
    : QObject(parent), m_scene(scene), m_editor(editor), m_selection(selection)
{
    m_view.projection = scene.projection();
    connect(&scene, &MapScene::projectionChanged, this, &MapInteraction::sceneReplaced);
    connect(&scene, &MapScene::changed, this, &MapInteraction::changed);
    connect(&selection, &ObjectSelection::currentChanged, this, &MapInteraction::centreOnCurrent);
    connect(&selection, &ObjectSelection::selectionChanged, this, &MapInteraction::changed);
    // The selection hears of an insertion, removal or move before the scene
    // (it was there first): the object that became current is looked for
    // again once the scene, connected before this, has its shapes in place.
    const auto followCurrent = [this] { centreOnCurrent(m_selection.current()); };
    connect(&editor, &PlacementEditor::objectsInserted, this, followCurrent);
    connect(&editor, &PlacementEditor::objectsRemoved, this, followCurrent);
    connect(&editor, &PlacementEditor::objectsSwapped, this, followCurrent);
    // A position written elsewhere (the grid, the coordinate window, the
    // aircraft's) may take the current object off the screen; the map's own
    // moves leave the view where the user holds it.
    connect(&editor, &PlacementEditor::objectChanged, this, [this](int index) {
        if (!m_moving && index == m_selection.current())
            centreOnCurrent(index);
    });
}

void MapInteraction::sceneReplaced()
{
    m_view.projection = m_scene.projection();
    fitAll();
}

void MapInteraction::resize(const QSize& size)
{
    m_view.size = size;
    // Until the user moves the view, a new size shows everything again.
    if (m_autoFit)
        fitAll(m_lastLayers);
    Q_EMIT changed();
}

MapSelection MapInteraction::selection() const
{
    return {m_selection.current(), m_selection.selected()};
}

void MapInteraction::fitAll(const QRectF& layersExtent)
{
    m_autoFit = true;
    m_lastLayers = layersExtent;
    const QRectF objects = m_scene.extent();
    if (!objects.isNull() || !m_scene.shapes().empty())
        m_view.fit(objects);
    else if (!layersExtent.isNull())
        m_view.fit(layersExtent);
    Q_EMIT changed();
}

void MapInteraction::zoomToCurrent()
{
    m_scene.finish();
    const int current = m_selection.current();
    if (current < 0 || current >= int(m_scene.shapes().size()))
        return;
    m_autoFit = false;
    m_view.fit(m_scene.shapes()[std::size_t(current)].bounds, 100.0);
    Q_EMIT changed();
}

void MapInteraction::centreOnCurrent(int index)
{
    // A finished scene whose shapes do not stand for the document's objects
    // yet would centre on an object that is gone or elsewhere. (While a file
    // is read, the shapes read so far are right.)
    const bool sceneCurrent =
        !m_scene.complete() || int(m_scene.shapes().size()) == m_editor.document().objectCount();
    if (sceneCurrent && index >= 0 && index < int(m_scene.shapes().size())) {
        const QPointF at = m_scene.shapes()[std::size_t(index)].position;
        if (!m_view.showsOnScreen(at)) {
            m_autoFit = false;
            m_view.centre = at;
        }
    }
    Q_EMIT changed();
}

void MapInteraction::zoomAt(const QPointF& screen, double factor)
{
    m_autoFit = false;
    m_view.zoomAt(screen, factor);
    Q_EMIT changed();
}

void MapInteraction::panBy(const QPointF& pixels)
{
    m_autoFit = false;
    m_view.panByPixels(pixels);
    Q_EMIT changed();
}

void MapInteraction::press(const QPointF& screen, bool ctrl)
{
    endNudge();
    // What the user points at must be there, even straight after an open.
    m_scene.finish();
    m_pressed = m_last = screen;
    m_ctrl = ctrl;
    m_dragging = false;
    m_dragged.clear();
    m_grabbed = m_scene.hitTest(m_view, screen);
    m_gesture = Gesture::Press;
}

void MapInteraction::moveTo(const QPointF& screen)
{
    if (m_gesture == Gesture::None)
        return;
    m_last = screen;
    const QPointF d = screen - m_pressed;
    if (m_gesture == Gesture::Press && std::hypot(d.x(), d.y()) >= kDragThreshold) {
        if (m_grabbed < 0 || m_ctrl) {
            m_gesture = Gesture::Band;
        } else {
            m_gesture = Gesture::Drag;
            m_dragging = true;
            m_dragged = dragSet(selection(), m_grabbed);
            // Grabbing an object outside the selection makes it the selection.
            if (!selection().contains(m_grabbed))
                m_selection.setCurrent(m_grabbed);
        }
    }
    if (m_gesture != Gesture::Press)
        Q_EMIT changed();
}

void MapInteraction::release(const QPointF& screen)
{
    moveTo(screen);
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    m_dragging = false;
    if (gesture == Gesture::Press) {
        const MapSelection next = clickSelection(selection(), m_grabbed, m_ctrl);
        m_selection.setSelection(next.selected, next.current);
    } else if (gesture == Gesture::Band) {
        const MapSelection next = bandSelection(
            selection(), m_scene.objectsIn(m_view, QRectF(m_pressed, screen).normalized()), m_ctrl);
        m_selection.setSelection(next.selected, next.current);
    } else if (gesture == Gesture::Drag) {
        moveBy(m_dragged, screen - m_pressed);
    }
    m_dragged.clear();
    Q_EMIT changed();
}

void MapInteraction::nudge(int dx, int dy)
{
    holdNudge(dx, dy);
    endNudge();
}

void MapInteraction::holdNudge(int dx, int dy)
{
    if (!m_nudging) {
        m_scene.finish();
        m_nudging = true;
        m_dragged = m_selection.selected();
    }
    m_nudged += QPointF(dx, dy);
    Q_EMIT changed();
}

void MapInteraction::endNudge()
{
    if (!m_nudging)
        return;
    m_nudging = false;
    std::vector<int> objects = std::exchange(m_dragged, {});
    // An object gone while the key was held (an undo meanwhile) stays gone.
    std::erase_if(objects, [this](int i) { return i >= int(m_scene.shapes().size()); });
    moveBy(objects, std::exchange(m_nudged, {}));
    Q_EMIT changed();
}

void MapInteraction::moveBy(const std::vector<int>& objects, const QPointF& pixels)
{
    if (objects.empty() || pixels.isNull())
        return;
    const QScopedValueRollback<bool> moving(m_moving, true);
    MapScene::moveObjects(m_editor, objects, m_scene.movedBy(m_view, objects, pixels));
}

QRectF MapInteraction::rubberBand() const
{
    return m_gesture == Gesture::Band ? QRectF(m_pressed, m_last).normalized() : QRectF();
}

} // namespace hx
