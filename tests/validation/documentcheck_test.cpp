// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/documentcheck.h"

#include "app/session.h"
#include "validation/guidtext.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace hx;

namespace {
const QByteArray kKnown = "ce97888c4988454d39db07a908b86dab";
const QByteArray kModel = "6f1b2c3d4e5f40718293a4b5c6d7e8f9";
const QByteArray kPlace = "lat=\"52.3\" lon=\"4.7\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"90\"";

QByteArray object(const QByteArray& child, const QByteArray& place = kPlace)
{
    return "<!--Object-->\n<SceneryObject " + place + ">\n" + child + "\n</SceneryObject>\n";
}

QByteArray library(const QByteArray& guid = kKnown, const QByteArray& scale = "1.0")
{
    return "<LibraryObject name=\"" + guid + "\" scale=\"" + scale + "\"/>";
}

QByteArray building(const QByteArray& textures, const QByteArray& shape)
{
    return "<GenericBuilding scale=\"1.0\" " + textures + ">\n" + shape + "\n</GenericBuilding>";
}

const QByteArray kTextures = "bottomTexture=\"18\" windowTexture=\"32\" topTexture=\"18\" roofTexture=\"25\"";

QByteArray rectangular(const QByteArray& sizeX = "40", const QByteArray& repeat = "256")
{
    return "<RectangularBuilding roofType=\"FLAT\" sizeX=\"" + sizeX +
           "\" sizeZ=\"40\" sizeBottomY=\"10\" textureIndexBottomX=\"" + repeat +
           "\" sizeWindowY=\"80\" sizeTopY=\"10\"/>";
}

QByteArray multiSided(const QByteArray& sides)
{
    return "<MultiSidedBuilding buildingSides=\"" + sides +
           "\" smoothing=\"FALSE\" sizeX=\"40\" sizeZ=\"40\" sizeBottomY=\"10\" sizeWindowY=\"80\" "
           "sizeTopY=\"10\" sizeRoofY=\"0\"/>";
}

QByteArray place(const char* lat, const char* lon = "4.7", const char* alt = "0M", const char* heading = "90")
{
    return QByteArray("lat=\"") + lat + "\" lon=\"" + lon + "\" alt=\"" + alt + "\" heading=\"" + heading +
           "\"";
}

// A placement file as a save writes it: line 1 the root, then per object its
// comment, its start tag on line 3 + 4k, its kind element, its end tag.
QByteArray file(const QByteArray& body)
{
    return "<FSData version=\"9.0\">\n" + body + "</FSData>\n";
}

// An app folder with a catalogue of one library object and one effect, and a
// model file beside the placement file.
struct Check : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;
    QString modelFile = app.file(QStringLiteral("scenery/hangar.mdl"));

    void SetUp() override
    {
        const QString sim = test::layOutCatalogue(app, session,
                                                  "<Library><LibraryObject><Name>house</Name><GUID>" +
                                                      kKnown + "</GUID></LibraryObject></Library>");
        test::writeFile(sim + QStringLiteral("/effects/FX_Beacon.fx"), "");
        test::writeFile(modelFile, "MDL");
    }
    QByteArray modelData(const QString& path) const
    {
        return "<!--Object definition-->\n<ModelData name=\"" + kModel + "\" sourceFile=\"" + path.toUtf8() +
               "\"/>\n";
    }
    std::vector<Problem> check(const QByteArray& xml)
    {
        const XmlLoadResult loaded = session.document.loadBuffer(xml);
        EXPECT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_TRUE(session.catalogue.rescanObjTree());
        return checkDocument(session.document, {&session.catalogue, app.file(QStringLiteral("scenery"))});
    }
};

QString describe(const std::vector<Problem>& problems)
{
    QString all;
    for (const Problem& p : problems)
        all +=
            QStringLiteral("[%1 line %2 row %3: %4] ").arg(p.code()).arg(p.line).arg(p.row()).arg(p.message);
    return all;
}

struct OneProblem
{
    const char* what;
    QByteArray body;
    const char* code;
    int line;
    int row; // 0: not a placed object
};
} // namespace

TEST_F(Check, EachFixtureGivesExactlyItsProblemOnItsLine)
{
    const QByteArray second = object(library(), place("52.31"));
    const QByteArray used = object(library(kModel));
    const std::vector<OneProblem> cases = {
        {"comma as decimal point", object(library(), place("52,3")), "HX101", 3, 1},
        {"letters in a repeat count", object(building(kTextures, rectangular("40", "2x"))), "HX101", 5, 1},
        {"sides not whole", object(building(kTextures, multiSided("3.5"))), "HX101", 5, 1},
        {"latitude past the pole", object(library(), place("90.5")), "HX102", 3, 1},
        {"longitude past the date line", object(library(), place("52.3", "-180.01")), "HX102", 3, 1},
        {"heading past a full turn", object(library(), place("52.3", "4.7", "0M", "361")), "HX102", 3, 1},
        {"pitch", object(library(), "lat=\"52.3\" lon=\"4.7\" alt=\"0M\" pitch=\"-400\""), "HX102", 3, 1},
        {"scale zero", object(library(kKnown, "0")), "HX102", 4, 1},
        {"footprint zero", object(building(kTextures, rectangular("0"))), "HX102", 5, 1},
        {"two sides", object(building(kTextures, multiSided("2"))), "HX102", 5, 1},
        {"texture past the table",
         object(building("bottomTexture=\"86\" windowTexture=\"32\" topTexture=\"18\" roofTexture=\"25\"",
                         rectangular())),
         "HX107", 4, 1},
        {"no altitude", object(library(), "lat=\"52.3\" lon=\"4.7\""), "HX103", 3, 1},
        {"effect without a name", object("<Effect effectParams=\"\"/>"), "HX103", 4, 1},
        {"trigger vertex without biasZ",
         object("<Trigger type=\"REFUEL_REPAIR\">\n<Fuel type=\"100\" availability=\"YES\"/>\n"
                "<Vertex biasX=\"-10\"/>\n</Trigger>"),
         "HX103", 6, 1},
        {"short GUID", object(library("0123")), "HX104", 4, 1},
        {"model file missing", object(library(kModel)) + modelData(QStringLiteral("C:\\gone\\shed.mdl")),
         "HX105", 7, 0},
        {"altitude unit", object(library(), place("52.3", "4.7", "12X")), "HX106", 3, 1},
        {"unknown library object", object(library("0123456789abcdef0123456789abcdef")), "HX201", 4, 1},
        {"unknown effect", object("<Effect effectName=\"fx_nothere.fx\" effectParams=\"\"/>"), "HX202", 4, 1},
        {"placed twice", object(library()) + object(library()), "HX203", 7, 2},
        {"typo in a coordinate", object(library()) + second + object(library(), place("53.3")), "HX204", 11,
         3},
        {"model nobody places", object(library()) + modelData(QStringLiteral("hangar.mdl")), "HX205", 7, 0},
        {"model placed, file found", used + modelData(modelFile), nullptr, 0, 0},
    };
    for (const OneProblem& c : cases) {
        const std::vector<Problem> problems = check(file(c.body));
        if (!c.code) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << describe(problems).toStdString();
            continue;
        }
        if (problems.size() != 1) {
            ADD_FAILURE() << c.what << ": " << describe(problems).toStdString();
            continue;
        }
        const Problem& p = problems.front();
        EXPECT_EQ(p.code(), QLatin1String(c.code)) << c.what;
        EXPECT_EQ(p.line, c.line) << c.what;
        EXPECT_EQ(p.row(), c.row) << c.what;
        EXPECT_TRUE(p.message.contains(QStringLiteral(": "))) << c.what << " says what to do";
    }
}

TEST_F(Check, ProblemsNameTheirObjectAndSeverity)
{
    const std::vector<Problem> problems = check(file(object(library(kKnown, "-1")) + object(library("0123")) +
                                                     object(library(), place("52.3", "4.7", "0M", "91"))));
    ASSERT_EQ(problems.size(), 2u) << describe(problems).toStdString();
    EXPECT_EQ(problems[0].objectName, QStringLiteral("house"));
    EXPECT_EQ(problems[0].severity(), Severity::Error);
    EXPECT_EQ(problems[1].objectName, QStringLiteral("!unknown!"));
    EXPECT_EQ(problems[1].row(), 2);
    const ProblemCounts counts = countProblems(problems);
    EXPECT_EQ(counts.errors, 2);
    EXPECT_EQ(problemCountsText(counts), QStringLiteral("2 errors, 0 warnings"));
    EXPECT_EQ(problemCountsText({1, 1}), QStringLiteral("1 error, 1 warning"));
}

// Forms that look odd but that the compiler and the simulator take.
TEST_F(Check, AcceptedFormsGiveNoProblem)
{
    const QByteArray dashed = "{c545a270-e2ec-11d2-9c84-00105a0ce62a}";
    test::writeFile(app.file(QStringLiteral("generic.xml")),
                    "<Library><LibraryObject><Name>house</Name><GUID>" + kKnown +
                        "</GUID></LibraryObject><LibraryObject><Name>hangar</Name>"
                        "<GUID>c545a27011d2e2ec1000849c2ae60c5a</GUID></LibraryObject></Library>");
    const std::vector<Problem> problems = check(file(
        object(library(dashed)) + object(library("{" + kKnown.toUpper() + "}"), place("52.3001")) +
        object("<NoCrash/>\n<Effect effectName=\" fx_beacon\" effectParams=\"\"/>", place("52.3002")) +
        object(library(), "lat=\" 52.3003 \" lon=\"+4.7\" alt=\"-1.5e1F\" heading=\"-0.000055\"") +
        object("<Windsock poleHeight=\"5.5\"/>", place("52.3004")) +
        object("<SimObject containerTitle=\"Windmill\"/>", place("52.3005", "4.7", "0.00000000000000"))));
    EXPECT_TRUE(problems.empty()) << describe(problems).toStdString();
}

TEST_F(Check, NeverChangesTheDocument)
{
    check(file(object(library("0123", "x"), place("x", "y", "z", "w")) +
               modelData(QStringLiteral("gone.mdl"))));
    const QByteArray before = session.document.serialized();
    const std::vector<Problem> problems =
        checkDocument(session.document, {&session.catalogue, app.file(QStringLiteral("scenery"))});
    EXPECT_GE(problems.size(), 6u) << describe(problems).toStdString();
    EXPECT_EQ(session.document.serialized(), before);
}

TEST_F(Check, WithoutACatalogueOnlyTheCatalogueWarningsGo)
{
    check(file(object(library("0123456789abcdef0123456789abcdef")) + object(library("0123"))));
    const std::vector<Problem> problems = checkDocument(session.document, {});
    ASSERT_EQ(problems.size(), 1u) << describe(problems).toStdString();
    EXPECT_EQ(problems[0].code(), QStringLiteral("HX104"));
    EXPECT_EQ(problems[0].objectName, QStringLiteral("0123")); // the key stands for the name
}

TEST_F(Check, UnreadableFileIsOneProblem)
{
    const QString broken = app.file(QStringLiteral("broken.xml"));
    test::writeFile(broken, "<FSData>\n<SceneryObject lat=\"1\">\n</FSData>\n");
    const std::vector<Problem> problems = checkFile(broken, {&session.catalogue, {}});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].code(), QStringLiteral("HX100"));
    EXPECT_EQ(problems[0].severity(), Severity::Error);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_EQ(problems[0].row(), 0);
    EXPECT_EQ(checkFile(app.file(QStringLiteral("none.xml")), {}).size(), 1u);
}

TEST_F(Check, TheDemoFileHasNoProblems)
{
    const QString demo = test::sourceDir() + QStringLiteral("/demo");
    QFile::remove(app.file(QStringLiteral("generic.xml")));
    ASSERT_TRUE(QFile::copy(demo + QStringLiteral("/generic.xml"), app.file(QStringLiteral("generic.xml"))));
    session.config.createDefaults(demo + QStringLiteral("/sim"));
    QByteArray sample = test::readFile(demo + QStringLiteral("/demo-scenery.xml.in"));
    ASSERT_FALSE(sample.isEmpty());
    sample.replace("@DEMO_MODEL@",
                   QDir::toNativeSeparators(demo + QStringLiteral("/demo_hangar.mdl")).toUtf8());
    const std::vector<Problem> problems = check(sample);
    EXPECT_TRUE(problems.empty()) << describe(problems).toStdString();
}

// The stock objects as an FS2004 catalogue lists them: 32 digits. Real files
// write them braced with dashes.
TEST_F(Check, RealFilesWithTheStockLibraryGiveNoErrors)
{
    const std::vector<test::StockObject> objects = test::stockObjects();
    ASSERT_FALSE(objects.empty());
    QByteArray generic = "<Library>";
    for (const test::StockObject& object : objects) {
        const std::optional<Guid> g = parseGuid(object.braced.toLatin1().constData());
        ASSERT_TRUE(g) << object.braced.toStdString();
        QByteArray digits;
        for (std::uint32_t w : g->words)
            digits += QByteArray::number(w, 16).rightJustified(8, '0');
        generic += "<LibraryObject><Name>" + object.name.toHtmlEscaped().toUtf8() + "</Name><GUID>" + digits +
                   "</GUID></LibraryObject>";
    }
    test::writeFile(app.file(QStringLiteral("generic.xml")), generic + "</Library>");
    for (const char* name : {"placement/LEAB_ADEP5_ARV187.xml", "placement/newer-sim-objects.xml"}) {
        const std::vector<Problem> problems = check(test::readFile(test::realworld(QLatin1String(name))));
        std::vector<Problem> errors;
        int unknownObjects = 0;
        for (const Problem& p : problems) {
            if (p.severity() == Severity::Error)
                errors.push_back(p);
            unknownObjects += p.check == CheckId::UnknownLibraryObject;
        }
        EXPECT_TRUE(errors.empty()) << name << ": " << describe(errors).toStdString();
        EXPECT_LT(unknownObjects, session.document.objectCount() / 2) << name;
    }
}

TEST(GuidText, BothFormsNameTheSameGuid)
{
    const std::optional<Guid> words = parseGuid("c545a27011d2e2ec1000849c2ae60c5a");
    ASSERT_TRUE(words);
    for (const char* same : {"{c545a270-e2ec-11d2-9c84-00105a0ce62a}", "C545A270-E2EC-11D2-9C84-00105A0CE62A",
                             "{c545a27011d2e2ec1000849c2ae60c5a}", " c545a27011d2e2ec1000849c2ae60c5a "}) {
        const std::optional<Guid> g = parseGuid(same);
        ASSERT_TRUE(g) << same;
        EXPECT_TRUE(*g == *words) << same;
    }
    for (const char* bad : {"", "0123", "c545a27011d2e2ec1000849c2ae60c5", "c545a27011d2e2ec1000849c2ae60c5g",
                            "{c545a270-e2ec-11d2-9c84-00105a0ce62a", "c545a270_e2ec_11d2_9c84_00105a0ce62a",
                            "{{c545a27011d2e2ec1000849c2ae60c5a}}", "c545a27011d2e2ec1000849c2ae60c5\xe9"})
        EXPECT_FALSE(parseGuid(bad)) << bad;
}

// Numbers are read to their last digit, however they are written: a value a
// hair past a limit is past it, blanks and a plus sign change nothing, and
// one value written two ways (52.30 and 52.3, -0 and 0) is one value.
TEST_F(Check, NumbersAreReadToTheLastDigitInAnyForm)
{
    const struct Case
    {
        const char* lat;
        const char* heading;
        const char* code; // nullptr: no problem
    } cases[] = {
        {"90", "0", nullptr},
        {"90.000000000001", "0", "HX102"},     // 15 digits
        {"90.0000000000000001", "0", nullptr}, // beyond a double's reach: 90
        {"90.00000000000002", "0", "HX102"},   // 16 digits, still past it
        {" 89.5\t", "0", nullptr},
        {"+89.5", "+360", nullptr},
        {"-90.", "-360.0", nullptr},
        {".5", "-360.000000000001", "HX102"},
        {"8.95e1", "0", nullptr},
        {"1e999", "0", "HX101"},
        {"89.5.1", "0", "HX101"},
        {"- 89", "0", "HX101"},
        {"0x10", "0", "HX101"},
        {"inf", "0", "HX101"},
        {"1234567890123456789", "0", "HX102"}, // too many digits for a quick reading
    };
    for (const Case& c : cases) {
        const std::vector<Problem> problems =
            check(file(object(library(), QByteArray("lat=\"") + c.lat +
                                             "\" lon=\"4.7\" alt=\"0M\" heading=\"" + c.heading + "\"")));
        const std::string what = std::string(c.lat) + " / " + c.heading;
        if (!c.code) {
            EXPECT_TRUE(problems.empty()) << what << ": " << describe(problems).toStdString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << what << ": " << describe(problems).toStdString();
        EXPECT_EQ(problems[0].code(), QLatin1String(c.code)) << what;
    }
    const struct Twice
    {
        const char* first;
        const char* second;
    } twice[] = {
        {"lat=\"52.30\" lon=\"4.7\" alt=\"0M\" heading=\"0\"", "lat=\"52.3\" lon=\"4.70\" alt=\"0M\""},
        {"lat=\"52.3\" lon=\"4.7\" alt=\"0M\" heading=\"-0\"",
         "lat=\"+52.3\" lon=\" 4.7\" alt=\"0M\" heading=\"0.0\""},
        {"lat=\"52.3\" lon=\"4.7\" alt=\"0M\" heading=\"90\"",
         "lat=\"5.23e1\" lon=\"4.7\" alt=\"0M\" heading=\"90\""}};
    for (const Twice& t : twice) {
        const std::vector<Problem> problems =
            check(file(object(library(), t.first) + object(library(), t.second)));
        ASSERT_EQ(problems.size(), 1u) << t.second << ": " << describe(problems).toStdString();
        EXPECT_EQ(problems[0].code(), QLatin1String("HX203")) << t.second;
        EXPECT_EQ(problems[0].row(), 2) << t.second;
    }
}

// One file whose objects write their attributes in orders of their own, with
// names that begin like the ones the rules know and more attributes than most
// elements have: each object's fault is found on its own attribute, and no
// attribute is taken for the one that stood at its place in an earlier object.
TEST_F(Check, AttributesAreKnownByNameWhateverTheirOrder)
{
    QByteArray many;
    for (int i = 0; i < 30; ++i)
        many += "a" + QByteArray::number(i) + "=\"95\" ";
    const struct Row
    {
        QByteArray place;
        QByteArray kind;
        const char* code; // nullptr: no problem
        const char* attribute;
    } rows[] = {
        {kPlace, library(), nullptr, ""},
        {"lat=\"52.31\" lon=\"4.7\" alt=\"0M\" pitchX=\"999\" pitch=\"0\"", library(), nullptr, ""},
        {"lat=\"52.32\" lon=\"4.7\" alt=\"0M\" pitch=\"500\"", library(), "HX102", "pitch"},
        {"lat=\"52.33\" lon=\"4.7\" alt=\"0M\" pitc=\"999\" bank=\"0\"", library(), nullptr, ""},
        {"lon=\"4.7\" lat=\"95\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"90\"", library(), "HX102",
         "lat"},
        {"alt=\"0M\" heading=\"400\" lat=\"52.30\" lon=\"4.71\"", library(), "HX102", "heading"},
        {"lat=\"52.35\" lon=\"4.7\" latitude=\"0\" heading=\"90\"", library(), "HX103", ""},
        {many + "lat=\"52.41\" lon=\"4.7\" alt=\"0M\" heading=\"999\"", library(), "HX102", "heading"},
        {"scale=\"0\" lat=\"52.36\" lon=\"4.7\" alt=\"0M\"",
         "<LibraryObject scale=\"2\" name=\"" + kKnown + "\"/>", nullptr, ""},
        {"lat=\"52.37\" lon=\"4.7\" alt=\"0M\"", "<LibraryObject scale=\"0\" name=\"" + kKnown + "\"/>",
         "HX102", "scale"},
        {"lat=\"52.38\" lon=\"4.7\" alt=\"0M\"", building(kTextures, rectangular()), nullptr, ""},
        {"lat=\"52.39\" lon=\"4.7\" alt=\"0M\"",
         building(kTextures, "<RectangularBuilding textureIndexBottomX=\"2x\" roofType=\"FLAT\" sizeX=\"40\" "
                             "sizeZ=\"40\" sizeBottomY=\"10\" sizeWindowY=\"80\" sizeTopY=\"10\"/>"),
         "HX101", "textureIndexBottomX"},
        {"lat=\"52.40\" lon=\"4.7\" alt=\"0M\"",
         building(kTextures,
                  "<RectangularBuilding sizeZ=\"40\" sizeX=\"0\" roofType=\"FLAT\" sizeBottomY=\"10\" "
                  "sizeWindowY=\"80\" sizeTopY=\"10\" textureIndexRoofX=\"256\"/>"),
         "HX102", "sizeX"},
    };
    QByteArray body;
    for (const Row& r : rows)
        body += object(r.kind, r.place);
    const std::vector<Problem> problems = check(file(body));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::vector<const Problem*> own;
        for (const Problem& p : problems) {
            if (p.row() == int(i) + 1)
                own.push_back(&p);
        }
        const std::string what = "row " + std::to_string(i + 1) + ": " + describe(problems).toStdString();
        if (!rows[i].code) {
            EXPECT_TRUE(own.empty()) << what;
            continue;
        }
        ASSERT_EQ(own.size(), 1u) << what;
        EXPECT_EQ(own[0]->code(), QLatin1String(rows[i].code)) << what;
        EXPECT_EQ(own[0]->attribute, QLatin1String(rows[i].attribute)) << what;
    }
    const auto faulty = std::count_if(std::begin(rows), std::end(rows), [](const Row& r) { return r.code; });
    EXPECT_EQ(problems.size(), std::size_t(faulty)) << describe(problems).toStdString();
}

// The messages of one file with several problems of a kind, each naming its
// own value and its own rule's limits, the same limit the same way each time.
TEST_F(Check, EachProblemSaysItsValueAndItsLimits)
{
    const struct Row
    {
        QByteArray object;
        const char* message;
    } rows[] = {
        {object(library(), place("95")), "lat is 95, outside -90 to 90: enter a value from -90 to 90."},
        {object(library(), place("52.3", "200")),
         "lon is 200, outside -180 to 180: enter a value from -180 to 180."},
        {object(library(), place("52.31", "4.7", "0M", "400")),
         "heading is 400, outside -360 to 360: enter a value from -360 to 360."},
        {object(library(), place("-90.5")), "lat is -90.5, outside -90 to 90: enter a value from -90 to 90."},
        {object(building(kTextures, multiSided("2")), place("52.32")),
         "buildingSides is 2: enter 3 or more."},
        {object(
             building(kTextures,
                      "<RectangularBuilding roofType=\"FLAT\" sizeX=\"40\" sizeZ=\"40\" sizeBottomY=\"-1\" "
                      "sizeWindowY=\"80\" sizeTopY=\"10\"/>"),
             place("52.33")),
         "sizeBottomY is -1: enter 0 or more."},
        {object(library(kKnown, "-0.5"), place("52.34")), "scale is -0.5: enter a value greater than 0."},
        {object(library(), "lat=\"52.35\" lon=\"4.7\" alt=\"0M\" bank=\"12,5\""),
         "bank \"12,5\" is not a number: write it with digits and \".\" as the decimal point."},
    };
    QByteArray body;
    for (const Row& r : rows)
        body += r.object;
    const std::vector<Problem> problems = check(file(body));
    ASSERT_EQ(problems.size(), std::size(rows)) << describe(problems).toStdString();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(problems[i].row(), int(i) + 1) << describe(problems).toStdString();
        EXPECT_EQ(problems[i].message, QString::fromUtf8(rows[i].message)) << i;
    }
    // Two far off: each says the same middle.
    const std::vector<Problem> far =
        check(file(object(library(), place("52.3")) + object(library(), place("53.3")) +
                   object(library(), place("52.31")) + object(library(), place("52.32")) +
                   object(library(), place("52.3", "6.3"))));
    ASSERT_EQ(far.size(), 2u) << describe(far).toStdString();
    EXPECT_EQ(far[0].message,
              QStringLiteral("110 km from the middle of the file's objects (52.31, 4.7): check lat "
                             "and lon for a typing mistake."));
    EXPECT_EQ(far[1].message,
              QStringLiteral("109 km from the middle of the file's objects (52.31, 4.7): check lat "
                             "and lon for a typing mistake."));
}
