// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/widgets/mapwindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "map/mapinteraction.h"
#include "map/maplayers.h"
#include "map/mapscene.h"
#include "map/widgets/mapcanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace hx {

MapWindow::MapWindow(Session& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_scene(new MapScene(session.editor, this)),
      m_layers(new MapLayers(session.config, *m_scene, this)),
      m_interaction(new MapInteraction(*m_scene, session.editor, session.selection, this)),
      m_canvas(new MapCanvas(*m_scene, *m_layers, *m_interaction, this)), m_layerList(new QListView(this)),
      m_opacity(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Map"));
    m_canvas->setLabels(
        [this](int object) { return m_session.listModel.cellText(object, PlacementListModel::Name); });
    m_layerList->setObjectName(QStringLiteral("lstLayers"));
    m_layerList->setModel(m_layers);
    m_opacity->setObjectName(QStringLiteral("sldOpacity"));
    m_opacity->setRange(0, 100);
    m_opacity->setEnabled(false);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_layerList);
    auto* opacityRow = new QHBoxLayout;
    opacityRow->addWidget(new QLabel(QCoreApplication::translate("hx::Map", "Opacity"), panel));
    opacityRow->addWidget(m_opacity, 1);
    panelLayout->addLayout(opacityRow);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_canvas);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_canvas, &MapCanvas::cursorMoved, this, &MapWindow::showCursorPosition);
    m_canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_canvas, &QWidget::customContextMenuRequested, this, &MapWindow::showContextMenu);
    connect(m_layerList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MapWindow::followLayerRow);
    connect(m_layers, &QAbstractItemModel::modelReset, this, &MapWindow::followLayerRow);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        const QModelIndex row = m_layerList->currentIndex();
        if (row.isValid())
            m_layers->setOpacity(row.row(), value / 100.0);
    });
    // A layer that opens after the objects, or with no objects, is the view.
    connect(m_layers, &MapLayers::layersChanged, this, [this] {
        if (m_scene->shapes().empty())
            m_interaction->fitAll(m_layers->extent());
    });
}

MapWindow::~MapWindow() = default;

void MapWindow::showContextMenu(const QPoint& screen)
{
    m_menuPoint = m_interaction->view().toGeo(QPointF(screen));
    if (m_contextMenu)
        m_contextMenu->popup(m_canvas->mapToGlobal(screen));
}

void MapWindow::mPasteHere_Click()
{
    runReported([this] { m_session.commands.pasteAt(m_menuPoint.lat, m_menuPoint.lon); });
}

void MapWindow::mAddLayer_Click()
{
    const QString path = prompts().chooseFile(FileRequest{
        FileDialogKind::Open,
        QCoreApplication::translate("hx::Map", "Add map layer"),
        QCoreApplication::translate(
            "hx::Map", "Map layers (*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml)|"
                       "*.tif;*.tiff;*.png;*.jpg;*.jpeg;*.shp;*.gpkg;*.geojson;*.json;*.kml|"
                       "All files (*.*)|*.*|"),
        {}});
    if (path.isEmpty())
        return;
    runReported([&] {
        if (m_layers->add(path))
            m_layerList->setCurrentIndex(m_layers->index(m_layers->rowCount() - 1));
    });
}

void MapWindow::mRemoveLayer_Click()
{
    const QModelIndex row = m_layerList->currentIndex();
    if (row.isValid())
        m_layers->remove(row.row());
}

void MapWindow::followLayerRow()
{
    const QModelIndex row = m_layerList->currentIndex();
    m_opacity->setEnabled(row.isValid());
    if (row.isValid()) {
        const QSignalBlocker quiet(m_opacity);
        m_opacity->setValue(int(std::lround(row.data(MapLayers::OpacityRole).toDouble() * 100)));
    }
}

void MapWindow::showCursorPosition(const QPointF& screen)
{
    if (!m_session.document.isOpen())
        return;
    // Where the map cannot tell the position, the readout says nothing
    // rather than a figure from the other side of the earth.
    const std::optional<GeoPoint> g = m_interaction->view().positionAt(screen);
    if (!g) {
        clearStatus();
        return;
    }
    logStatus(QCoreApplication::translate("hx::Map", "lat %1  lon %2")
                  .arg(g->lat, 0, 'f', 7)
                  .arg(g->lon, 0, 'f', 7));
}

} // namespace hx
