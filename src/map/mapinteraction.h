// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapselection.h"
#include "map/mapview.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <vector>

namespace hx {

class MapScene;
class ObjectSelection;
class PlacementEditor;

// What the map does with the pointer and the keys, in screen pixels, so the
// window only passes its events on: a click makes an object current, Ctrl
// adds or removes it, a drag on empty ground draws a rubber band, a drag on
// an object moves it (or the selection it belongs to) as one undo step,
// arrow keys nudge the selection by pixels, the wheel zooms at the cursor.
class MapInteraction : public QObject
{
    Q_OBJECT
  public:
    MapInteraction(MapScene& scene, PlacementEditor& editor, ObjectSelection& selection,
                   QObject* parent = nullptr);

    const MapView& view() const { return m_view; }
    void resize(const QSize& size);
    MapSelection selection() const;

    // Every object (and, with none, every layer) in view.
    void fitAll(const QRectF& layersExtent = {});
    void zoomToCurrent();
    void zoomAt(const QPointF& screen, double factor);
    void panBy(const QPointF& pixels);

    void press(const QPointF& screen, bool ctrl);
    void moveTo(const QPointF& screen);
    void release(const QPointF& screen);
    // Moves the selection by whole screen pixels, one undo step.
    void nudge(int dx, int dy);
    // An arrow key down, and each repeat of it while held: the selection
    // shows moved by the pixels so far and is written as one undo step when
    // the key comes up (endNudge), so a held key does not take a step, and a
    // snapshot of the file, per pixel.
    void holdNudge(int dx, int dy);
    void endNudge();

    // While a band is drawn, its screen rectangle; null otherwise.
    QRectF rubberBand() const;
    // While objects are dragged, which and how far on screen.
    const std::vector<int>& dragged() const { return m_dragged; }
    QPointF dragOffset() const { return m_dragging ? m_last - m_pressed : m_nudged; }

    // A press that moves less than this is a click.
    static constexpr double kDragThreshold = 3.0;

  Q_SIGNALS:
    // The picture is out of date: repaint.
    void changed();

  private:
    void centreOnCurrent(int index);
    void sceneReplaced();
    void moveBy(const std::vector<int>& objects, const QPointF& pixels);

    MapScene& m_scene;
    PlacementEditor& m_editor;
    ObjectSelection& m_selection;
    MapView m_view;
    enum class Gesture { None, Press, Band, Drag } m_gesture = Gesture::None;
    QPointF m_pressed, m_last;
    int m_grabbed = -1;
    bool m_ctrl = false;
    bool m_dragging = false;
    bool m_nudging = false;
    bool m_moving = false; // while a drag or nudge writes its positions
    QPointF m_nudged;      // pixels of the nudge held so far
    bool m_autoFit = true;
    QRectF m_lastLayers;
    std::vector<int> m_dragged;
};

} // namespace hx
