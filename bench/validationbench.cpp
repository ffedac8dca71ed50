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

#include <map>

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

using Figures = std::map<QString, std::map<int, double>>;

// The checks of one size beside the parse of that same file: at 50,000
// objects with their goals, at the other sizes to show that each grows as
// the file does.
void runSize(int objects, Figures& figures)
{
    const bool goals = objects == kObjects;
    const QString tag = goals ? QString() : QStringLiteral(" [%1]").arg(sizeText(objects));
    const QByteArray file = generatedPlacementFile(objects, Encoding::Latin1, Ground::Fixed);
    const Floor parse{QStringLiteral("parse"), goals ? floors().parse : measureFloors(file).parse};
    const auto record = [&](const QString& name, double seconds, double goal) {
        step(name + tag, seconds, parse, goals ? goal : 0);
        figures[name][objects] = seconds;
    };
    if (!goals)
        note(QStringLiteral("-- %1 objects").arg(objects));

    QTemporaryDir dir;
    const QString previousApp = AppFolder::path();
    AppFolder::set(dir.path());
    writeFileAtomically(dir.filePath(QStringLiteral("generic.xml")), genericLibrary());
    QDir(dir.path()).mkpath(QStringLiteral("sim/effects"));
    writeFileAtomically(dir.filePath(QStringLiteral("sim/effects/fx_beacon.fx")), QByteArray());

    PlacementDocument doc;
    doc.loadBuffer(file);
    ConfigDocument config;
    config.createDefaults(dir.filePath(QStringLiteral("sim")));
    Catalogue catalogue(config, doc);
    catalogue.rescanObjTree();
    doc.objects(); // the index every step shares is built once, as in the editor

    record(QStringLiteral("lines of the saved form (every object)"),
           bestSeconds([&] { (void)savedFormLines(doc.xml()); }), 0);
    std::size_t found = 0;
    // A full check may cost what reading the file again would, no more.
    record(QStringLiteral("problem check with catalogue (every object)"), bestSeconds([&] {
               found = checkDocument(doc, {&catalogue, dir.path()}).size();
           }),
           1.0);
    record(QStringLiteral("problem check before compiling (errors)"), bestSeconds([&] {
               (void)checkDocument(doc, {nullptr, dir.path()});
           }),
           1.0);
    note(QStringLiteral("problems found in the generated file%1: %2").arg(tag).arg(found));

    // One object in a hundred out of range and one in a hundred placing a
    // GUID no library holds: the problems' lines are told then, and the
    // catalogue is read through once for the unknown GUIDs.
    PlacementDocument faulty;
    faulty.loadBuffer(file);
    const std::vector<pugi::xml_node>& placed = faulty.objects();
    for (std::size_t i = 0; i + 4 < placed.size(); i += 100) {
        placed[i].attribute("lat").set_value("95");
        kindElement(placed[i + 4]).attribute("name").set_value("0123456789abcdef0123456789abcdef");
    }
    record(QStringLiteral("problem check, 2 objects in 100 with a problem"), bestSeconds([&] {
               found = checkDocument(faulty, {&catalogue, dir.path()}).size();
           }),
           1.0);
    note(QStringLiteral("problems found in the faulty file%1: %2").arg(tag).arg(found));
    AppFolder::set(previousApp);
}

void run()
{
    Figures figures;
    runSize(kObjects, figures);
    for (int objects : sizes()) {
        if (objects != kObjects)
            runSize(objects, figures);
    }
    if (sizes().back() > kObjects)
        note(QStringLiteral("-- growth from %1 to %2 objects")
                 .arg(sizeText(kObjects), sizeText(sizes().back())));
    for (const auto& [name, bySize] : figures) {
        if (name.startsWith(QLatin1String("problem check")))
            growthStep(name, bySize);
    }
}

const Section section("problem check", run);
} // namespace

} // namespace hx::bench
