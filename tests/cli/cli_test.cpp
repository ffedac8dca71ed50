// SPDX-License-Identifier: GPL-3.0-or-later
// halvoret-xml-cli run as a user runs it, with its output and exit status read.
#include "../compile/standincompilers.h"
#include "app/session.h"
#include "document/placementdocument.h"
#include "geo/editorimport.h"
#include "geo/rdtransform.h"
#include "shapefilefixtures.h"
#include "testsupport.h"
#include "validation/problem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <csignal>

using namespace hx;

namespace {

// Starts the built command-line program, and in two tests the editor itself, as separate
// processes, and judges them by exit status, standard output, standard error and the files they
// leave. The Cli fixture gives each test its own temporary folder holding an app folder and a demo
// placement file, and its run() passes that app folder to the program and waits for the end. Tests
// that need a changed environment or a redirected output start a QProcess themselves. Where
// possible the expected result comes from the editor's own classes called in this process, so that
// program and editor are held to the same bytes. The statuses asserted are 0 for success, 1 for
// work that failed or found errors, and 2 for unusable arguments or input.
const QString kCli = QStringLiteral(HX_BINARY_DIR "/app/halvoret-xml-cli");
const QString kDemo = QStringLiteral(HX_SOURCE_DIR "/demo");
// These files lie outside the source folder and are shared, so tests work on copies made by
// copyOf() and do not hand the originals to the program for writing.
const QString kRealFiles = QStringLiteral(HX_SOURCE_DIR "/../shared/realworld/placement");

// What one finished run left behind. A status of -1 stands for a run that did not exit normally,
// such as a crash, so it cannot be mistaken for one of the statuses 0, 1 and 2 that the tests
// expect.
struct Outcome
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// An app folder with the demo's library list over the demo simulator folder,
// and a copy of the demo file.
struct Cli : ::testing::Test
{
    // Must stay the first member: members are initialised in the order they are declared, and app
    // and demoFile build their paths from it. Its destructor removes the folder with all that the
    // test wrote there.
    QTemporaryDir dir;
    QString app = dir.filePath(QStringLiteral("app"));
    QString demoFile = dir.filePath(QStringLiteral("demo-scenery.xml"));

    // Runs before each test body. The app folder it makes holds no compiler and no pics folder,
    // and some tests first assert the failure that follows from this before adding them.
    void SetUp() override
    {
        QDir().mkpath(app);
        test::writeFile(app + QStringLiteral("/generic.xml"),
                        test::readFile(kDemo + QStringLiteral("/generic.xml")));
        test::writeFile(app + QStringLiteral("/config.xml"),
                        "<Configuration><FsPath>" HX_BINARY_DIR "/demo-sim</FsPath><MDLPath/><XMLPath/>"
                        "</Configuration>");
        // The template's placeholder becomes the full path of hangar.mdl in this test's folder, in
        // the encoding used for file names, so the demo file refers to the model copied there
        // next.
        test::writeFile(demoFile,
                        test::readFile(kDemo + QStringLiteral("/demo-scenery.xml.in"))
                            .replace("@DEMO_MODEL@", QFile::encodeName(dir.filePath("hangar.mdl"))));
        // A fatal failure in SetUp makes googletest leave out the test body, so no test runs
        // against a demo file whose model is missing.
        ASSERT_TRUE(QFile::copy(kDemo + QStringLiteral("/demo_hangar.mdl"),
                                dir.filePath(QStringLiteral("hangar.mdl"))));
    }

    // Runs the program once and blocks until it ends or a minute has passed. The arguments are
    // taken by value because the app folder is added to them. Given input reaches the program's
    // standard input, and the two output streams come back separately, so a test can tell results
    // from messages.
    Outcome run(QStringList args, const QByteArray& input = {}) const
    {
        // A first argument with two dashes, such as --version, stands without a command and is
        // passed on alone. Any other first argument is a command and gets the test's app folder,
        // so the run does not depend on one that the user has set up.
        if (!args.isEmpty() && !args[0].startsWith(QLatin1String("--")))
            args << QStringLiteral("--app-folder") << app;
        QProcess p;
        p.start(kCli, args);
        p.write(input);
        // Closing the channel gives the program an end of file. Without it, rd2wgs reading pairs
        // from standard input would wait for more until the timeout.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000)) << args.join(u' ').toStdString();
        // An exit code means something only after a normal exit, so a crash is turned into -1
        // here.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // Copies a shared file into the test's folder under the same name and returns the new path.
    // QFile::copy does not overwrite, so each name can be copied once in a test.
    QString copyOf(const QString& realFile) const
    {
        const QString to = dir.filePath(realFile);
        EXPECT_TRUE(QFile::copy(kRealFiles + QLatin1Char('/') + realFile, to));
        // The copy takes over the permissions of its source, which may be read-only. Owner write
        // is added because format without -o rewrites its input in place.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
        return to;
    }
};

// Splits output into lines without their endings, whether LF or CRLF: "a\r\nb\r\n" gives "a" and
// "b". Just the one empty piece after the final newline is dropped, so blank lines elsewhere still
// count, and empty output gives an empty list.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> l = text.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray& line : l)
        if (line.endsWith('\r'))
            line.chop(1);
    return l;
}

} // namespace

TEST_F(Cli, EveryCommandSaysWhatItDoesAndTheVersionIsTheEditors)
{
    const Outcome version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.trimmed(), QByteArray("halvoret-xml-cli " HX_VERSION_STRING));
    const Outcome overview = run({QStringLiteral("--help")});
    EXPECT_EQ(overview.status, 0);
    for (const char* command :
         {"list", "format", "export-shp", "import-shp", "rd2wgs", "compile", "render"}) {
        EXPECT_TRUE(overview.out.contains(command)) << command;
        // Here run() adds the app folder after --help, since the first argument is a command. The
        // help must be printed all the same, with status 0 and on standard output.
        const Outcome help = run({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(help.out.startsWith("Usage: halvoret-xml-cli " + QByteArray(command)))
            << help.out.constData();
    }
}

TEST_F(Cli, ListGivesTheObjectsInListOrderAsCsvAndJson)
{
    const Outcome csv = run({QStringLiteral("list"), demoFile});
    ASSERT_EQ(csv.status, 0) << csv.err.constData();
    const QList<QByteArray> rows = lines(csv.out);
    // One header row and the demo's seven objects. As the header is row 0 and the index column
    // counts from 1, rows[3] is the object with index 3.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows[0], "index,kind,name,key,lat,lon,heading,comment,line");
    // The last column is the line in the file where the object starts, and the name beside the
    // kind is looked up from the key in the library list.
    EXPECT_EQ(rows[1],
              "1,LibraryObject,ag_eurhouse01,ce97888c4988454d39db07a908b86dab,52.3086,4.7639,90,Object 1,3");
    EXPECT_EQ(rows[3], "3,GenericBuilding,RectangularBuilding,rectangular,52.309,4.7645,30,Object 3,11");
    EXPECT_EQ(rows[6], "6,Trigger,Fuel,fueltrigger,52.3096,4.7654,0,Object 6,29");

    const Outcome json =
        run({QStringLiteral("list"), demoFile, QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(json.status, 0);
    const QJsonArray objects = QJsonDocument::fromJson(json.out).array();
    // JSON has no header, so the array holds seven entries and counts from 0: objects[1] is the
    // object whose index is 2, as the last check of this test confirms.
    ASSERT_EQ(objects.size(), 7);
    const QJsonObject effect = objects[1].toObject();
    EXPECT_EQ(effect.value(QStringLiteral("kind")).toString(), QStringLiteral("Effect"));
    EXPECT_EQ(effect.value(QStringLiteral("key")).toString(), QStringLiteral("fx_beacon.fx"));
    EXPECT_TRUE(effect.value(QStringLiteral("lat")).isDouble());
    EXPECT_DOUBLE_EQ(effect.value(QStringLiteral("lat")).toDouble(), 52.3088);
    EXPECT_EQ(effect.value(QStringLiteral("index")).toInt(), 2);
}

TEST_F(Cli, ListQuotesWhatCsvMustQuoteAndKeepsTextThatIsNoNumberAString)
{
    const QString file = dir.filePath(QStringLiteral("quoted.xml"));
    test::writeFile(file, "<FSData version=\"9.0\">\n<!--a, \"b\"-->\n<SceneryObject lat=\"1e\" lon=\"-2.5\" "
                          "heading=\"\"><LibraryObject name=\"x\" scale=\"1\"/></SceneryObject></FSData>");
    const Outcome csv = run({QStringLiteral("list"), file});
    ASSERT_EQ(csv.status, 0) << csv.err.constData();
    // The comment field is put in quotes and its inner quotes are doubled, while the empty heading
    // stays an empty field between two commas. value(1) gives an empty array when the row is
    // missing, so the comparison fails without reading past the list.
    EXPECT_EQ(lines(csv.out).value(1), "1,LibraryObject,!unknown!,x,1e,-2.5,,\"a, \"\"b\"\"\",3");
    const Outcome json = run({QStringLiteral("list"), file, QStringLiteral("--format=json")});
    const QJsonObject o = QJsonDocument::fromJson(json.out).array().at(0).toObject();
    // CSV shows 1e as it stands in the file. JSON has no number for it, so it stays a string,
    // while lon beside it becomes a number.
    EXPECT_EQ(o.value(QStringLiteral("lat")).toString(), QStringLiteral("1e"));
    EXPECT_DOUBLE_EQ(o.value(QStringLiteral("lon")).toDouble(), -2.5);
    EXPECT_EQ(o.value(QStringLiteral("comment")).toString(), QStringLiteral("a, \"b\""));
}

TEST_F(Cli, ListOfARealFileNamesTheLineOfEveryObjectsStartTag)
{
    const QString file = copyOf(QStringLiteral("LEAB_ADEP5_ARV187.xml"));
    // The oracle: the lines of the file that open a SceneryObject, counted by hand.
    QList<int> starts;
    // Counts line feeds alone, so a carriage return before one does not shift the numbers. The
    // index counts from 0 and the listing from 1, hence the i + 1.
    const QList<QByteArray> text = test::readFile(file).split('\n');
    for (int i = 0; i < text.size(); ++i)
        if (text[i].contains("<SceneryObject"))
            starts << i + 1;
    const Outcome csv = run({QStringLiteral("list"), file});
    ASSERT_EQ(csv.status, 0) << csv.err.constData();
    const QList<QByteArray> rows = lines(csv.out);
    ASSERT_EQ(rows.size() - 1, starts.size());
    // The fixed count keeps the test from passing on nothing: had the search text matched no line
    // and the listing been empty, the two sizes would still agree.
    ASSERT_EQ(starts.size(), 374);
    // The line number is the last column, so splitting at each comma finds it even when an earlier
    // quoted field contains commas.
    for (int i = 0; i < starts.size(); ++i)
        ASSERT_EQ(rows[i + 1].split(',').last().toInt(), starts[i]) << "object " << i + 1;
}

TEST_F(Cli, UnusableArgumentsAndInputExitWithTwoAndOneLineNamingTheFile)
{
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    test::writeFile(broken, "<FSData>\n<SceneryObject></FSData>");
    // says is a fragment that standard error must contain. It leaves out the temporary folder,
    // whose name differs from run to run.
    struct Case
    {
        QStringList args;
        QByteArray says;
    } cases[] = {
        {{QStringLiteral("list"), dir.filePath(QStringLiteral("missing.xml"))}, "missing.xml: no such file"},
        {{QStringLiteral("check"), app}, "app: not a file"},
        {{QStringLiteral("list"), broken}, "broken.xml: Start-end tags mismatch (line 2, column 18)"},
        {{QStringLiteral("list"), demoFile, QStringLiteral("--format"), QStringLiteral("xml")},
         "csv or json"},
        {{QStringLiteral("check"), demoFile, QStringLiteral("--format"), QStringLiteral("csv")},
         "--format is text or json, not csv"},
        {{QStringLiteral("list"), demoFile, QStringLiteral("--colour")}, "unknown option --colour"},
        {{QStringLiteral("list")}, "one FILE"},
        {{QStringLiteral("frobnicate")}, "unknown command frobnicate"},
        {{QStringLiteral("rd2wgs"), QStringLiteral("1"), QStringLiteral("x")}, "must be numbers"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.constData();
        // A script's log should get a single line for each refusal, with no usage text after it,
        // and standard output must stay empty so that nothing is taken for results.
        EXPECT_EQ(lines(r.err).size(), 1) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    }
    // The table asks for the end of the path only. This asks for the full path as it was given on
    // the command line.
    EXPECT_TRUE(run({QStringLiteral("list"), broken}).err.contains(broken.toUtf8()));
}

TEST_F(Cli, CheckNamesTheLineOfTheAttributeAtFaultAndFailsOnlyOnErrors)
{
    const Outcome demo = run({QStringLiteral("check"), demoFile});
    EXPECT_EQ(demo.status, 0) << demo.err.constData();
    EXPECT_TRUE(demo.out.isEmpty()) << "the demo has no problems: " << demo.out.constData();

    // One attribute a line, as airport tools write them: the line is the attribute's, not the tag's.
    const QString file = dir.filePath(QStringLiteral("faults.xml"));
    test::writeFile(file, "<FSData version=\"9.0\">\n"
                          "<!--Object 1-->\n"
                          "<SceneryObject\n"
                          "   lat=\"52.3\"\n"
                          "   lon=\"4.7\"\n"
                          "   alt=\"0M\"\n"
                          "   heading=\"400\">\n"
                          "<LibraryObject name=\"ce97888c4988454d39db07a908b86dab\" scale=\"1\"/>\n"
                          "</SceneryObject>\n"
                          "</FSData>\n");
    const Outcome r = run({QStringLiteral("check"), file});
    EXPECT_EQ(r.status, 1);
    const QList<QByteArray> said = lines(r.out);
    ASSERT_EQ(said.size(), 1) << r.out.constData();
    // The code is taken from the check's own table, so the test holds the program to the right
    // check without repeating the code's text.
    const QByteArray code = checkInfo(CheckId::OutOfRange).code;
    EXPECT_TRUE(said[0].startsWith(file.toUtf8() + ":7: error " + code + ": heading is 400"))
        << said[0].constData();
    // The object is given by its index and by its library name, which is found from the key
    // through the generic.xml of the test's app folder.
    EXPECT_TRUE(said[0].endsWith("[object 1 ag_eurhouse01]")) << said[0].constData();

    const Outcome json =
        run({QStringLiteral("check"), file, QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(json.status, 1);
    const QJsonObject problem = QJsonDocument::fromJson(json.out).array().at(0).toObject();
    EXPECT_EQ(problem.value(QStringLiteral("line")).toInt(), 7);
    EXPECT_EQ(problem.value(QStringLiteral("severity")).toString(), QStringLiteral("error"));
    EXPECT_EQ(problem.value(QStringLiteral("object")).toInt(), 1);

    // Warnings alone do not fail a script.
    const QString unknown = dir.filePath(QStringLiteral("unknown.xml"));
    // The coordinates and angles are within their ranges, and the key is one made up for the test.
    // The run must report at least one warning and still end with status 0.
    test::writeFile(unknown,
                    "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"52.3\" lon=\"4.7\" "
                    "alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
                    "imageComplexity=\"NORMAL\"><LibraryObject name=\"00000000000000000000000000000001\" "
                    "scale=\"1\"/></SceneryObject></FSData>");
    const Outcome warned = run({QStringLiteral("check"), unknown});
    EXPECT_EQ(warned.status, 0) << warned.out.constData();
    EXPECT_TRUE(warned.out.contains(": warning ")) << warned.out.constData();
}

// The editor's document class, loaded and saved in this process, gives the bytes that the program
// has to produce. Then format is run on its own result, to show that a second pass is a fixed
// point.
TEST_F(Cli, FormatWritesWhatTheEditorsSaveWritesAndAgainChangesNothing)
{
    for (const char* name : {"LEAB_ADEP5_ARV187.xml", "newer-sim-objects.xml"}) {
        const QString file = copyOf(QString::fromLatin1(name));
        PlacementDocument editor;
        ASSERT_TRUE(editor.loadFile(file).ok);
        // The editor's result goes to a name of its own, so the copy that the program reads next
        // is still as it was on disk.
        const QString saved = dir.filePath(QStringLiteral("saved-") + QString::fromLatin1(name));
        editor.saveTo(saved);

        const QString out = dir.filePath(QStringLiteral("formatted-") + QString::fromLatin1(name));
        const Outcome r = run({QStringLiteral("format"), file, QStringLiteral("-o"), out});
        ASSERT_EQ(r.status, 0) << r.err.constData();
        EXPECT_EQ(test::readFile(out), test::readFile(saved)) << name;
        EXPECT_EQ(test::readFile(file),
                  test::readFile(kRealFiles + QLatin1Char('/') + QString::fromLatin1(name)))
            << "-o leaves the input alone";
        // Without -o the file is rewritten in place, so out is both input and output here and must
        // still equal the editor's save afterwards.
        ASSERT_EQ(run({QStringLiteral("format"), out}).status, 0);
        EXPECT_EQ(test::readFile(out), test::readFile(saved))
            << "formatting a formatted file changes nothing";
    }
}

// A path written with "\\" (from a Windows script, or both kinds mixed) names
// the file it would name there, for reading and for writing alike.
TEST_F(Cli, PathsWithEitherSeparatorNameTheFilesOnDisk)
{
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    // The folder part has forward slashes and the rest backslashes, so one path mixes both kinds.
    // On systems where a backslash is an ordinary character in a file name, passing it on
    // unchanged would name another file.
    const QString back = dir.path() + QStringLiteral("\\sub\\");
    ASSERT_EQ(run({QStringLiteral("format"), demoFile, QStringLiteral("-o"), back + QStringLiteral("a.xml")})
                  .status,
              0);
    const QString written = dir.filePath(QStringLiteral("sub/a.xml"));
    EXPECT_TRUE(QFile::exists(written));
    const Outcome listed = run({QStringLiteral("list"), back + QStringLiteral("a.xml")});
    EXPECT_EQ(listed.status, 0) << listed.err.constData();
    EXPECT_EQ(lines(listed.out).size(), 8) << listed.out.constData();
    // The .dbf has a name derived from the path of the .shp, so finding it in sub shows that the
    // converted path is used for the accompanying files too.
    ASSERT_EQ(run({QStringLiteral("export-shp"), written, back + QStringLiteral("points.shp")}).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/points.dbf"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("\\")), QStringList());
}

// Results that never reach their file (stdout redirected onto a full disk)
// fail the command, whatever it found.
TEST_F(Cli, ResultsThatCannotBeWrittenFailTheCommand)
{
    // /dev/full is a Linux device that opens normally and fails each write as a full disk does.
    // Elsewhere the test is skipped.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QStringList commands[] = {
        {QStringLiteral("list"), demoFile},
        {QStringLiteral("list"), demoFile, QStringLiteral("--format"), QStringLiteral("json")},
        {QStringLiteral("rd2wgs"), QStringLiteral("155000"), QStringLiteral("463000")},
        {QStringLiteral("--version")},
    };
    // A copy of each list is taken, since the app folder is added to it. run() cannot be used here
    // because it reads standard output through a pipe, while this test sends it to the device.
    for (QStringList args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        if (!args[0].startsWith(QLatin1String("--")))
            args << QStringLiteral("--app-folder") << app;
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(kCli, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err.contains("the results could not be written: No space left on device"))
            << err.constData();
    }
    EXPECT_EQ(run({QStringLiteral("list"), demoFile}).status, 0) << "the same commands succeed into a pipe";
}

// Uses setpriv to start the program without the capabilities that let root pass over file
// permissions. Run plainly as root, the write would succeed and the test would prove nothing.
TEST_F(Cli, FormatIntoAFileThatCannotBeWrittenFailsAndChangesNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv is needed to drop root's override of file permissions";
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/a.xml");
    const QByteArray content = "<FSData version=\"9.0\"><SceneryObject lat=\"1\"/></FSData>";
    test::writeFile(file, content);
    // The file loses its write permission and so does the folder. The file alone would not be
    // enough, because a program allowed to write in the folder could put a new file in place of
    // the old one.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    QProcess p;
    p.start(QStringLiteral("setpriv"),
            {QStringLiteral("--bounding-set"), QStringLiteral("-dac_override,-dac_read_search"), kCli,
             QStringLiteral("format"), file, QStringLiteral("--app-folder"), app});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().constData();
    EXPECT_EQ(test::readFile(file), content);
    // Write permission comes back so that the temporary folder can be removed with its content at
    // the end of the test.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Cli, Rd2WgsConvertsArgumentsAndPairsFromStandardInput)
{
    // Builds the line the program should print: latitude, a space and longitude, each with up to
    // 15 significant digits, from the same conversion functions that the editor uses.
    const auto expected = [](double x, double y) {
        return QString::number(rdToLatitude(x, y), 'g', 15).toUtf8() + ' ' +
               QString::number(rdToLongitude(x, y), 'g', 15).toUtf8();
    };
    const Outcome one = run({QStringLiteral("rd2wgs"), QStringLiteral("155000"), QStringLiteral("463000")});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out.trimmed(), expected(155000, 463000));
    // A figure written out by hand. Comparing with expected() alone would not notice an error in
    // the shared conversion functions, as both sides would have it.
    EXPECT_TRUE(one.out.startsWith("52.155173")) << one.out.constData();
    // Negative numbers are numbers, not options.
    const Outcome negative =
        run({QStringLiteral("rd2wgs"), QStringLiteral("-1000"), QStringLiteral("-2000.5")});
    EXPECT_EQ(negative.status, 0) << negative.err.constData();
    EXPECT_EQ(negative.out.trimmed(), expected(-1000, -2000.5));

    // The four lines cover a space, a comma, a blank line, and a comma with spaces around it and
    // exponents. The blank line gives no output, so three results are expected.
    const Outcome piped = run({QStringLiteral("rd2wgs")}, "155000 463000\n121687,487484\n\n 1e5 , 4e5 \n");
    EXPECT_EQ(piped.status, 0) << piped.err.constData();
    EXPECT_EQ(lines(piped.out),
              (QList<QByteArray>{expected(155000, 463000), expected(121687, 487484), expected(1e5, 4e5)}));
    // The pair before the faulty line is still printed, so one result comes out although the run
    // fails. The status is 1 here, while a word that is no number among the arguments gives 2.
    const Outcome bad = run({QStringLiteral("rd2wgs")}, "155000 463000\nnorth east\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(lines(bad.out).size(), 1);
    EXPECT_TRUE(bad.err.contains("line 2")) << bad.err.constData();
}

TEST_F(Cli, ExportShpWritesEveryObjectAsAPoint)
{
    const QString shp = dir.filePath(QStringLiteral("out.shp"));
    const Outcome r = run({QStringLiteral("export-shp"), demoFile, shp});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    // The file is read back with shapelib and not with the program's own import, so a mistake
    // shared by its export and import would show.
    SHPHandle h = SHPOpen(QFile::encodeName(shp).constData(), "rb");
    ASSERT_NE(h, nullptr);
    int count = 0, type = 0;
    SHPGetInfo(h, &count, &type, nullptr, nullptr);
    SHPClose(h);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(type, SHPT_POINT);
}

TEST_F(Cli, ImportShpAddsWhatTheMenuAddsAndAFailedImportWritesNothing)
{
    const QString shp = dir.filePath(QStringLiteral("points.shp"));
    // Each record is an x, a y and a text that says what to place: a generic building's key in the
    // first and a library object's key in the second. The coordinates are in the Dutch RD grid.
    ASSERT_TRUE(test::writeShapefile(
        shp, SHPT_POINT,
        {{155000, 463000, "rectangular"}, {121687, 487484, "ce97888c4988454d39db07a908b86dab"}}));
    const QString out = dir.filePath(QStringLiteral("imported.xml"));
    const QByteArray before = test::readFile(demoFile);
    const Outcome r = run({QStringLiteral("import-shp"), demoFile, shp, QStringLiteral("-o"), out});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    EXPECT_EQ(r.out.trimmed(), "2 points imported");
    EXPECT_EQ(test::readFile(demoFile), before) << "-o leaves FILE alone";

    // The editor's own import of the same points, saved the same way.
    test::TempAppFolder editorApp;
    test::writeFile(editorApp.file(QStringLiteral("generic.xml")),
                    test::readFile(app + QStringLiteral("/generic.xml")));
    Session session;
    ASSERT_TRUE(session.config.load(app + QStringLiteral("/config.xml")).ok);
    ASSERT_TRUE(session.store.loadXML(demoFile));
    EditorImportSink sink(session.editor, 0);
    ASSERT_EQ(importSHP(shp, sink).added, 2);
    const QString menu = dir.filePath(QStringLiteral("menu.xml"));
    session.store.saveXMLAs(menu);
    EXPECT_EQ(test::readFile(out), test::readFile(menu));
    // The demo has seven objects numbered 1 to 7, so the two added points become 8 and 9.
    EXPECT_TRUE(test::readFile(out).contains("<!--Object 9-->")) << "numbered on as the menu numbers them";

    const QString polygon = dir.filePath(QStringLiteral("polygon.shp"));
    ASSERT_TRUE(test::writeShapefile(polygon, SHPT_POLYGON, {{155000, 463000, "rectangular"}}));
    // No -o is given, so the demo file itself would be the output. That makes the comparison with
    // its earlier content meaningful after the refusal.
    const Outcome refused = run({QStringLiteral("import-shp"), demoFile, polygon});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("does not contain points")) << refused.err.constData();
    EXPECT_EQ(test::readFile(demoFile), before);
}

TEST_F(Cli, ImportShpReadsTheSystemOfItsPrjOrTheOneGivenAndExportWritesOne)
{
    // Schiphol's first demo object in UTM zone 31N (cs2cs EPSG:4326 to EPSG:32631).
    const QString shp = dir.filePath(QStringLiteral("utm.shp"));
    ASSERT_TRUE(test::writeShapefile(shp, SHPT_POINT, {{620253.476, 5796827.457, "rectangular"}}));
    // Reads a file back through the program's list command and returns the position of the last
    // object. Imported points are added at the end, so this is the one that came from the
    // shapefile.
    const auto lastLatLon = [&](const QString& file) {
        const QJsonArray objects =
            QJsonDocument::fromJson(run({QStringLiteral("list"), file, QStringLiteral("--format=json")}).out)
                .array();
        const QJsonObject last = objects.last().toObject();
        return std::pair{last.value(QStringLiteral("lat")).toDouble(),
                         last.value(QStringLiteral("lon")).toDouble()};
    };
    const QString given = dir.filePath(QStringLiteral("given.xml"));
    // There is no utm.prj yet, so the system can come from --crs alone. The .prj is written after
    // this run, to test the other source separately.
    const Outcome r = run({QStringLiteral("import-shp"), demoFile, shp, QStringLiteral("--crs"),
                           QStringLiteral("EPSG:32631"), QStringLiteral("-o"), given});
    ASSERT_EQ(r.status, 0) << r.err.constData();
    auto [lat, lon] = lastLatLon(given);
    EXPECT_NEAR(lat, 52.3086, 1e-5); // about a metre
    // At this latitude 0.00001 degree is about 1.1 m north to south but only about 0.7 m east to
    // west.
    EXPECT_NEAR(lon, 4.7639, 1e-5);

    // The .prj is found by the base name it shares with utm.shp. It holds just a code, which the
    // import has to accept as a description of the system.
    test::writeFile(dir.filePath(QStringLiteral("utm.prj")), "EPSG:32631");
    const QString fromPrj = dir.filePath(QStringLiteral("prj.xml"));
    ASSERT_EQ(run({QStringLiteral("import-shp"), demoFile, shp, QStringLiteral("-o"), fromPrj}).status, 0);
    std::tie(lat, lon) = lastLatLon(fromPrj);
    EXPECT_NEAR(lat, 52.3086, 1e-5);
    // --crs wins over the file's own .prj: read as RD by the formula, UTM figures are no place at all.
    const Outcome forced =
        run({QStringLiteral("import-shp"), demoFile, shp, QStringLiteral("--crs"), QStringLiteral("RD"),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("forced.xml"))});
    EXPECT_EQ(forced.status, 1);
    EXPECT_TRUE(forced.err.contains("no place on the earth")) << forced.err.constData();
    // A system that cannot be used counts as a faulty argument and gives 2, while figures that lie
    // nowhere on earth in a valid system give 1, as in the run before.
    EXPECT_EQ(
        run({QStringLiteral("import-shp"), demoFile, shp, QStringLiteral("--crs"), QStringLiteral("EPSG:1")})
            .status,
        2);

    const QString out = dir.filePath(QStringLiteral("out.shp"));
    ASSERT_EQ(run({QStringLiteral("export-shp"), demoFile, out}).status, 0);
    EXPECT_TRUE(test::readFile(dir.filePath(QStringLiteral("out.prj"))).contains("GCS_WGS_1984"));
}

TEST_F(Cli, Rd2WgsPreciseConvertsWithProjAndNamesItsTransformation)
{
    const Outcome formula =
        run({QStringLiteral("rd2wgs"), QStringLiteral("121687"), QStringLiteral("487484")});
    const Outcome precise = run({QStringLiteral("rd2wgs"), QStringLiteral("121687"), QStringLiteral("487484"),
                                 QStringLiteral("--precise")});
    ASSERT_EQ(precise.status, 0) << precise.err.constData();
    // The name of the transformation goes to standard error, so standard output holds just the two
    // figures and stays usable in a script.
    EXPECT_TRUE(precise.err.contains("Amersfoort")) << precise.err.constData();
    const QList<QByteArray> a = formula.out.trimmed().split(' '), b = precise.out.trimmed().split(' ');
    ASSERT_EQ(b.size(), 2);
    // The formula and PROJ agree to within a metre or so across the country.
    EXPECT_NEAR(a[0].toDouble(), b[0].toDouble(), 2e-5);
    EXPECT_NEAR(a[1].toDouble(), b[1].toDouble(), 2e-5);
    EXPECT_NE(a, b) << "PROJ, not the formula, gave the precise figures";
}

// Without PROJ's database --precise fails and says why, rather than giving
// the formula's figures for PROJ's; the formula needs no database.
TEST_F(Cli, Rd2WgsPreciseWithoutProjFailsAndTheFormulaStillConverts)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PROJ looks for its database through either variable, so both are pointed at a folder that
    // does not exist. Setting one could leave the other leading to a working database.
    for (const char* name : {"PROJ_DATA", "PROJ_LIB"})
        env.insert(QLatin1String(name), dir.filePath(QStringLiteral("no-proj-data")));
    // An empty err means that standard error must be empty, not that its content does not matter.
    const struct
    {
        bool precise;
        int status;
        const char* err;
    } cases[] = {{true, 1, "PROJ cannot convert EPSG:28992: "}, {false, 0, ""}};
    for (const auto& c : cases) {
        QStringList args = {QStringLiteral("rd2wgs"), QStringLiteral("155000"), QStringLiteral("463000"),
                            QStringLiteral("--app-folder"), app};
        if (c.precise)
            args << QStringLiteral("--precise");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kCli, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), c.status) << err.constData();
        EXPECT_TRUE(*c.err ? err.startsWith("halvoret-xml-cli: " + QByteArray(c.err)) : err.isEmpty())
            << err.constData();
        // The figures must appear exactly when --precise is absent. Output that starts with them
        // in the failing case would be the formula's result passed off as PROJ's.
        EXPECT_EQ(out.startsWith("52.155"), !c.precise) << out.constData();
    }
}

TEST_F(Cli, CompileStreamsTheCompilersOutputAndSucceedsOnlyWithTheBgl)
{
    const QString bgl = dir.filePath(QStringLiteral("out.bgl"));
    // The app folder has no compiler yet, so this run must fail and leave no output file. The same
    // command is repeated once bglcomp is there.
    const Outcome missing = run({QStringLiteral("compile"), demoFile, bgl});
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(QFileInfo::exists(bgl));

    test::writeExecutable(app + QStringLiteral("/bglcomp"), test::workingCompiler());
    const Outcome r = run({QStringLiteral("compile"), demoFile, bgl});
    EXPECT_EQ(r.status, 0) << r.err.constData();
    EXPECT_TRUE(r.out.contains("bglcomp: done")) << r.out.constData();
    // The test compiler's output begins with BGL and then the XML it was given, which shows that
    // the placement file reached it.
    EXPECT_TRUE(test::readFile(bgl).startsWith("BGL\n<FSData"));
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("/compile.xml"))) << "the job files are gone";
}

// As the window asks before compiling a file with errors, a script is refused
// unless it says --force; warnings never stop it.
TEST_F(Cli, CompileRefusesAFileWithErrorsUnlessForced)
{
    test::writeExecutable(app + QStringLiteral("/bglcomp"), test::workingCompiler());
    const QString faulty = dir.filePath(QStringLiteral("faulty.xml"));
    test::writeFile(faulty, "<FSData version=\"9.0\">\n<!--Object 1-->\n"
                            "<SceneryObject lat=\"52.3\" lon=\"4.7\" alt=\"0M\"\n heading=\"400\">\n"
                            "<LibraryObject name=\"ce97888c4988454d39db07a908b86dab\" scale=\"1\"/>\n"
                            "</SceneryObject>\n</FSData>\n");
    const QString warned = dir.filePath(QStringLiteral("warned.xml"));
    test::writeFile(warned, "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"52.3\" lon=\"4.7\" "
                            "alt=\"0M\"><LibraryObject name=\"00000000000000000000000000000001\" "
                            "scale=\"1\"/></SceneryObject></FSData>");
    const QByteArray error =
        faulty.toUtf8() + ":4: error " + checkInfo(CheckId::OutOfRange).code + ": heading is 400";
    // compiled is checked twice, by the output file and by the compiler's own text, so a refusal
    // must come before the compiler is started. The first two rows are the same run, checked for
    // two different messages.
    const struct Case
    {
        QString file;
        bool force;
        int status;
        bool compiled;
        QByteArray saysOnStderr;
    } cases[] = {
        {faulty, false, 1, false, error},
        {faulty, false, 1, false, "1 error: not compiled (--force compiles it all the same)"},
        {faulty, true, 0, true, error},
        {warned, false, 0, true, ""},
    };
    for (const Case& c : cases) {
        const QString bgl = dir.filePath(QStringLiteral("out.bgl"));
        // The cases share one output name, so the file of an earlier case has to go first.
        // Otherwise its presence would say nothing about this run.
        QFile::remove(bgl);
        QStringList args = {QStringLiteral("compile"), c.file, bgl};
        if (c.force)
            args << QStringLiteral("--force");
        const Outcome r = run(args);
        const std::string what = args.join(u' ').toStdString();
        EXPECT_EQ(r.status, c.status) << what << '\n' << r.err.constData();
        EXPECT_EQ(QFileInfo::exists(bgl), c.compiled) << what;
        EXPECT_EQ(r.out.contains("bglcomp: done"), c.compiled) << what << ": the compiler ran";
        EXPECT_TRUE(r.err.contains(c.saysOnStderr)) << what << '\n' << r.err.constData();
        if (c.file == warned) {
            EXPECT_FALSE(r.err.contains("error")) << r.err.constData();
        }
    }
}

TEST(EditorCommandLine, HelpAndVersionNeedNoDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A value such as offscreen would let Qt start without a display, so it is removed along with
    // the two display variables. The options must then be answered before a window system is
    // needed.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const auto& [option, says] : {std::pair{"--version", "halvoret-xml " HX_VERSION_STRING},
                                       std::pair{"--help", "--app-folder <DIR>"}}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HX_BINARY_DIR "/app/halvoret-xml"), {QString::fromLatin1(option)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(p.exitCode(), 0) << option << p.readAllStandardError().constData();
        EXPECT_TRUE(p.readAllStandardOutput().contains(says)) << option;
    }
}

// Stopped by a logout or a service manager, the editor closes as its close
// control closes it: config.xml is written and its undo lock let go, where
// the signal used to end it on the spot.
TEST(EditorProcess, ATerminationSignalShutsItDownAsItsCloseControlDoes)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the editor needs a display";
    // Declared before the process, so it is destroyed after it: if an assertion ends the test
    // early, the QProcess destructor kills the editor before the folder is removed.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.xml"));
    test::writeFile(dir.filePath(QStringLiteral("generic.xml")),
                    test::readFile(kDemo + QStringLiteral("/generic.xml")));
    // The whole config is written on one line. The last check looks for the tree's element on a
    // line of its own between CRLF endings, which this text does not contain, so it can pass only
    // once the editor has written the file again.
    test::writeFile(config, "<Configuration><FsPath>" HX_BINARY_DIR "/demo-sim</FsPath><MDLPath/><XMLPath/>"
                            "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/><frmObjProp align=\"4\" "
                            "docked=\"1\" visible=\"1\"/><frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"
                            "</Configuration>");
    QProcess editor;
    editor.start(QStringLiteral(HX_BINARY_DIR "/app/halvoret-xml"),
                 {QStringLiteral("--app-folder"), dir.path()});
    ASSERT_TRUE(editor.waitForStarted(30000));
    // Its snapshot lock is taken during start-up, once the signals are its own.
    const QString lock = dir.filePath(QStringLiteral("undo.lock"));
    QElapsedTimer waited;
    waited.start();
    // waitForFinished(50) serves as a short pause that also lets QProcess notice an exit. The loop
    // ends when the lock appears, when the editor stops early, or after 30 seconds, and the next
    // assertion tells the first case from the others.
    while (!QFile::exists(lock) && editor.state() == QProcess::Running && waited.elapsed() < 30000)
        editor.waitForFinished(50);
    ASSERT_TRUE(QFile::exists(lock)) << editor.readAllStandardError().constData();
    ASSERT_EQ(::kill(pid_t(editor.processId()), SIGTERM), 0);
    ASSERT_TRUE(editor.waitForFinished(30000));
    // A process ended by the signal itself is reported as CrashExit, so NormalExit shows that the
    // editor handled the signal and left through its own shutdown.
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_TRUE(
        test::readFile(config).contains("\r\n<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>\r\n"))
        << "the shut-down wrote config.xml";
}

TEST_F(Cli, RenderDrawsTheBuildingAsThePreviewDoesAndThePictureOfALibraryObject)
{
    // Puts a test's own options after the file and the output path, which the calls here have in
    // common.
    const auto render = [&](const QStringList& extra, const QString& out) {
        return run(QStringList{QStringLiteral("render"), demoFile, QStringLiteral("-o"), out} + extra);
    };
    const QString front = dir.filePath(QStringLiteral("front.png"));
    const QString turned = dir.filePath(QStringLiteral("turned.png"));
    const Outcome a = render(
        {QStringLiteral("--object"), QStringLiteral("3"), QStringLiteral("--size"), QStringLiteral("128")},
        front);
    ASSERT_EQ(a.status, 0) << a.err.constData();
    // The same object and size in the form with an equals sign, so both ways of writing an option
    // are covered. Only the angle differs from the first picture.
    const Outcome b = render({QStringLiteral("--object=3"), QStringLiteral("--size=128"),
                              QStringLiteral("--angle"), QStringLiteral("45")},
                             turned);
    ASSERT_EQ(b.status, 0) << b.err.constData();
    const QImage building(front);
    ASSERT_EQ(building.size(), QSize(128, 128));
    EXPECT_EQ(building.pixel(0, 0), qRgb(255, 255, 255)) << "the background is the preview's white";
    EXPECT_NE(building.pixel(64, 64), qRgb(255, 255, 255)) << "the building stands in the middle";
    EXPECT_NE(QImage(turned), building) << "the angle turns it";

    const QString picture = dir.filePath(QStringLiteral("house.png"));
    // Object 1 is a library object, whose picture is looked up by its key in the pics folder of
    // the app folder. The same command is run before and after the picture is put there.
    const Outcome none = render(
        {QStringLiteral("--object"), QStringLiteral("1"), QStringLiteral("--size"), QStringLiteral("64")},
        picture);
    EXPECT_EQ(none.status, 1) << "the app folder has no pics yet";
    EXPECT_TRUE(none.err.contains("no picture of ce97888c4988454d39db07a908b86dab")) << none.err.constData();
    QDir().mkpath(app + QStringLiteral("/pics"));
    const QString bmp = QStringLiteral("/pics/ce97888c4988454d39db07a908b86dab.bmp");
    ASSERT_TRUE(QFile::copy(kDemo + bmp, app + bmp));
    const Outcome c = render(
        {QStringLiteral("--object"), QStringLiteral("1"), QStringLiteral("--size"), QStringLiteral("64")},
        picture);
    ASSERT_EQ(c.status, 0) << c.err.constData();
    // The expected picture is scaled to a square without regard to its proportions, as --size
    // gives both sides. The conversion is needed because QImage's comparison also takes the pixel
    // format into account.
    EXPECT_EQ(QImage(picture), QImage(kDemo + bmp)
                                   .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32));
}

TEST_F(Cli, RenderWithoutADisplaySaysThatOpenGlIsMissing)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Removed because a platform set here could provide a way to draw without a display, and the
    // missing OpenGL would not come up.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString out = dir.filePath(QStringLiteral("none.png"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kCli, {QStringLiteral("render"), demoFile, QStringLiteral("--object"), QStringLiteral("3"),
                   QStringLiteral("-o"), out, QStringLiteral("--app-folder"), app});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The failure has to be a message and status 1. Qt ends a program abruptly when it cannot
    // start its platform, which would show here as a crash.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("OpenGL"));
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(Cli, SpeaksTheUsersLanguage)
{
    // A Dutch user reads Dutch; without a translation of the language the texts stay English.
    const std::pair<const char*, const char*> cases[] = {
        {"nl_NL.UTF-8", "missing.xml: bestand bestaat niet"},
        {"de_DE.UTF-8", "missing.xml: no such file"},
    };
    for (const auto& [lang, said] : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG, so a value inherited from the user's own
        // session would decide the language in its place.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kCli, {QStringLiteral("list"), dir.filePath(QStringLiteral("missing.xml")),
                       QStringLiteral("--app-folder"), app});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2) << lang;
        EXPECT_TRUE(p.readAllStandardError().contains(said)) << lang;
    }
}
