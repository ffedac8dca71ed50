// SPDX-License-Identifier: GPL-3.0-or-later
// The map among the other windows: the demo over its generated raster, and a
// drag with the mouse that moves the object on screen and in the file.
#include "app/widgets/dockinglayer.h"
#include "editorfixture.h"
#include "map/mapinteraction.h"
#include "map/maplayers.h"
#include "map/mapscene.h"
#include "map/widgets/mapcanvas.h"
#include "map/widgets/mapwindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTest>

namespace hx {
namespace {

struct MapWindowTest : test::EditorTest
{
    void openDemo()
    {
        startEditor();
        const QString demo = QStringLiteral(HX_BINARY_DIR "/app/demo/");
        for (const char* name : {"demo-scenery.xml", "demo-ground.tif"})
            ASSERT_TRUE(QFile::copy(demo + QLatin1String(name), app.file(QLatin1String(name))));
        scenery = app.file(QStringLiteral("demo-scenery.xml"));
        storeMapLayerEntries(session.config, scenery,
                             {MapLayerEntry{app.file(QStringLiteral("demo-ground.tif"))}});
        ASSERT_TRUE(session.store.loadXML(scenery));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        map = window->mapWindow();
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->isVisible());
    }
    // The layers alone in the canvas's current view.
    QImage background() const
    {
        QImage image(map->interaction().view().size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 44, 52));
        QPainter p(&image);
        map->layers().paint(p, map->interaction().view());
        return image;
    }
    QPoint screenOf(int object) const
    {
        return map->interaction()
            .view()
            .toScreen(map->scene().shapes()[std::size_t(object)].position)
            .toPoint();
    }

    QString scenery;
    MapWindow* map = nullptr;
};

TEST_F(MapWindowTest, TheDemoShowsOverItsRasterAndADragMovesAnObject)
{
    openDemo();
    ASSERT_EQ(map->layers().rowCount(), 1);
    ASSERT_TRUE(map->layers().layer(0)) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Map"));
    EXPECT_TRUE(window->docking().findDockWindow(QStringLiteral("frmMap")));

    const QImage ground = background();
    const QImage shown = map->canvas().render();
    const QPoint middle = shown.rect().center();
    EXPECT_NE(ground.pixel(middle) & 0xffffff, qRgb(40, 44, 52) & 0xffffff)
        << "the raster lies under the objects";
    ASSERT_EQ(map->scene().shapes().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const QPoint at = screenOf(i);
        ASSERT_TRUE(shown.rect().contains(at)) << i;
        EXPECT_NE(shown.pixel(at), ground.pixel(at)) << "object " << i;
    }

    // The effect stands apart from the others: drag it down and to the right.
    const int moved = 1;
    const QPoint from = screenOf(moved), to = from + QPoint(40, 25);
    const int steps = session.undo.count();
    MapCanvas* canvas = &map->canvas();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int k = 1; k <= 4; ++k) {
        const QPointF p = QPointF(from) + QPointF(to - from) * (k / 4.0);
        QMouseEvent move(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(session.undo.count(), steps + 1);
    EXPECT_EQ(session.selection.current(), moved);
    const QImage after = canvas->render();
    EXPECT_EQ(screenOf(moved), to);
    EXPECT_EQ(shown.pixel(to), ground.pixel(to)) << "bare ground before the drop";
    EXPECT_NE(after.pixel(to), ground.pixel(to)) << "the object is drawn where it was dropped";
    EXPECT_NE(after.pixel(from), shown.pixel(from)) << "and no longer where it stood";
    EXPECT_EQ(session.listModel.cellText(moved, PlacementListModel::Latitude),
              QString::fromUtf8(session.document.object(moved).attribute("lat").value()));
}

TEST_F(MapWindowTest, SpaceHeldOverTheMapPansWhereverTheFocusIsAndAFieldKeepsItsSpaces)
{
    openDemo();
    MapCanvas* canvas = &map->canvas();
    auto* list = window->findChild<QTableView*>(QStringLiteral("XMLList"));
    ASSERT_TRUE(list);
    list->setFocus();
    QTest::mouseMove(canvas, canvas->rect().center());
    const int steps = session.undo.count();
    const int current = session.selection.current();
    const QPoint from = screenOf(1), to = from + QPoint(40, 25);
    const QPointF centre = map->interaction().view().centre;
    // Over the map the Space is the map's, even with the focus in the list.
    QTest::keyPress(list, Qt::Key_Space);
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QTest::keyRelease(list, Qt::Key_Space);
    EXPECT_EQ(session.undo.count(), steps) << "nothing moved";
    EXPECT_EQ(session.selection.current(), current);
    const QPointF panned = map->interaction().view().centre - centre;
    const double mpp = map->interaction().view().metresPerPixel;
    EXPECT_NEAR(panned.x(), -40 * mpp, 1e-6) << "the ground followed the pointer";
    EXPECT_NEAR(panned.y(), 25 * mpp, 1e-6);
    EXPECT_EQ(screenOf(1), to);
    EXPECT_NE(canvas->cursor().shape(), Qt::OpenHandCursor);

    // A field being typed into keeps its spaces while the pointer rests on the map.
    QLineEdit field(window.get());
    field.show();
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A);
    QTest::keyClick(&field, Qt::Key_Space);
    EXPECT_EQ(field.text(), QStringLiteral("a "));
}

TEST_F(MapWindowTest, AnArrowKeyHeldDownIsOneUndoStep)
{
    openDemo();
    MapCanvas* canvas = &map->canvas();
    session.selection.setCurrent(1);
    const QPoint from = screenOf(1);
    const int steps = session.undo.count();
    auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(canvas, &e);
    };
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(session.undo.count(), steps);
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(session.undo.count(), steps + 1);
    EXPECT_EQ(screenOf(1), from + QPoint(4, 0));
}

TEST_F(MapWindowTest, ABadLayerFileGivesOneMessageNamingIt)
{
    openDemo();
    const QString bad = app.file(QStringLiteral("photo.tif"));
    test::writeFile(bad, "not a picture at all");
    prompts.file(bad);
    prompts.messages.clear();
    map->mAddLayer_Click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(bad));
    EXPECT_TRUE(
        prompts.messages[0].text.contains(QStringLiteral("not recognized as a supported file format")));
    EXPECT_EQ(map->layers().rowCount(), 1);
}

} // namespace
} // namespace hx
