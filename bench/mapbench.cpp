// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include "common/xmlservices.h"
#include "map/mappainter.h"
#include "map/mapscene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

namespace hx::bench {

namespace {

double frameSeconds(const std::function<void(int frame)>& frame, int frames = 31)
{
    frame(0); // warm
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        frame(i);
        times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[std::size_t(frames / 2)];
}

// What no repaint can beat: the background cleared and one pixel written per object.
double dotFloor(QImage& image, const MapView& view, const MapScene& scene)
{
    return frameSeconds([&](int) {
        image.fill(Qt::black);
        for (const MapShape& s : scene.shapes()) {
            const QPoint p = view.toScreen(s.position).toPoint();
            if (image.rect().contains(p))
                reinterpret_cast<QRgb*>(image.scanLine(p.y()))[p.x()] = 0xffffffffu;
        }
    });
}

void run()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xml"));
    writeFileAtomically(path, generatedPlacementFile(kObjects));

    // The user's open: File > Open up to the list's first rows painted, once
    // in an editor without the map and once with the map window over it.
    QTemporaryDir plainFolder, mapFolder;
    BenchEditor plain(plainFolder.path(), 0);
    const double withoutFirst = medianSeconds([&] { plain.open(path); });
    BenchEditor editor(mapFolder.path(), 0);
    MapScene scene(editor.session.editor);
    const double with = medianSeconds([&] { editor.open(path); }, kRuns, [&] { scene.finish(); });
    // Measured again after, so a heap warmed by the other editor does not flatter either figure.
    const double without = std::min(withoutFirst, medianSeconds([&] { plain.open(path); }));
    step(QStringLiteral("open with the map shown"), with, {QStringLiteral("open without it"), without}, 1.10);
    // The shapes come in between events; the user sees them this long after the open began.
    const double complete = medianSeconds([&] {
        editor.open(path);
        while (!scene.complete())
            QCoreApplication::processEvents();
    });
    step(QStringLiteral("map complete after open"), complete, {QStringLiteral("open without it"), without});

    MapView view;
    view.projection = scene.projection();
    view.size = QSize(1280, 800);
    view.fit(scene.extent());
    QImage image(view.size, QImage::Format_ARGB32_Premultiplied);
    const double floor = dotFloor(image, view, scene);
    const MapSelection selection{0, {0, 1, 2}};
    const MapView whole = view;
    // Frames of a pan (40 pixels back and forth) or a zoom (by 1.1 in and out)
    // from a view, each cleared and painted as the canvas paints.
    enum class Motion { Pan, Zoom };
    auto repaint = [&](const MapView& from, Motion motion, const MapLabels& labels) {
        view = from;
        return frameSeconds([&](int i) {
            if (motion == Motion::Pan)
                view.panByPixels(QPointF(i % 2 ? 40 : -40, 0));
            else
                view.zoomAt(QPointF(640, 400), i % 2 ? 1.1 : 1 / 1.1);
            image.fill(Qt::black);
            paintObjects(image, view, scene, selection, labels);
        });
    };
    const MapLabels names = [](int i) { return QStringLiteral("Object %1").arg(i + 1); };
    // A pan or zoom is a frame: at most 16 ms, whatever is in view.
    const Floor dots{QStringLiteral("one dot per object"), floor};
    const double frame = 0.016;
    stepWithin(QStringLiteral("map repaint, whole file in view, pan"), repaint(whole, Motion::Pan, {}), dots,
               frame);
    stepWithin(QStringLiteral("map repaint, whole file in view, zoom"), repaint(whole, Motion::Zoom, {}),
               dots, frame);
    MapView close = whole;
    close.zoomAt(QPointF(640, 400), 40);
    note(QStringLiteral("  (%1 objects in the close view)").arg(scene.visible(close).size()));
    stepWithin(QStringLiteral("map repaint, zoomed in 40 times, pan"), repaint(close, Motion::Pan, names),
               dots, frame);
    stepWithin(QStringLiteral("map repaint, zoomed in 40 times, zoom"), repaint(close, Motion::Zoom, names),
               dots, frame);
    // Close enough for names: a few hundred objects at a fraction of a metre per pixel.
    MapView labelled = close;
    labelled.zoomAt(QPointF(640, 400), 6);
    note(QStringLiteral("  (%1 objects in the labelled view)").arg(scene.visible(labelled).size()));
    stepWithin(QStringLiteral("map repaint with names, pan"), repaint(labelled, Motion::Pan, names), dots,
               frame);
    report("map hit test at the cursor", bestSeconds([&] { scene.hitTest(whole, QPointF(640, 400)); }),
           "one dot per object", floor);
}

const Section section("map", run);

} // namespace

} // namespace hx::bench
