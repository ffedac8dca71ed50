// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "map/mappainter.h"

#include <QImage>
#include <QWidget>

namespace hx {

class MapInteraction;
class MapLayers;
class MapScene;

// The map's drawing surface: paints the layers and objects and passes the
// pointer and the keys to the interaction.
class MapCanvas : public QWidget
{
    Q_OBJECT
  public:
    MapCanvas(MapScene& scene, MapLayers& layers, MapInteraction& interaction, QWidget* parent = nullptr);
    void setLabels(MapLabels labels) { m_labels = std::move(labels); }
    // Draws the picture every paint shows, and gives it.
    const QImage& render();

  Q_SIGNALS:
    void cursorMoved(const QPointF& screen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void holdSpace(bool held);
    void showHand();

    MapScene& m_scene;
    MapLayers& m_layers;
    MapInteraction& m_interaction;
    MapLabels m_labels;
    QImage m_picture;
    bool m_panning = false;
    bool m_space = false;
    bool m_hovered = false;
    QPointF m_panFrom;
};

} // namespace hx
