// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/widgets/previewwindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/widgets/twipsitem.h"
#include "document/objectkind.h"
#include "preview/previewpicture.h"
#include "preview/widgets/previewcanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace hx {

namespace {

const QString kForm = QStringLiteral("frmPreview");

int pixelsToTwips(int pixels)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return int(pixels * 1440.0 / dpi + 0.5);
}

// Where picPreview goes in each dock state; all in twips.
struct CanvasPlacement
{
    int states[2];
    int minHeight, minWidth; // exclusive
    int left, top, widthLess, heightLess;
};
constexpr CanvasPlacement kPlacements[] = {
    {{0, 0}, 200, 150, 0, 0, 150, 200},
    {{1, 2}, 200, 500, 400, 100, 500, 200},
    {{3, 4}, 500, 150, 75, 400, 150, 500},
};

constexpr const char* kBuildingShapes[] = {"MultiSidedBuilding", "PyramidalBuilding", "RectangularBuilding"};

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

PreviewWindow::PreviewWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_canvas(new PreviewCanvas(m_renderer, this)),
      m_timer(new QTimer(this)),
      m_rotateMenu(new QMenu(QCoreApplication::translate("hx::Preview", "Rotate"), this)),
      m_rotatePreviewItem(
          m_rotateMenu->addAction(QCoreApplication::translate("hx::Preview", "Rotate Preview")))
{
    setObjectName(kForm);
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Preview"));
    m_rotateMenu->setObjectName(QStringLiteral("mRotate"));
    m_rotatePreviewItem->setObjectName(QStringLiteral("mRotatePreview"));
    m_rotatePreviewItem->setCheckable(true);
    m_rotatePreviewItem->setChecked(true);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &PreviewWindow::Timer1_Timer);
    connect(m_rotatePreviewItem, &QAction::triggered, this, &PreviewWindow::mRotatePreview_Click);
    connect(m_canvas, &PreviewCanvas::mouseReleased, this, &PreviewWindow::picPreview_MouseUp);
    connect(m_canvas, &PreviewCanvas::contextReady, this, &PreviewWindow::contextReady);
    connect(&session.selection, &ObjectSelection::currentChanged, this, &PreviewWindow::followCurrent);
    const QSize inner = size();
    m_canvas->setGeometry(QRect(QPoint(0, twipsToPixels(400)), inner));
    m_timer->start();
}

PreviewWindow::~PreviewWindow() = default;

// A library object or effect that becomes current shows its picture; with no
// document open the preview shows nothing.
void PreviewWindow::followCurrent()
{
    if (!m_session.document.isOpen()) {
        m_canvas->clearPicture();
        return;
    }
    const CatalogueFocus focus = catalogueFocus(m_session.currentObject());
    if (focus.picture)
        loadPreviewPicture(focus.key);
}

void PreviewWindow::loadPreviewPicture(const QString& key)
{
    const int side = std::min(m_canvas->width(), m_canvas->height());
    const QString path = previewPicturePath(key);
    if (path.isEmpty())
        return m_canvas->clearPicture();
    const QImage picture = readPreviewPicture(path);
    if (picture.isNull())
        m_canvas->clearPicture(
            QCoreApplication::translate("hx::Preview", "Cannot show %1").arg(getFileName(path)));
    else
        m_canvas->showPicture(picture, side);
}

void PreviewWindow::initPreviewRenderer()
{
    m_startTextures = loadBuildingTextures(m_session.config);
    const QString unreadable = unreadableTexturesMessage(m_startTextures);
    if (!unreadable.isEmpty())
        prompts().message(Message::info(unreadable));
    m_initRequested = true;
    // Before the surface is first shown there is no context yet; contextReady
    // finishes the work then.
    if (!m_contextSeen)
        return;
    if (!m_glUsable)
        return contextReady(false);
    m_canvas->makeCurrent();
    contextReady(true);
    m_canvas->doneCurrent();
}

void PreviewWindow::contextReady(bool usable)
{
    m_contextSeen = true;
    m_glUsable = usable;
    m_renderer.rendererReady = false;
    m_renderer.rendererIdle = false;
    if (!m_initRequested)
        return;
    if (!usable) {
        if (!m_glFailureShown)
            prompts().message(Message::info(QCoreApplication::translate(
                "hx::Preview", "Could not initialize OpenGL, dynamic preview will not work")));
        m_glFailureShown = true;
        return;
    }
    uploadTextures();
}

// The context is current here. A new context (the window moved to another
// top level) needs the textures again: they are read anew, silently, rather
// than keeping every decoded bitmap for the whole run.
void PreviewWindow::uploadTextures()
{
    if (m_startTextures.families[0].empty())
        m_startTextures = loadBuildingTextures(m_session.config);
    m_canvas->gl().uploadTextures(m_startTextures);
    m_startTextures = BuildingTextures();
    m_renderer.rendererReady = true;
    m_renderer.rendererIdle = true;
}

PreviewSelection PreviewWindow::currentSelection() const
{
    const int current = m_session.selection.current();
    if (!m_session.document.isOpen() || current < 0)
        return {};
    // Column 0 names a building's shape element (the kind of its first
    // child would only say GenericBuilding).
    return PreviewSelection{current + 1, m_session.listModel.cellText(current, PlacementListModel::Name),
                            m_session.catalogue.isGenBuild(m_session.chosenEntry)};
}

pugi::xml_node PreviewWindow::selectedBuilding(const PreviewSelection& selection) const
{
    const PlacementDocument& document = m_session.document;
    if (!document.isOpen() || document.objectCount() == 0)
        return {};
    const bool building =
        std::any_of(std::begin(kBuildingShapes), std::end(kBuildingShapes),
                    [&](const char* shape) { return selection.kind == QLatin1String(shape); });
    if (!building || !selection.catalogueGenBuild || selection.row < 1 ||
        selection.row > document.objectCount())
        return {};
    return kindElement(document.object(selection.row - 1));
}

void PreviewWindow::Timer1_Timer()
{
    renderingStep(currentSelection());
}

void PreviewWindow::renderingStep(const PreviewSelection& selection)
{
    const pugi::xml_node building = selectedBuilding(selection);
    if (!building)
        return;
    if (m_rotatePreview)
        m_renderer.previewAngle += 2;
    if (!m_renderer.rendererIdle)
        return;
    // A fresh copy every tick, so attribute edits show at once.
    m_renderer.setPreviewBuilding(building);
    renderBuilding();
}

void PreviewWindow::renderBuilding()
{
    if (!m_renderer.rendererReady)
        return;
    m_renderer.rendererIdle = false;
    m_renderer.prepareFrame();
    m_canvas->showFrame();
}

void PreviewWindow::mRotatePreview_Click()
{
    m_rotatePreview = !m_rotatePreview;
}

void PreviewWindow::picPreview_MouseUp(Qt::MouseButton button, const QPoint& globalPosition)
{
    if (button != Qt::RightButton)
        return;
    m_rotatePreviewItem->setChecked(m_rotatePreview);
    m_rotateMenu->popup(globalPosition);
}

int PreviewWindow::dockState() const
{
    return m_dockState ? m_dockState() : 0;
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    runTrapped(QStringLiteral("Form_Resize"), kForm, [this] { Form_Resize(); });
}

void PreviewWindow::Form_Resize()
{
    const int W = pixelsToTwips(width());
    const int H = pixelsToTwips(height());
    const int state = dockState();
    for (const CanvasPlacement& p : kPlacements) {
        if (state != p.states[0] && state != p.states[1])
            continue;
        if (H > p.minHeight && W > p.minWidth)
            m_canvas->setGeometry(twipsRect(p.left, p.top, W - p.widthLess, H - p.heightLess));
        return;
    }
}

} // namespace hx
