// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include "app/session.h"
#include "cli/cliargs.h"
#include "cli/clioutput.h"
#include "cli/cliprompts.h"
#include "common/errors.h"
#include "common/installedappfolder.h"
#include "common/paths.h"
#include "compile/compilejob.h"
#include "compile/dosoutputs.h"
#include "config/configstore.h"
#include "document/objectkind.h"
#include "document/placementedits.h"
#include "document/placementlistmodel.h"
#include "document/sourcelines.h"
#include "geo/crstransform.h"
#include "geo/editorimport.h"
#include "geo/rdconverter.h"
#include "geo/rdtransform.h"
#include "geo/shapefileexchange.h"
#include "preview/offscreenpreview.h"
#include "validation/documentcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace hx {

namespace {

// A path as a script gives it, with either separator, made whole from the
// working folder.
QString fullPath(const QString& given)
{
    return QDir::toNativeSeparators(QFileInfo(diskPath(given)).absoluteFilePath());
}

struct CliRun;
using CommandWork = int (*)(CliRun&);

struct Command
{
    const char* name;
    const char* usage;
    const char* help;
    std::vector<CliOption> options;
    CommandWork run;
};

// One command's run: its arguments, its streams and the session it works on.
struct CliRun
{
    CliArgs args;
    QTextStream& out;
    QTextStream& err;
    QTextStream& in;
    Session session;
    SourceLines lines;

    bool readConfig();

    // The command's arguments are `count` paths, FILE first; FILE is opened.
    int start(qsizetype count, const char* usage)
    {
        if (args.positional.size() != count)
            return fail(CliUnusable, QCoreApplication::translate("hx::Cli", usage));
        return open(args.positional[0]) ? CliSuccess : CliUnusable;
    }

    // The --format asked for: `plain` (the default) or json; "" after saying
    // in `refusal` (a text of hx::Cli with %1 for the format) what it takes.
    QString format(QLatin1StringView plain, const char* refusal)
    {
        const QString asked = args.value("--format", QString(plain));
        if (asked == plain || asked == QLatin1String("json"))
            return asked;
        fail(CliUnusable, QCoreApplication::translate("hx::Cli", refusal).arg(asked));
        return {};
    }

    int fail(int code, const QString& message)
    {
        err << "halvoret-xml-cli: " << message << Qt::endl;
        return code;
    }

    // Loads FILE as the editor opens it, with the catalogue of the app folder
    // and the lines its objects stand on. False after the message.
    bool open(const QString& path)
    {
        if (!readConfig())
            return false;
        const QString full = fullPath(path);
        if (const QFileInfo info(full); !info.isFile()) {
            // A folder or a pipe is there all the same: "no such file" would send the user looking.
            fail(CliUnusable, info.exists()
                                  ? QCoreApplication::translate("hx::Cli", "%1: not a file").arg(path)
                                  : QCoreApplication::translate("hx::Cli", "%1: no such file").arg(path));
            return false;
        }
        if (!session.store.loadXML(full)) // the store has said why, with the line and column
            return false;
        if (!session.catalogue.rescanObjTree())
            return false;
        QFile file(full);
        if (file.open(QIODevice::ReadOnly))
            lines.build(file.readAll(), session.document.xml());
        return true;
    }
};

// config.xml of the app folder as it is; a command line never writes it.
bool CliRun::readConfig()
{
    const QString path = configFilePath();
    if (!QFileInfo::exists(path)) {
        session.config.createDefaults(simulatorFolderFromRegistry());
        return true;
    }
    if (const XmlLoadResult r = session.config.load(path); !r.ok) {
        fail(CliUnusable, QStringLiteral("%1:%2:%3: %4").arg(path).arg(r.line).arg(r.column).arg(r.error));
        return false;
    }
    return true;
}

// A number of the document as it is written, for a field scripts read as a number.
QString numberField(const pugi::xml_node& element, const char* name)
{
    return attributeText(element, name).trimmed();
}

int listObjects(CliRun& run)
{
    const QString format =
        run.format(QLatin1StringView("csv"), QT_TRANSLATE_NOOP("hx::Cli", "--format is csv or json, not %1"));
    if (format.isEmpty())
        return CliUnusable;
    if (const int status = run.start(1, QT_TRANSLATE_NOOP("hx::Cli", "list takes one FILE"));
        status != CliSuccess)
        return status;
    const PlacementListModel& names = run.session.listModel;
    const QStringList header = {QStringLiteral("index"),   QStringLiteral("kind"),    QStringLiteral("name"),
                                QStringLiteral("key"),     QStringLiteral("lat"),     QStringLiteral("lon"),
                                QStringLiteral("heading"), QStringLiteral("comment"), QStringLiteral("line")};
    const std::vector<bool> numeric = {true, false, false, false, true, true, true, false, true};
    std::vector<CliRecord> records;
    const std::vector<pugi::xml_node>& objects = run.session.document.objects();
    records.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const pugi::xml_node& o = objects[i];
        records.push_back({{QString::number(i + 1), toQString(kindElement(o).name()), names.displayName(o),
                            catalogueFocus(o).key, numberField(o, "lat"), numberField(o, "lon"),
                            numberField(o, "heading"), commentText(o), QString::number(run.lines.lineOf(o))},
                           numeric});
    }
    run.out << (format == QLatin1String("json") ? jsonTable(header, records) : csvTable(header, records));
    return CliSuccess;
}

// File > Save, or File > Save As into -o OUT; false after the message.
bool saveAsAsked(CliRun& run)
{
    const QString target = run.args.value("-o");
    return runReported([&run, &target] {
        if (target.isEmpty())
            run.session.store.saveXML();
        else
            run.session.store.saveXMLAs(fullPath(target));
    });
}

int formatFile(CliRun& run)
{
    if (const int status = run.start(1, QT_TRANSLATE_NOOP("hx::Cli", "format takes one FILE"));
        status != CliSuccess)
        return status;
    return saveAsAsked(run) ? CliSuccess : CliProblems;
}

// Where the file on disk shows a problem: the attribute at fault, else its
// element's start tag, else the line the check counted.
int problemLine(const CliRun& run, const Problem& p)
{
    int line = 0;
    if (p.element)
        line = p.attribute.isEmpty() ? run.lines.lineOf(p.element)
                                     : run.lines.attributeLine(p.element, p.attribute.toUtf8().constData());
    return line > 0 ? line : p.line;
}

QString severityWord(const Problem& p)
{
    return p.severity() == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// FILE:LINE: error|warning CODE: message [object N NAME]
QString problemText(const QString& file, int line, const Problem& p)
{
    QString text =
        QStringLiteral("%1:%2: %3 %4: %5").arg(file).arg(line).arg(severityWord(p), p.code(), p.message);
    if (p.row() > 0)
        text += QStringLiteral(" [object %1 %2]").arg(p.row()).arg(p.objectName);
    return text;
}

int checkFile(CliRun& run)
{
    const QString format = run.format(QLatin1StringView("text"),
                                      QT_TRANSLATE_NOOP("hx::Cli", "--format is text or json, not %1"));
    if (format.isEmpty())
        return CliUnusable;
    if (const int status = run.start(1, QT_TRANSLATE_NOOP("hx::Cli", "check takes one FILE"));
        status != CliSuccess)
        return status;
    const QString file = run.args.positional[0];
    const std::vector<Problem> problems = checkDocument(
        run.session.document, {&run.session.catalogue, QFileInfo(fullPath(file)).absolutePath()});
    bool errors = false;
    std::vector<CliRecord> records;
    for (const Problem& p : problems) {
        const bool error = p.severity() == Severity::Error;
        errors = errors || error;
        const int line = problemLine(run, p);
        if (format == QLatin1String("json")) {
            records.push_back({{file, QString::number(line), severityWord(p), p.code(), p.message,
                                p.row() > 0 ? QString::number(p.row()) : QString(), p.objectName},
                               {false, true, false, false, false, true, false}});
            continue;
        }
        run.out << problemText(file, line, p) << '\n';
    }
    if (format == QLatin1String("json"))
        run.out << jsonTable({QStringLiteral("file"), QStringLiteral("line"), QStringLiteral("severity"),
                              QStringLiteral("code"), QStringLiteral("message"), QStringLiteral("object"),
                              QStringLiteral("name")},
                             records);
    return errors ? CliProblems : CliSuccess;
}

// "X Y", "X,Y" or "X, Y".
bool readPair(const QString& line, double& x, double& y)
{
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts = line.trimmed().split(separator, Qt::SkipEmptyParts);
    bool okX = false, okY = false;
    if (parts.size() == 2) {
        x = parts[0].toDouble(&okX);
        y = parts[1].toDouble(&okY);
    }
    return okX && okY && std::isfinite(x) && std::isfinite(y);
}

// RD to "LAT LON": by the formula, or with --precise by PROJ (EPSG:28992,
// through the RDNAPTRANS grid when PROJ has it).
int rdToWgs(CliRun& run)
{
    const bool precise = run.args.has("--precise");
    RdConverter converter;
    if (precise) {
        if (!converter.projReady())
            return run.fail(CliProblems,
                            QCoreApplication::translate("hx::Cli", "PROJ cannot convert EPSG:28992: %1")
                                .arg(converter.projFailure()));
        run.err << "halvoret-xml-cli: " << converter.projMethod() << Qt::endl;
    }
    const auto latLon = [&](double x, double y) {
        const std::optional<RdConverter::LatLon> p =
            precise ? converter.precise(x, y) : RdConverter::LatLon{rdToLatitude(x, y), rdToLongitude(x, y)};
        if (!p)
            return QCoreApplication::translate("hx::Cli", "PROJ could not convert %1 %2").arg(x).arg(y);
        return QString::number(p->lat, 'g', 15) + QLatin1Char(' ') + QString::number(p->lon, 'g', 15);
    };
    const QStringList& p = run.args.positional;
    double x = 0, y = 0;
    if (p.size() == 2) {
        if (!readPair(p.join(QLatin1Char(' ')), x, y))
            return run.fail(CliUnusable, QCoreApplication::translate("hx::Cli", "X and Y must be numbers: %1")
                                             .arg(p.join(QLatin1Char(' '))));
        run.out << latLon(x, y) << Qt::endl;
        return CliSuccess;
    }
    if (!p.isEmpty())
        return run.fail(CliUnusable, QCoreApplication::translate(
                                         "hx::Cli", "rd2wgs takes X and Y, or pairs on standard input"));
    int status = CliSuccess;
    for (int number = 1; !run.in.atEnd(); ++number) {
        const QString line = run.in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        if (readPair(line, x, y)) {
            run.out << latLon(x, y) << Qt::endl;
        } else {
            run.fail(CliProblems, QCoreApplication::translate("hx::Cli", "line %1 is not two numbers: %2")
                                      .arg(number)
                                      .arg(line));
            status = CliProblems;
        }
    }
    return status;
}

int exportShapefile(CliRun& run)
{
    if (const int status = run.start(2, QT_TRANSLATE_NOOP("hx::Cli", "export-shp takes FILE and OUT.shp"));
        status != CliSuccess)
        return status;
    const ShapefileResult result =
        exportSHP(fullPath(run.args.positional[1]), run.session.document,
                  [&run](const QString& key) { return run.session.catalogue.getObjectName(key); });
    if (!result.ok)
        return run.fail(CliProblems, result.failure);
    return CliSuccess;
}

// The menu's import; on a terminal it also counts the points on stderr, which
// a script reading the output never sees.
class CliImportSink final : public EditorImportSink
{
  public:
    CliImportSink(PlacementEditor& editor, QTextStream& err)
        : EditorImportSink(editor, 0), m_err(err), m_terminal(isatty(fileno(stderr)) != 0)
    {
    }
    bool keepGoing(qsizetype done, qsizetype total) override
    {
        if (m_terminal && (done % 1000 == 0 || done + 1 == total))
            m_err << QLatin1Char('\r') + QCoreApplication::translate("hx::Cli", "importing point %1 of %2")
                                             .arg(done + 1)
                                             .arg(total)
                  << Qt::flush;
        return EditorImportSink::keepGoing(done, total);
    }
    void end() override
    {
        if (m_terminal)
            m_err << '\n' << Qt::flush;
        EditorImportSink::end();
    }

  private:
    QTextStream& m_err;
    bool m_terminal;
};

int importShapefile(CliRun& run)
{
    // --crs wins over IN.prj; without either the points are RD by the formula.
    const bool forced = run.args.has("--crs");
    QString crs = run.args.value("--crs", kRdFormula);
    if (crs.compare(QLatin1String("RD"), Qt::CaseInsensitive) == 0)
        crs = kRdFormula;
    else if (!isRdFormula(crs) && !CrsTransform::create(crsDefinition(crs)).transform)
        return run.fail(CliUnusable, QCoreApplication::translate(
                                         "hx::Cli", "--crs %1: PROJ does not know this reference system")
                                         .arg(crs));
    if (const int status = run.start(2, QT_TRANSLATE_NOOP("hx::Cli", "import-shp takes FILE and IN.shp"));
        status != CliSuccess)
        return status;
    const QString in = fullPath(run.args.positional[1]);
    if (!QFileInfo(in).isFile())
        return run.fail(CliUnusable, QCoreApplication::translate("hx::Cli", "%1: no such file").arg(in));
    // As the menu adds them, heading 0 standing in for the aircraft's: there is no simulator link.
    CliImportSink sink(run.session.editor, run.err);
    ImportResult result;
    const bool ran = runReported([&] { result = importSHP(in, sink, crs, forced); });
    reportImport(in, result);
    if (!ran || result.status != ImportStatus::Completed)
        return CliProblems; // nothing is written: the file stays as it was
    if (!saveAsAsked(run))
        return CliProblems;
    run.out << QCoreApplication::translate("hx::Cli", "%1 points imported").arg(result.added) << Qt::endl;
    if (result.outside > 0)
        run.err << "halvoret-xml-cli: "
                << QCoreApplication::translate("hx::Cli", "%1 points lie outside the area of use of %2")
                       .arg(result.outside)
                       .arg(result.referenceSystem)
                << Qt::endl;
    return CliSuccess;
}

// The compiler's output as it comes, on stdout.
class StreamedLog final : public CompileLog
{
  public:
    explicit StreamedLog(QTextStream& out) : m_out(out) {}
    void showRunning() override {}
    void append(const QString& text) override { m_out << text << Qt::flush; }
    void waitUntilClosed() override {}

  private:
    QTextStream& m_out;
};

int compileFile(CliRun& run)
{
    if (const int status = run.start(2, QT_TRANSLATE_NOOP("hx::Cli", "compile takes FILE and OUT.bgl"));
        status != CliSuccess)
        return status;
    DOSOutputs dos;
    BglCompile compile(run.session.document, run.session.config, dos);
    // The window asks whether to compile a file with errors; a script says so
    // beforehand, and is told what they are either way.
    if (const std::vector<Problem> errors = compile.compileErrors(); !errors.empty()) {
        const QString& file = run.args.positional[0];
        for (const Problem& p : errors)
            run.err << problemText(file, problemLine(run, p), p) << '\n';
        if (!run.args.has("--force"))
            return run.fail(
                CliProblems,
                errors.size() == 1
                    ? QCoreApplication::translate(
                          "hx::Cli", "%1 has 1 error: not compiled (--force compiles it all the same)")
                          .arg(file)
                    : QCoreApplication::translate(
                          "hx::Cli", "%1 has %2 errors: not compiled (--force compiles it all the same)")
                          .arg(file)
                          .arg(errors.size()));
    }
    StreamedLog log(run.out);
    bool created = false;
    const QString target = fullPath(run.args.positional[1]);
    if (!runReported([&] { created = compile.compileTo(target, log); }))
        return CliProblems;
    if (!created)
        return run.fail(CliProblems,
                        QCoreApplication::translate("hx::Cli", "%1 was not created").arg(target));
    return CliSuccess;
}

// A whole number option within bounds; false after the message.
bool wholeOption(CliRun& run, const char* name, int low, int high, int& value)
{
    if (!run.args.has(name))
        return true;
    bool ok = false;
    value = run.args.value(name).toInt(&ok);
    if (ok && value >= low && value <= high)
        return true;
    run.fail(CliUnusable, QCoreApplication::translate("hx::Cli", "%1 is a whole number from %2 to %3")
                              .arg(QLatin1String(name))
                              .arg(low)
                              .arg(high));
    return false;
}

int renderPreview(CliRun& run)
{
    const QString target = run.args.value("-o");
    if (target.isEmpty() || !run.args.has("--object"))
        return run.fail(CliUnusable,
                        QCoreApplication::translate("hx::Cli", "render needs --object N and -o OUT.png"));
    int size = 256, object = 0;
    double angle = 0;
    if (!wholeOption(run, "--size", 16, 4096, size))
        return CliUnusable;
    if (run.args.has("--angle")) {
        bool ok = false;
        angle = run.args.value("--angle").toDouble(&ok);
        if (!ok || !std::isfinite(angle))
            return run.fail(CliUnusable,
                            QCoreApplication::translate("hx::Cli", "--angle is a number of degrees"));
    }
    if (const int status = run.start(1, QT_TRANSLATE_NOOP("hx::Cli", "render takes one FILE"));
        status != CliSuccess)
        return status;
    if (!wholeOption(run, "--object", 1, run.session.document.objectCount(), object))
        return CliUnusable;
    const OffscreenPreview preview =
        renderObjectPreview(run.session.document.object(object - 1), run.session.config, size, float(angle));
    if (preview.image.isNull())
        return run.fail(
            CliProblems,
            QCoreApplication::translate("hx::Cli", "object %1: %2").arg(object).arg(preview.problem));
    if (!preview.image.save(fullPath(target), "PNG"))
        return run.fail(CliProblems,
                        QCoreApplication::translate("hx::Cli", "%1 cannot be written").arg(target));
    return CliSuccess;
}

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"list",
         "list FILE [--format csv|json]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "The objects of FILE in list order, one record each: index, kind, name, key, lat, lon, "
             "heading,\n"
             "comment and line (of the object's start tag in FILE). CSV with a header row, or a JSON array."),
         {{"--format", true}},
         listObjects},
        {"check",
         "check FILE [--format text|json]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "The checks of the Problems window, one line per problem:\n"
             "FILE:LINE: error|warning CODE: message [object N NAME], LINE the line of the attribute at "
             "fault\n"
             "(else of its element) in FILE, N the list's index. Fails (status 1) when any error is found."),
         {{"--format", true}},
         checkFile},
        {"format",
         "format FILE [-o OUT]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "Saves FILE as the editor saves it (one tag per line, its encoding and byte-order mark kept),\n"
             "in place or into OUT, replacing the file in one step."),
         {{"-o", true}},
         formatFile},
        {"export-shp",
         "export-shp FILE OUT.shp",
         QT_TRANSLATE_NOOP("hx::Cli", "Every placed object of FILE as a point of OUT.shp, with OUT.shx, "
                                      "OUT.dbf and OUT.prj (WGS 84),\n"
                                      "as File > Export as SHP file."),
         {},
         exportShapefile},
        {"import-shp",
         "import-shp FILE IN.shp [--crs CRS] [-o OUT]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "One object per point of IN.shp, whose Text field holds a catalogue key, added as Edit > Import "
             "SHP\n"
             "points adds them (heading 0), and the result written to OUT or back to FILE. This build reads "
             "the\n"
             "points in the reference system --crs names (EPSG:NNNN, or RD for the RD formula), else the one "
             "of\n"
             "IN.prj, else RD by the formula."),
         {{"--crs", true}, {"-o", true}},
         importShapefile},
        {"rd2wgs",
         "rd2wgs [X Y] [--precise]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "Dutch RD coordinates to latitude and longitude (15 significant digits) by the RD formula.\n"
             "Without X and Y, reads one pair a line from standard input, separated by blanks or a comma.\n"
             "--precise converts with PROJ (EPSG:28992, through the RDNAPTRANS grid where PROJ has it; the\n"
             "transformation used is named on stderr)."),
         {{"--precise", false}},
         rdToWgs},
        {"compile",
         "compile FILE OUT.bgl [--force]",
         QT_TRANSLATE_NOOP(
             "hx::Cli", "Compiles FILE as File > Compile BGL does, with the compiler's output on stdout;\n"
                        "succeeds only when OUT.bgl was created. A file with errors (those of check) is not\n"
                        "compiled: they are listed on stderr and the status is 1; --force compiles it all "
                        "the same."),
         {{"--force", false}},
         compileFile},
        {"render",
         "render FILE --object N -o OUT.png [--size PX] [--angle DEG]",
         QT_TRANSLATE_NOOP(
             "hx::Cli",
             "The preview of object N (the list's index): a generic building rendered lit with the "
             "simulator's\n"
             "textures and turned by DEG degrees, or the picture of a library object or effect, as a PNG of\n"
             "PX by PX pixels (default 256). A building needs OpenGL; without it the command says so."),
         {{"--object", true}, {"-o", true}, {"--size", true}, {"--angle", true}},
         renderPreview},
    };
    return table;
}

QString usageLine(const Command& c)
{
    return QStringLiteral("halvoret-xml-cli %1 [--app-folder DIR]").arg(QString::fromUtf8(c.usage));
}

void printOverview(QTextStream& out)
{
    out << QCoreApplication::translate("hx::Cli",
                                       "Usage: halvoret-xml-cli COMMAND [options] [--app-folder DIR]\n\n"
                                       "The steps of Halvoret XML without a window. Commands:\n");
    for (const Command& c : commands())
        out << "  " << QString::fromUtf8(c.usage) << '\n';
    out << QCoreApplication::translate(
        "hx::Cli",
        "\n--app-folder DIR  the folder whose config.xml, generic.xml, libraries and effects give the\n"
        "                  catalogue (default: the executable's, as the editor)\n"
        "COMMAND --help    what a command does\n"
        "--version         the version\n\n"
        "Exit status: 0 success, 1 problems found or the work failed, 2 unusable arguments or input.\n");
}

const Command* findCommand(const QString& name)
{
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// The command's work in the app folder its arguments name, with every
// question and message on stderr.
int runCommand(const Command& command, const CliArgs& args, QTextStream& out, QTextStream& err,
               QTextStream& in)
{
    CliPrompts prompts(err);
    setPrompts(&prompts);
    const auto unset = qScopeGuard([] { setPrompts(nullptr); });
    if (QString error; !InstalledAppFolder::setUp(args.value("--app-folder"), &error)) {
        err << "halvoret-xml-cli: "
            << QCoreApplication::translate("hx::Cli", "the app folder cannot be made ready: %1").arg(error)
            << Qt::endl;
        return CliProblems;
    }
    CliRun run{args, out, err, in, {}, {}};
    const int status = command.run(run);
    run.session.undo.clearUndoSteps();
    return status;
}

} // namespace

namespace {
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in)
{
    if (arguments.isEmpty() || arguments[0] == QLatin1String("--help") ||
        arguments[0] == QLatin1String("-h")) {
        printOverview(out);
        return arguments.isEmpty() ? CliUnusable : CliSuccess;
    }
    if (arguments[0] == QLatin1String("--version")) {
        out << "halvoret-xml-cli " << HX_VERSION_STRING << Qt::endl;
        return CliSuccess;
    }
    const Command* command = findCommand(arguments[0]);
    if (!command) {
        err << "halvoret-xml-cli: "
            << QCoreApplication::translate("hx::Cli", "unknown command %1 (see --help)").arg(arguments[0])
            << Qt::endl;
        return CliUnusable;
    }
    std::vector<CliOption> options = command->options;
    options.push_back({"--app-folder", true});
    options.push_back({"--help", false});
    const CliArgs args = parseCliArgs(arguments.mid(1), options);
    if (args.has("--help")) {
        out << QCoreApplication::translate("hx::Cli", "Usage: %1").arg(usageLine(*command)) << "\n\n"
            << QCoreApplication::translate("hx::Cli", command->help) << '\n';
        return CliSuccess;
    }
    if (!args.error.isEmpty()) {
        err << "halvoret-xml-cli " << command->name << ": "
            << QCoreApplication::translate("hx::Cli", "%1 (see %2 --help)")
                   .arg(args.error, QLatin1String(command->name))
            << Qt::endl;
        return CliUnusable;
    }
    return runCommand(*command, args, out, err, in);
}
} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in)
{
    const int status = runCommand(arguments, out, err, in);
    // Results a script redirected into a full disk or a closed pipe are lost:
    // that is a failure, whatever the work itself came to.
    out.flush();
    if (out.status() == QTextStream::WriteFailed) {
        const QIODevice* device = out.device();
        err << "halvoret-xml-cli: "
            << QCoreApplication::translate("hx::Cli", "the results could not be written: %1")
                   .arg(device ? device->errorString() : QString())
            << Qt::endl;
        return CliProblems;
    }
    return status;
}

} // namespace hx
