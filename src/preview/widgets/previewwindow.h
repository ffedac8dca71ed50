// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/buildingtextures.h"
#include "preview/previewrenderer.h"

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTimer;

namespace hx {

class PreviewCanvas;
class Session;

// What the rendering step asks of the current object and the catalogue.
struct PreviewSelection
{
    int row = 0;  // the current object's row in the list; row r shows object r - 1
    QString kind; // column 0 of that row
    bool catalogueGenBuild = false;
};

// frmPreview: the picture of the selected catalogue entry, or the generic
// building of the current list row, turning slowly.
class PreviewWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit PreviewWindow(Session& session, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Where the window is docked (the docking layer's state), for its layout.
    void setDockStateSource(std::function<int()> source) { m_dockState = std::move(source); }

    // The picture of a catalogue entry, or none.
    void loadPreviewPicture(const QString& key);
    // Start-up: reads the building textures and readies the GL surface.
    void initPreviewRenderer();

    // One tick of Timer1: renders when the list row and the catalogue
    // selection are both generic buildings.
    void Timer1_Timer();
    void renderingStep(const PreviewSelection& selection);
    // Draws previewBuilding at previewAngle on the next paint.
    void renderBuilding();
    void mRotatePreview_Click();
    void picPreview_MouseUp(Qt::MouseButton button, const QPoint& globalPosition);

    bool rotatePreview() const { return m_rotatePreview; }
    PreviewRenderer& renderer() { return m_renderer; }
    PreviewCanvas& picPreview() { return *m_canvas; }
    QTimer& timer1() { return *m_timer; }
    QMenu& rotateMenu() { return *m_rotateMenu; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void followCurrent();
    void Form_Resize();
    void contextReady(bool usable);
    void uploadTextures();
    int dockState() const;
    PreviewSelection currentSelection() const;
    pugi::xml_node selectedBuilding(const PreviewSelection& selection) const;

    Session& m_session;
    std::function<int()> m_dockState;
    PreviewRenderer m_renderer;
    PreviewCanvas* m_canvas;      // child
    QTimer* m_timer;              // child
    QMenu* m_rotateMenu;          // child, never shown in a menu bar
    QAction* m_rotatePreviewItem; // child of the menu
    bool m_rotatePreview = true;
    bool m_initRequested = false;
    bool m_contextSeen = false;
    bool m_glUsable = false;
    bool m_glFailureShown = false;
    BuildingTextures m_startTextures; // read at start-up, freed once uploaded
};

} // namespace hx
