// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "common/xmlservices.h"
#include "document/placementdocument.h"

#include <QTemporaryDir>

namespace hx::bench {

namespace {
void run()
{
    const QByteArray file = generatedPlacementFile(kObjects);
    note(QStringLiteral("generated file: %1 objects, %2 MB").arg(kObjects).arg(file.size() / 1e6, 0, 'f', 1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.xml"));
    writeFileAtomically(path, file);

    PlacementDocument doc;
    report("open (read, parse, keep comments)", bestSeconds([&] { doc.loadFile(path); }), "parse",
           floors().parse);
    report("object index (every SceneryObject)", bestSeconds([&] {
               doc.structureChanged();
               doc.objects();
           }),
           "parse", floors().parse);
    report("save (serialise, line breaks, atomic write)", bestSeconds([&] { doc.saveTo(path); }), "serialise",
           floors().serialise);
    report("snapshot in memory (serialise)", bestSeconds([&] { doc.serialized(); }), "serialise",
           floors().serialise);
}

const Section section("document", run);
} // namespace

} // namespace hx::bench
