// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/undohistory.h"
#include "map/maplayers.h"
#include "map/mappainter.h"
#include "map/mapscene.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace hx {
namespace {

// The demo app folder as the build lays it out, with its generated background.
TEST(MapDemo, ObjectsShowOverTheRasterAndTheOutlines)
{
    test::ScriptedPrompts prompts;
    ConfigDocument config;
    ASSERT_TRUE(config.load(QStringLiteral(HX_BINARY_DIR "/app/config.xml.demo")).ok);
    PlacementDocument document;
    UndoHistory undo(document);
    PlacementEditor editor(document, undo);
    MapScene scene(editor);
    MapLayers layers(config, scene);
    ASSERT_TRUE(document.loadFile(config.xmlPath()).ok);
    ASSERT_EQ(layers.rowCount(), 2);
    ASSERT_TRUE(layers.layer(0) && layers.layer(1)) << prompts.texts().join("\n").toStdString();

    MapView view;
    view.projection = scene.projection();
    view.size = QSize(640, 480);
    view.fit(scene.extent());
    QImage background(view.size, QImage::Format_ARGB32_Premultiplied);
    background.fill(Qt::black);
    {
        QPainter p(&background);
        layers.paint(p, view);
    }
    QImage map = background;
    paintObjects(map, view, scene, MapSelection{0, {0}});
    // The raster covers the whole view around the objects.
    EXPECT_NE(background.pixel(5, 5) & 0xffffff, 0u);
    EXPECT_NE(background.pixel(635, 475) & 0xffffff, 0u);
    for (const MapShape& s : scene.shapes()) {
        const QPoint at = view.toScreen(s.position).toPoint();
        EXPECT_NE(map.pixel(at), background.pixel(at)) << at.x() << "," << at.y();
    }
    map.save(QStringLiteral(HX_BINARY_DIR "/tests/map-demo.png"));
}

} // namespace
} // namespace hx
