// SPDX-License-Identifier: GPL-3.0-or-later
// Times the editor's own steps beside raw pugixml figures on the same bytes,
// measured warm in the same run. One line per step, then a summary; --json
// gives the same as one JSON document.
#include "bench.h"
#include "bencheditor.h"

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <sstream>

namespace hx::bench {

namespace {
// One printed figure: a measured time or size beside the floor it is compared with. With bytes
// set, seconds and floor.seconds both hold byte counts, so ratio() needs no second form.
struct Line
{
    QString name;
    double seconds;
    Floor floor;
    double goal;
    bool bytes = false;
    double limit = 0; // seconds, for a goal in time rather than in ratio

    // A floor of zero or less gives 0 rather than a division by zero.
    double ratio() const { return floor.seconds > 0 ? seconds / floor.seconds : 0; }
    bool hasGoal() const { return goal > 0 || limit > 0; }
    // A limit in seconds takes precedence and the ratio is then only shown. Without a limit the
    // ratio must not exceed the goal, and a line with neither counts as met. With a limit of
    // 0.016, 0.012 s passes whatever its floor.
    bool met() const { return limit > 0 ? seconds <= limit : goal <= 0 || ratio() <= goal; }
};

struct Run
{
    bool json = false;
    // Kept in ascending order, since growthStep takes the last entry as the largest file.
    std::vector<int> sizes{5000, kObjects, 200000};
    std::vector<Line> lines;
};

Run& run()
{
    static Run r;
    return r;
}

// A static inside a function is built on its first use. Section objects at namespace scope in
// other source files register here before main starts, in an order the language leaves open
// between files, so a plain global vector might not exist yet.
std::vector<std::pair<const char*, std::function<void()>>>& sections()
{
    static std::vector<std::pair<const char*, std::function<void()>>> all;
    return all;
}

// A limit of 0.016 gives "<=16ms", a goal of 1.1 gives "<=1.10x", and a line with neither gives a
// dash.
QString goalText(const Line& l)
{
    if (l.limit > 0)
        return QStringLiteral("<=%1ms").arg(l.limit * 1000.0, 0, 'f', 0);
    return l.goal > 0 ? QStringLiteral("<=%1x").arg(l.goal, 0, 'f', 2) : QStringLiteral("-");
}

// Writes the line as soon as it is measured, so a long run shows its progress. In JSON mode it
// stays silent, because summary() writes everything as one document.
void print(const Line& l)
{
    if (run().json)
        return;
    // Times below 10 ms get three decimals and longer ones get one: 0.0042 s prints as 4.200 ms,
    // 0.25 s as 250.0 ms. Sizes are in decimal megabytes.
    QTextStream(stdout) << l.name.leftJustified(52) << ' '
                        << (l.bytes ? QString::number(l.seconds / 1e6, 'f', 1) + QStringLiteral(" MB")
                                    : QString::number(l.seconds * 1000.0, 'f', l.seconds < 0.01 ? 3 : 1) +
                                          QStringLiteral(" ms"))
                               .rightJustified(11)
                        << ' ' << (QStringLiteral("x") + QString::number(l.ratio(), 'f', 2)).rightJustified(7)
                        << ' ' << l.floor.name.leftJustified(22) << ' ' << goalText(l).rightJustified(8)
                        << "  "
                        << (!l.hasGoal() ? QStringLiteral("info")
                            : l.met()    ? QStringLiteral("ok")
                                         : QStringLiteral("MISS"))
                        << Qt::endl;
}

void summary()
{
    int goals = 0;
    QStringList missed;
    for (const Line& l : run().lines) {
        // Lines without a goal are informative only and count neither as met nor as missed.
        if (!l.hasGoal())
            continue;
        ++goals;
        if (!l.met())
            missed << l.name;
    }
    if (run().json) {
        QJsonArray steps;
        // The keys depend on the line: bytes and floor_bytes for a size, ms and floor_ms for a
        // time. An absent goal or limit becomes null, and a line with neither still has ok set to
        // true, as met() defines it.
        for (const Line& l : run().lines)
            steps.append(QJsonObject{
                {QStringLiteral("step"), l.name},
                {l.bytes ? QStringLiteral("bytes") : QStringLiteral("ms"),
                 l.bytes ? l.seconds : l.seconds * 1000.0},
                {QStringLiteral("floor"), l.floor.name},
                {l.bytes ? QStringLiteral("floor_bytes") : QStringLiteral("floor_ms"),
                 l.bytes ? l.floor.seconds : l.floor.seconds * 1000.0},
                {QStringLiteral("ratio"), l.ratio()},
                {QStringLiteral("goal"), l.goal > 0 ? QJsonValue(l.goal) : QJsonValue()},
                {QStringLiteral("goal_ms"), l.limit > 0 ? QJsonValue(l.limit * 1000.0) : QJsonValue()},
                {QStringLiteral("ok"), l.met()}});
        const QJsonObject all{{QStringLiteral("steps"), steps},
                              {QStringLiteral("goals"), goals},
                              {QStringLiteral("met"), goals - int(missed.size())},
                              {QStringLiteral("missed"), QJsonArray::fromStringList(missed)}};
        QTextStream(stdout) << QJsonDocument(all).toJson();
        return;
    }
    QTextStream out(stdout);
    out << "== summary" << Qt::endl << goals - missed.size() << " of " << goals << " goals met" << Qt::endl;
    for (const QString& m : missed)
        out << "MISS " << m << Qt::endl;
}

// Reads one memory field of this process in bytes. The kernel writes such a line as a label,
// padding, a number and "kB", so a value of 2048 kB returns 2097152. Returns -1 when the file
// cannot be opened or has no such label; name must include the colon.
qint64 statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A file of /proc has no size: read to its end rather than up to it.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// A child run of this program for one figure that needs a process of its
// own: the peak resident memory of opening `file` over the empty editor.
// The peak so far is start-up's; from here on only what follows counts.
void resetPeak()
{
    // On Linux, writing 5 here sets the process's peak resident size, the VmHWM line of its status
    // file, back to its current size.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
}

// Prints a single number on standard output and reports failure by exit code, which is what
// openPeakInChild() reads. Any other output here would spoil the number.
int memoryProbe(const QString& file)
{
    QTemporaryDir dir;
    BenchEditor editor(dir.path(), 0);
    // Taken once the empty editor stands, so its own memory is subtracted from the result and only
    // the growth caused by the open remains.
    const qint64 before = residentBytes();
    resetPeak();
    if (!editor.open(file))
        return 1;
    QTextStream(stdout) << peakResidentBytes() - before << Qt::endl;
    return 0;
}

// The same figure for the XML library alone at its leanest: the file read into
// memory it owns and parsed there, with the flags the editor loads with. Its
// nodes and attributes have fixed sizes, so this is what no open can go below
// while the document is the library's tree.
int bareParseProbe(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const qint64 size = file.size();
    const qint64 before = residentBytes();
    resetPeak();
    // The buffer must come from pugixml's own allocator, because load_buffer_inplace_own takes
    // ownership and releases it with the matching deallocation function.
    void* bytes = pugi::get_memory_allocation_function()(size_t(size));
    if (!bytes || file.read(static_cast<char*>(bytes), size) != size)
        return 1;
    pugi::xml_document d;
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                           pugi::parse_pi | pugi::parse_doctype;
    // Parsing in place leaves the strings in the buffer that was read, so no second copy of the
    // text adds to the peak.
    if (!d.load_buffer_inplace_own(bytes, size_t(size), flags))
        return 1;
    QTextStream(stdout) << peakResidentBytes() - before << Qt::endl;
    return 0;
}
} // namespace

// Constructing a Section is what registers it. Only the name's pointer is stored, so the text must
// live as long as the program, as a string literal does.
Section::Section(const char* name, std::function<void()> run)
{
    sections().emplace_back(name, std::move(run));
}

// Runs work once to warm up and then at least kRuns times; a smaller runs is raised to kRuns. The
// optional before is called ahead of every pass, the warm-up included, and its time is not
// counted, so callers use it to restore the state that work changes.
double medianSeconds(const std::function<void()>& work, int runs, const std::function<void()>& before)
{
    std::vector<double> times;
    for (int i = 0; i <= std::max(runs, kRuns); ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        work();
        if (i > 0) // the first one warms up
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    // For 5 times this is index 2, the middle one; for an even count it is the upper of the two in
    // the middle.
    return times[times.size() / 2];
}

void step(const QString& name, double seconds, const Floor& floor, double goal)
{
    run().lines.push_back({name, seconds, floor, goal});
    print(run().lines.back());
}

// The goal stays 0, so met() judges the time alone; the ratio to the floor is still shown.
void stepWithin(const QString& name, double seconds, const Floor& floor, double limit)
{
    run().lines.push_back({name, seconds, floor, 0, false, limit});
    print(run().lines.back());
}

void stepBytes(const QString& name, qint64 bytes, const QString& floorName, qint64 floorBytes, double goal)
{
    run().lines.push_back({name, double(bytes), {floorName, double(floorBytes)}, goal, true});
    print(run().lines.back());
}

void report(const char* what, double seconds, const char* floorName, double floorSeconds)
{
    step(QString::fromLatin1(what), seconds, {QString::fromLatin1(floorName), floorSeconds});
}

// Free text is dropped in JSON mode, as it would break the single document on standard output.
void note(const QString& line)
{
    if (!run().json)
        QTextStream(stdout) << line << Qt::endl;
}

const std::vector<int>& sizes()
{
    return run().sizes;
}

QString sizeText(int objects)
{
    return objects % 1000 == 0 ? QStringLiteral("%1k").arg(objects / 1000) : QString::number(objects);
}

// Compares the largest size with the kObjects figure to show whether a step grows in line with the
// file. Does nothing when no larger size was asked for or either figure is absent from the map.
void growthStep(const QString& name, const std::map<int, double>& secondsBySize)
{
    const int large = sizes().back();
    if (large <= kObjects || !secondsBySize.count(kObjects) || !secondsBySize.count(large))
        return;
    // The goal scales with the larger size. Against 50,000 objects, 200,000 are 4 times as many
    // and may take 4.5 times as long; 100,000 are twice as many and may take 2.25 times.
    step(name + QStringLiteral(" [%1 / %2]").arg(sizeText(large), sizeText(kObjects)),
         secondsBySize.at(large),
         {QStringLiteral("its %1 figure").arg(sizeText(kObjects)), secondsBySize.at(kObjects)},
         4.5 * large / 200000.0);
}

qint64 peakResidentBytes()
{
    const qint64 hwm = statusField("VmHWM:");
    if (hwm >= 0)
        return hwm;
    // The fallback when the status file gives no peak. Linux reports ru_maxrss in kilobytes, hence
    // the factor.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

qint64 residentBytes()
{
    return statusField("VmRSS:");
}

// Starts this same program in a probe mode, so that memory used by earlier sections does not count
// towards the peak. Waits up to ten minutes and returns -1 if the child does not finish in time or
// exits with an error.
qint64 openPeakInChild(const QString& file, bool bare)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {bare ? QStringLiteral("--memory-probe-bare") : QStringLiteral("--memory-probe"), file});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLongLong();
}

Floors measureFloors(const QByteArray& file)
{
    // parse_default drops comments, and the generated file has one before each object, so they are
    // asked for explicitly.
    const unsigned flags = pugi::parse_default | pugi::parse_comments;
    Floors f;
    f.parse = medianSeconds([&] {
        pugi::xml_document d;
        d.load_buffer(file.constData(), size_t(file.size()), flags);
    });
    // Parsed once outside the timed work, so that the two serialising figures below do not include
    // parsing.
    pugi::xml_document d;
    d.load_buffer(file.constData(), size_t(file.size()), flags);
    f.serialise = medianSeconds([&] {
        std::ostringstream out;
        d.save(out, "", pugi::format_raw);
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("floor.xml"));
    // Covers serialising again as well as the write, so it stands for a whole save and is not to
    // be added to f.serialise.
    f.serialiseWrite = medianSeconds([&] {
        std::ostringstream out;
        d.save(out, "", pugi::format_raw);
        const std::string s = out.str();
        QFile target(path);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            target.write(s.data(), qint64(s.size())) != qint64(s.size()))
            qFatal("bench: cannot write the floor's file");
    });
    return f;
}

// Measured on the first call and then shared, so every section compares with the same figures.
const Floors& floors()
{
    static const Floors measured = measureFloors(generatedPlacementFile(kObjects));
    return measured;
}

// Builds the same bytes for the same arguments, so figures from separate runs describe the same
// input. Objects lie on a diagonal from 52.0, 4.0.
QByteArray generatedPlacementFile(int objects, Encoding encoding, Ground ground)
{
    // With Ground::Grows the spacing is fixed and the covered area grows with the count: 200,000
    // objects span 2 degrees. Otherwise the spacing shrinks to keep the span at that of kObjects:
    // 200,000 objects lie 0.0000025 degrees apart and span 0.5 degrees.
    const double step = ground == Ground::Grows ? 1e-5 : 1e-5 * (double(kObjects) / objects);
    const bool latin1 = encoding == Encoding::Latin1;
    QByteArray x = latin1 ? "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                          : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    x += "<FSData version=\"9.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\">\r\n";
    // The umlaut is one byte in Latin-1 and two in UTF-8, so the bytes have to agree with the
    // encoding declared above.
    const QByteArray building = latin1 ? QByteArray("Geb\xE4ude ") : QByteArray("Geb\xC3\xA4ude ");
    x.reserve(qsizetype(objects) * 330);
    for (int i = 0; i < objects; ++i) {
        const QByteArray lat = QByteArray::number(52.0 + i * step, 'f', 7);
        const QByteArray lon = QByteArray::number(4.0 + i * step, 'f', 7);
        x += "<!--" + (i % 10 == 0 ? building : QByteArray("Object ")) + QByteArray::number(i + 1) +
             "-->\r\n<SceneryObject lat=\"" + lat + "\" lon=\"" + lon +
             "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"" + QByteArray::number(i % 360) +
             "\" altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\">\r\n";
        // The kinds repeat every four objects, and other benchmarks depend on the order: the
        // property grid selects objects 2, 6, 10 and so on, expecting a GenericBuilding each time.
        switch (i % 4) {
        case 0:
            // Only multiples of 4 reach this case, so the last two digits take 25 values, 00 to
            // 96. The padding keeps the names equally long: object 104 ends in 04.
            x += "<LibraryObject name=\"ce97888c4988454d39db07a908b86d" +
                 QByteArray::number(i % 100).rightJustified(2, '0') + "\" scale=\"1.0\"/>\r\n";
            break;
        case 1:
            x += "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>\r\n";
            break;
        case 2:
            x += "<GenericBuilding scale=\"1.0\" bottomTexture=\"18\" windowTexture=\"32\" topTexture=\"18\" "
                 "roofTexture=\"25\">\r\n<RectangularBuilding roofType=\"FLAT\" sizeX=\"40\" sizeZ=\"40\" "
                 "sizeBottomY=\"10\" textureIndexBottomX=\"256\" textureIndexBottomZ=\"256\" "
                 "sizeWindowY=\"80\" textureIndexWindowX=\"512\" textureIndexWindowY=\"1024\" "
                 "textureIndexWindowZ=\"512\" sizeTopY=\"10\" textureIndexTopX=\"256\" "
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
    // The map's names are text, which needs a platform; none is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is constructed, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    using namespace hx::bench;
    const QStringList args = app.arguments();
    // The probe modes are handled before the options, which would reject them as unknown, and
    // before any section has used memory.
    if (args.size() == 3 && args[1] == QLatin1String("--memory-probe"))
        return memoryProbe(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--memory-probe-bare"))
        return bareParseProbe(args[2]);
    QStringList only; // sections to run; all when empty
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            run().json = true;
        } else if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            run().sizes.clear();
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                run().sizes.push_back(n.toInt());
            // growthStep measures against the kObjects figure, so that size is added if the list
            // leaves it out. With 50,000 as kObjects, "--sizes 200000,5000" becomes 5000, 50000,
            // 200000.
            if (std::find(run().sizes.begin(), run().sizes.end(), kObjects) == run().sizes.end())
                run().sizes.push_back(kObjects);
            std::sort(run().sizes.begin(), run().sizes.end());
        } else if (args[i] == QLatin1String("--section") && i + 1 < args.size()) {
            only << args[++i];
        } else {
            // Also reached when --sizes or --section is the last argument and has no value.
            QTextStream(stderr) << "usage: halvoret-bench [--json] [--sizes N,N,...] [--section NAME]..."
                                << Qt::endl;
            return 2;
        }
    }
    // Names given with --section must match in full; one that matches no section runs nothing.
    for (const auto& [name, section] : sections()) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(name)))
            continue;
        note(QStringLiteral("== %1").arg(QString::fromLatin1(name)));
        section();
    }
    summary();
    // A missed goal shows in the summary only; the exit code stays 0.
    return 0;
}
