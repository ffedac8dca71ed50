// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"
#include "bencheditor.h"

#include "preview/buildingtextures.h"

#include <pugixml.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace hx::bench {

namespace {
constexpr int kEntries = 20000;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("bench: cannot read %s", qPrintable(path));
    return file.readAll();
}

double parseSeconds(const QByteArray& bytes)
{
    return medianSeconds([&] {
        pugi::xml_document d;
        d.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_comments);
    });
}

// Another modification time, still well in the past: the catalogue sees a
// changed file, as after the user edited it.
void touch(const QString& path, int& generation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-1800 + ++generation),
                          QFileDevice::FileModificationTime))
        qFatal("bench: cannot touch %s", qPrintable(path));
}

void catalogue()
{
    QTemporaryDir dir;
    BenchEditor editor(dir.path(), kEntries);
    const QByteArray library = readAll(editor.libraryPath());
    const QByteArray generic = readAll(editor.genericPath());
    const Floor libraryParse{QStringLiteral("parse of the library"), parseSeconds(library)};
    const Floor genericParse{QStringLiteral("parse of generic.xml"), parseSeconds(generic)};
    Catalogue& catalogue = editor.session.catalogue;
    const QString file = dir.filePath(QStringLiteral("scenery.xml"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(generatedPlacementFile(2000, Encoding::Utf8)) < 0)
        qFatal("bench: cannot write %s", qPrintable(file));
    out.close();
    editor.open(file);
    step(QStringLiteral("catalogue on an Open that changes no library"),
         medianSeconds([&] { catalogue.rescanObjTree(); }), libraryParse, 2);
    int generation = 0;
    step(QStringLiteral("catalogue rebuild, the 20,000-entry library changed"),
         medianSeconds([&] { catalogue.rescanObjTree(); }, kRuns,
                       [&] { touch(editor.libraryPath(), generation); }),
         libraryParse, 2);
    step(QStringLiteral("catalogue rebuild, the 20,000-entry generic.xml changed"),
         medianSeconds([&] { catalogue.rescanObjTree(); }, kRuns,
                       [&] { touch(editor.genericPath(), generation); }),
         genericParse, 2);
    if (catalogue.model().size() < 2 * kEntries)
        qFatal("bench: the catalogue lost entries");
}

void textures()
{
    const QString sim = QStringLiteral(HX_DEMO_SIM);
    ConfigDocument config;
    config.createDefaults(sim);
    const QStringList files = QDir(sim + QStringLiteral("/texture")).entryList(QDir::Files);
    if (files.isEmpty()) {
        note(QStringLiteral("no demo textures in %1: build the demo first").arg(sim));
        return;
    }
    const double read = medianSeconds([&] {
        for (const QString& f : files)
            (void)readAll(sim + QStringLiteral("/texture/") + f);
    });
    BuildingTextures loaded;
    step(QStringLiteral("the %1 demo building textures, read and decoded").arg(files.size()),
         medianSeconds([&] { loaded = loadBuildingTextures(config); }),
         {QStringLiteral("reading their files"), read});
    if (!loaded.unreadable.isEmpty())
        note(QStringLiteral("%1 textures could not be read").arg(loaded.unreadable.size()));
}

const Section catalogueSection("catalogue with a 20,000-entry library and generic.xml", catalogue);
const Section textureSection("building textures", textures);
} // namespace

} // namespace hx::bench
