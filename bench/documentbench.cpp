// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "common/xmlservices.h"
#include "document/placementdocument.h"

#include <QTemporaryDir>

#include <sstream>

namespace hx::bench {

namespace {
constexpr int kObjects = 50000;

struct Floors
{
    double parse = 0;
    double serialise = 0;
};

// Raw pugixml on the same bytes: what no editor can beat.
Floors measureFloors(const QByteArray& file)
{
    Floors f;
    f.parse = bestSeconds([&] {
        pugi::xml_document d;
        d.load_buffer(file.constData(), size_t(file.size()), pugi::parse_default | pugi::parse_comments);
    });
    pugi::xml_document d;
    d.load_buffer(file.constData(), size_t(file.size()), pugi::parse_default | pugi::parse_comments);
    f.serialise = bestSeconds([&] {
        std::ostringstream out;
        d.save(out, "", pugi::format_raw);
    });
    return f;
}

void run()
{
    const QByteArray file = generatedPlacementFile(kObjects);
    note(QStringLiteral("generated file: %1 objects, %2 MB").arg(kObjects).arg(file.size() / 1e6, 0, 'f', 1));
    const Floors floors = measureFloors(file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xml"));
    writeFileAtomically(path, file);

    PlacementDocument doc;
    report("open (read, parse, keep comments)", bestSeconds([&] { doc.loadFile(path); }), "parse", floors.parse);
    report("object index (every SceneryObject)", bestSeconds([&] {
               doc.structureChanged();
               doc.objects();
           }),
           "parse", floors.parse);
    report("save (serialise, line breaks, atomic write)", bestSeconds([&] { doc.saveTo(path); }), "serialise",
           floors.serialise);
    report("snapshot in memory (serialise)", bestSeconds([&] { doc.serialized(); }), "serialise", floors.serialise);
}

const Section section("document", run);
} // namespace

} // namespace hx::bench
