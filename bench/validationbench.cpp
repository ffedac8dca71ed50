// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "catalogue/catalogue.h"
#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "config/configdocument.h"
#include "document/objectkind.h"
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

    // One object in a hundred out of range and one in a hundred placing a
    // GUID no library holds: the problems' lines are told then, and the
    // catalogue is read through once for the unknown GUIDs.
    PlacementDocument faulty;
    faulty.loadBuffer(generatedPlacementFile(kObjects));
    const std::vector<pugi::xml_node>& objects = faulty.objects();
    for (std::size_t i = 0; i + 4 < objects.size(); i += 100) {
        objects[i].attribute("lat").set_value("95");
        kindElement(objects[i + 4]).attribute("name").set_value("0123456789abcdef0123456789abcdef");
    }
    step(QStringLiteral("problem check, 2 objects in 100 with a problem"), bestSeconds([&] {
             found = checkDocument(faulty, {&catalogue, dir.path()}).size();
         }),
         parse, 1.0);
    note(QStringLiteral("problems found in the faulty file: %1").arg(found));
    AppFolder::set(previousApp);
}

const Section section("problem check", run);
} // namespace

} // namespace hx::bench
