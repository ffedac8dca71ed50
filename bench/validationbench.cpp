// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "catalogue/catalogue.h"
#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "document/savedformlines.h"
#include "validation/documentcheck.h"

#include <QDir>
#include <QTemporaryDir>

namespace hx::bench {

namespace {
// generic.xml holding every library object the generated file places.
QByteArray genericLibrary()
{
    QByteArray x = "<Library>";
    const auto entry = [&x](const QByteArray& guid) {
        x += "<LibraryObject><Name>o</Name><GUID>" + guid + "</GUID></LibraryObject>";
    };
    for (int i = 0; i < 100; ++i)
        entry("ce97888c4988454d39db07a908b86d" + QByteArray::number(i).rightJustified(2, '0'));
    entry("0627877e4436864371b2918f821bb1f9");
    return x + "</Library>";
}

void run()
{
    QTemporaryDir dir;
    const QString previousApp = AppFolder::path();
    AppFolder::set(dir.path());
    writeFileAtomically(dir.filePath(QStringLiteral("generic.xml")), genericLibrary());
    QDir(dir.path()).mkpath(QStringLiteral("sim/effects"));
    writeFileAtomically(dir.filePath(QStringLiteral("sim/effects/fx_beacon.fx")), QByteArray());

    PlacementDocument doc;
    doc.loadBuffer(generatedPlacementFile(kObjects));
    ConfigDocument config;
    config.createDefaults(dir.filePath(QStringLiteral("sim")));
    Catalogue catalogue(config, doc);
    catalogue.rescanObjTree();
    doc.objects(); // the index every step shares is built once, as in the editor

    const Floor parse{QStringLiteral("parse"), floors().parse};
    step(QStringLiteral("lines of the saved form (every object)"),
         bestSeconds([&] { (void)savedFormLines(doc.xml()); }), parse);
    std::size_t found = 0;
    // A full check may cost what reading the file again would, no more.
    step(QStringLiteral("problem check with catalogue (every object)"), bestSeconds([&] {
             found = checkDocument(doc, {&catalogue, dir.path()}).size();
         }),
         parse, 1.0);
    step(QStringLiteral("problem check before compiling (errors)"), bestSeconds([&] {
             (void)checkDocument(doc, {nullptr, dir.path()});
         }),
         parse, 1.0);
    note(QStringLiteral("problems found in the generated file: %1").arg(found));
    AppFolder::set(previousApp);
}

const Section section("problem check", run);
} // namespace

} // namespace hx::bench
