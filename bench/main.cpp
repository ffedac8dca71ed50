// SPDX-License-Identifier: GPL-3.0-or-later
// Prints each figure beside its floor: a raw parse and serialise of the same
// generated 50,000-object file, measured in the same run.
#include "bench.h"

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <sstream>
#include <vector>

namespace hx::bench {

namespace {
std::vector<std::pair<const char*, std::function<void()>>>& sections()
{
    static std::vector<std::pair<const char*, std::function<void()>>> all;
    return all;
}
} // namespace

Section::Section(const char* name, std::function<void()> run)
{
    sections().emplace_back(name, std::move(run));
}

double bestSeconds(const std::function<void()>& work, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

void report(const char* what, double seconds, const char* floorName, double floorSeconds)
{
    QTextStream out(stdout);
    out << QString::fromLatin1(what).leftJustified(44)
        << QString::number(seconds * 1000.0, 'f', 1).rightJustified(9) << " ms   floor "
        << QString::fromLatin1(floorName) << ' ' << QString::number(floorSeconds * 1000.0, 'f', 1)
        << " ms   x" << QString::number(floorSeconds > 0 ? seconds / floorSeconds : 0.0, 'f', 2) << Qt::endl;
}

const Floors& floors()
{
    static const Floors measured = [] {
        const QByteArray file = generatedPlacementFile(kObjects);
        const unsigned flags = pugi::parse_default | pugi::parse_comments;
        Floors f;
        f.parse = bestSeconds([&] {
            pugi::xml_document d;
            d.load_buffer(file.constData(), size_t(file.size()), flags);
        });
        pugi::xml_document d;
        d.load_buffer(file.constData(), size_t(file.size()), flags);
        f.serialise = bestSeconds([&] {
            std::ostringstream out;
            d.save(out, "", pugi::format_raw);
        });
        return f;
    }();
    return measured;
}

void note(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

QByteArray generatedPlacementFile(int objects)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<FSData version=\"9.0\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\">\r\n";
    x.reserve(objects * 420);
    for (int i = 0; i < objects; ++i) {
        const QByteArray lat = QByteArray::number(52.0 + i * 1e-5, 'f', 7);
        const QByteArray lon = QByteArray::number(4.0 + i * 1e-5, 'f', 7);
        x += "<!--Object " + QByteArray::number(i + 1) + "-->\r\n<SceneryObject lat=\"" + lat + "\" lon=\"" +
             lon + "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"" + QByteArray::number(i % 360) +
             "\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">\r\n";
        switch (i % 4) {
        case 0:
            x += "<LibraryObject name=\"ce97888c4988454d39db07a908b86d" +
                 QByteArray::number(i % 100).rightJustified(2, '0') + "\" scale=\"1.0\"/>\r\n";
            break;
        case 1:
            x += "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>\r\n";
            break;
        case 2:
            x += "<GenericBuilding scale=\"1.0\" bottomTexture=\"18\" windowTexture=\"32\" topTexture=\"18\" "
                 "roofTexture=\"25\">\r\n<RectangularBuilding roofType=\"FLAT\" sizeX=\"40\" sizeZ=\"40\" "
                 "sizeBottomY=\"10\" "
                 "textureIndexBottomX=\"256\" textureIndexBottomZ=\"256\" sizeWindowY=\"80\" "
                 "textureIndexWindowX=\"512\" "
                 "textureIndexWindowY=\"1024\" textureIndexWindowZ=\"512\" sizeTopY=\"10\" "
                 "textureIndexTopX=\"256\" "
                 "textureIndexTopZ=\"256\" textureIndexRoofX=\"256\" "
                 "textureIndexRoofZ=\"256\"/>\r\n</GenericBuilding>\r\n";
            break;
        default:
            x += "<NoCrash/>\r\n<LibraryObject name=\"0627877e4436864371b2918f821bb1f9\" scale=\"1.0\"/>\r\n";
            break;
        }
        x += "</SceneryObject>\r\n";
    }
    x += "</FSData>\r\n";
    return x;
}

} // namespace hx::bench

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [name, run] : hx::bench::sections()) {
        hx::bench::note(QStringLiteral("== %1").arg(QString::fromLatin1(name)));
        run();
    }
    return 0;
}
