// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mapprojection.h"

#include <QWidget>

class QListView;
class QMenu;
class QSlider;

namespace hx {

class MapCanvas;
class MapInteraction;
class MapLayers;
class MapScene;
class Session;

// frmMap: every object of the document at its place over the background
// layers, with the layer list below. Selection and moves go through the
// session's selection and editor, so the list and the grid follow.
class MapWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit MapWindow(Session& session, QWidget* parent = nullptr);
    ~MapWindow() override;

    // Map > Add layer...: a raster or vector file chosen in the file dialog.
    void mAddLayer_Click();
    // Map > Remove layer: the layer selected in the list.
    void mRemoveLayer_Click();
    // The menu a right click on the map opens.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    // Opens it for the point under `screen` (canvas pixels).
    void showContextMenu(const QPoint& screen);
    // Paste here: the clipboard's objects, the first at the point the menu was opened for.
    void mPasteHere_Click();

    MapCanvas& canvas() { return *m_canvas; }
    MapInteraction& interaction() { return *m_interaction; }
    MapLayers& layers() { return *m_layers; }
    MapScene& scene() { return *m_scene; }

  private:
    void showCursorPosition(const QPointF& screen);
    void followLayerRow();

    Session& m_session;
    MapScene* m_scene;
    MapLayers* m_layers;
    MapInteraction* m_interaction;
    MapCanvas* m_canvas;
    QListView* m_layerList;
    QSlider* m_opacity;
    QMenu* m_contextMenu = nullptr;
    GeoPoint m_menuPoint;
};

} // namespace hx
