// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace hx::bench {

namespace {
constexpr int kLibraryEntries = 20000;

// A figure per step and size, for the lines on how each step grows.
using Figures = std::map<QString, std::map<int, double>>;

void runFile(int objects, Encoding encoding, Figures& figures)
{
    const bool goals = objects == kObjects;
    const QString tag =
        QStringLiteral(" [%1 %2]")
            .arg(sizeText(objects),
                 encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("ISO-8859-1"));
    const QByteArray file = generatedPlacementFile(objects, encoding);
    note(QStringLiteral("-- %1 objects, %2 MB%3").arg(objects).arg(file.size() / 1e6, 0, 'f', 1).arg(tag));
    const Floors f = measureFloors(file);
    const Floor parse{QStringLiteral("parse"), f.parse};
    const Floor serialise{QStringLiteral("serialise"), f.serialise};
    const Floor serialiseWrite{QStringLiteral("serialise+write"), f.serialiseWrite};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scenery.xml"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        qFatal("bench: cannot write %s", qPrintable(path));
    out.close();
    BenchEditor editor(dir.path(), kLibraryEntries);
    auto record = [&](const QString& name, double seconds, const Floor& floor, double goal) {
        step(name + tag, seconds, floor, goals ? goal : 0);
        if (encoding == Encoding::Utf8)
            figures[name][objects] = seconds;
    };

    record(QStringLiteral("open, first rows of the list painted"), medianSeconds([&] {
               if (!editor.open(path))
                   qFatal("bench: the file did not open");
           }),
           parse, 3);
    record(QStringLiteral("save with formatting"), medianSeconds([&] { editor.session.store.saveXML(); }),
           serialiseWrite, 1.5);
    editor.select(objects / 2);
    editor.idle();
    int edits = 0;
    const auto editOnce = [&] {
        editor.editProperty(QString::number(52.5 + 1e-6 * ++edits, 'f', 7));
        editor.returnToLoop();
    };
    // The whole of an edit's snapshot work: the edit, and the snapshot of its
    // result (the next edit's) written in the background until complete.
    record(QStringLiteral("property edit with its undo snapshot"), medianSeconds([&] {
               editOnce();
               editor.idle();
           }),
           serialise, 1);
    if (goals && encoding == Encoding::Utf8) {
        // At a user's pace the snapshot of the last change is written before the next edit.
        step(QStringLiteral("property edit back to the event loop, last snapshot written before it") + tag,
             medianSeconds(editOnce, kRuns, [&] { editor.idle(); }),
             {QStringLiteral("one frame (16 ms)"), 0.016}, 1);
        // Edits in quick succession: each waits for the snapshot the one before it started.
        step(QStringLiteral("property edit right after another, waiting for its snapshot") + tag,
             medianSeconds(editOnce, kRuns, editOnce), serialise);
        // A move has no snapshot of its own but changes the file under the
        // one being written for the edit before it: that one is stopped.
        const int moved = objects / 2 + 2;
        step(QStringLiteral("move right after an edit, stopping its snapshot") + tag,
             medianSeconds(
                 [&] {
                     if (!editor.session.editor.moveDown(moved))
                         qFatal("bench: the object did not move");
                     editor.returnToLoop();
                 },
                 kRuns,
                 [&] {
                     editor.session.editor.setPropertyOf({moved + 3}, QStringLiteral("lat"),
                                                         QString::number(51.5 + 1e-6 * ++edits, 'f', 7));
                     editor.returnToLoop();
                 }),
             {QStringLiteral("one frame (16 ms)"), 0.016});
    }
    const auto editFirst = [&] {
        editor.select(objects / 2);
        editor.editProperty(QStringLiteral("52.25"));
    };
    record(QStringLiteral("undo, list refilled and painted"),
           medianSeconds(
               [&] {
                   if (!editor.undo())
                       qFatal("bench: nothing to undo");
               },
               kRuns, editFirst),
           parse, 2);
    const qint64 peak = openPeakInChild(path);
    stepBytes(QStringLiteral("memory: peak of an open over the empty editor") + tag, peak,
              QStringLiteral("file"), file.size(), objects >= kObjects ? 3 : 0);
    if (encoding == Encoding::Utf8)
        figures[QStringLiteral("memory")][objects] = double(peak) / double(file.size());
    stepBytes(QStringLiteral("memory: the XML library's parse alone, in place") + tag,
              openPeakInChild(path, true), QStringLiteral("file"), file.size(), 0);
}

void growth(const Figures& figures)
{
    const int large = sizes().back();
    if (large <= kObjects)
        return;
    note(QStringLiteral("-- growth from %1 to %2 objects (x%3 the objects)")
             .arg(sizeText(kObjects), sizeText(large))
             .arg(double(large) / kObjects, 0, 'f', 1));
    for (const auto& [name, bySize] : figures) {
        if (!bySize.count(kObjects) || !bySize.count(large))
            continue;
        if (name == QLatin1String("memory")) {
            note(QStringLiteral("memory per byte of file: %1 at %2, %3 at %4")
                     .arg(bySize.at(kObjects), 0, 'f', 2)
                     .arg(sizeText(kObjects))
                     .arg(bySize.at(large), 0, 'f', 2)
                     .arg(sizeText(large)));
            continue;
        }
        growthStep(name, bySize);
    }
}

void run()
{
    Figures figures;
    for (int objects : sizes())
        runFile(objects, Encoding::Utf8, figures);
    runFile(kObjects, Encoding::Latin1, figures);
    growth(figures);
}

const Section section("the user's file: open, save, edit, undo, memory", run);
} // namespace

} // namespace hx::bench
