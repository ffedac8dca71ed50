// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/xmlservices.h"
#include "document/objectfragment.h"
#include "document/pasteplan.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"
#include "document/savedformlines.h"

#include "testsupport.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

using namespace hx;

namespace {
const char* kFile = "<FSData version=\"9.0\">"
                    "<!--Object 1--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"M1\" "
                    "scale=\"1\"/></SceneryObject>"
                    "<!--Object 2--><SceneryObject lat=\"2\" lon=\"2\"><Effect effectName=\"fx_a.fx\" "
                    "effectParams=\"\"/></SceneryObject>"
                    "<!--Object 3--><SceneryObject lat=\"3\" lon=\"3\"><LibraryObject name=\"STOCK\" "
                    "scale=\"1\"/><AttachedObject><LibraryObject name=\"M2\" scale=\"1\"/></AttachedObject>"
                    "</SceneryObject>"
                    "<Airport><!--Object 4--><SceneryObject lat=\"4\" lon=\"4\"><LibraryObject name=\"M1\" "
                    "scale=\"2\"/></SceneryObject></Airport>"
                    "<!--Object definition of m1.mdl--><ModelData name=\"M1\" sourceFile=\"m1.mdl\"/>"
                    "<!--Object definition of m2.mdl--><ModelData name=\"M2\" sourceFile=\"m2.mdl\"/>"
                    "<!--Object definition of m3.mdl--><ModelData name=\"M3\" sourceFile=\"m3.mdl\"/>"
                    "</FSData>";

std::string raw(const pugi::xml_node& n)
{
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

// Each piece as "comment|element raw", to compare at a glance.
QStringList pieces(const std::vector<ObjectFragment::Piece>& list)
{
    QStringList out;
    for (const ObjectFragment::Piece& p : list)
        out << QString::fromUtf8(p.comment.value()) + u'|' + QString::fromStdString(raw(p.element));
    return out;
}

QStringList names(const std::vector<ObjectFragment::Piece>& list, const char* attribute)
{
    QStringList out;
    for (const ObjectFragment::Piece& p : list)
        out << QString::fromUtf8(p.element.attribute(attribute).value());
    return out;
}

QStringList objectRaws(const PlacementDocument& d)
{
    QStringList out;
    for (const pugi::xml_node& o : d.objects())
        out << QString::fromUtf8(commentText(o).toUtf8()) + u'|' + QString::fromStdString(raw(o));
    return out;
}

// A copy of a file of the shared set, loaded.
void loadCopy(PlacementDocument& d, QTemporaryDir& dir, const QString& source)
{
    const QString path = dir.filePath(QStringLiteral("copy.xml"));
    ASSERT_TRUE(QFile::copy(source, path));
    ASSERT_TRUE(d.loadFile(path).ok) << source.toStdString();
}
} // namespace

TEST(ObjectFragmentCopy, TakesObjectsWithCommentsAndTheModelsTheyNeedOnce)
{
    PlacementDocument d;
    ASSERT_TRUE(d.loadBuffer(kFile).ok);
    struct Case
    {
        std::vector<int> selected;
        QStringList comments;
        QStringList models;
    } cases[] = {
        {{0}, {"Object 1"}, {"M1"}},
        {{1}, {"Object 2"}, {}},                          // an effect needs no model
        {{2}, {"Object 3"}, {"M2"}},                      // placed by its attached object
        {{3, 0, 0, 3}, {"Object 1", "Object 4"}, {"M1"}}, // any order, twice, one model once
        {{0, 1, 2, 3}, {"Object 1", "Object 2", "Object 3", "Object 4"}, {"M1", "M2"}},
        {{-1, 7}, {}, {}}, // no such objects
    };
    for (const Case& c : cases) {
        const ObjectFragment f = ObjectFragment::ofObjects(d, c.selected);
        QStringList comments;
        for (const ObjectFragment::Piece& p : f.objects())
            comments << QString::fromUtf8(p.comment.value());
        EXPECT_EQ(comments, c.comments) << c.selected.size();
        EXPECT_EQ(names(f.models(), "name"), c.models) << c.selected.size();
        // Each model keeps its own comment.
        for (const ObjectFragment::Piece& m : f.models())
            EXPECT_TRUE(
                QString::fromUtf8(m.comment.value()).startsWith(QStringLiteral("Object definition of")));
    }
}

TEST(ObjectFragmentCopy, AnObjectHeldByAnotherComesOnlyWithIt)
{
    PlacementDocument d;
    ASSERT_TRUE(
        d.loadBuffer("<FSData><!--outer--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"a\"/>"
                     "<!--inner--><SceneryObject lat=\"2\" lon=\"2\"><LibraryObject name=\"b\"/>"
                     "</SceneryObject></SceneryObject><!--next--><SceneryObject lat=\"3\" lon=\"3\">"
                     "<LibraryObject name=\"c\"/></SceneryObject></FSData>")
            .ok);
    const ObjectFragment f = ObjectFragment::ofObjects(d, {0, 1, 2});
    ASSERT_EQ(f.objects().size(), 2u);
    EXPECT_EQ(raw(f.objects()[0].element), raw(d.object(0)));
    EXPECT_STREQ(f.objects()[1].comment.value(), "next");
    // The held one alone is taken alone; the one after the holder is no longer held.
    const ObjectFragment inner = ObjectFragment::ofObjects(d, {1, 2});
    ASSERT_EQ(inner.objects().size(), 2u);
    EXPECT_STREQ(inner.objects()[0].comment.value(), "inner");
    EXPECT_STREQ(inner.objects()[1].comment.value(), "next");
}

// The copied text is the saved file's own lines of those objects, for every
// object of the demo and of a real file written by another tool (indented,
// one attribute per line, ISO-8859-1, flags and nested objects).
TEST(ObjectFragmentCopy, TextIsTheSavedLinesOfEachObject)
{
    int commented = 0;
    for (const QString& source : {test::sourceDir() + QStringLiteral("/demo/demo-scenery.xml.in"),
                                  test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"))}) {
        QTemporaryDir dir;
        PlacementDocument d;
        loadCopy(d, dir, source);
        // Both files hold only Latin-1 letters, and a save writes them in their encoding.
        const QStringList saved = QString::fromLatin1(d.formatted()).split(QStringLiteral("\r\n"));
        const SavedFormLines lines = savedFormLines(d.xml());
        ASSERT_EQ(int(lines.objects.size()), d.objectCount());
        // The saved lines of an object or a model, its comment first.
        const auto linesOf = [&](const pugi::xml_node& element, const LineSpan& span) {
            const int first = span.first - (objectComment(element) ? 1 : 0);
            return saved.mid(first - 1, span.last - first + 1);
        };
        for (int i = 0; i < d.objectCount(); ++i) {
            if (lines.enclosing[size_t(i)] >= 0)
                continue; // comes with the object that holds it
            commented += bool(objectComment(d.object(i)));
            const ObjectFragment f = ObjectFragment::ofObjects(d, {i});
            QStringList expected = linesOf(d.object(i), lines.objects[size_t(i)]);
            for (const ObjectFragment::Piece& m : f.models()) {
                const auto k =
                    std::find_if(lines.modelElements.begin(), lines.modelElements.end(),
                                 [&](const pugi::xml_node& e) { return raw(e) == raw(m.element); });
                ASSERT_NE(k, lines.modelElements.end());
                expected += linesOf(*k, lines.models[size_t(k - lines.modelElements.begin())]);
            }
            EXPECT_EQ(f.text(), expected.join(QStringLiteral("\r\n")) + "\r\n")
                << source.toStdString() << " object " << i;
        }
    }
    EXPECT_GT(commented, 0);
}

TEST(ObjectFragmentRead, FormsOfTextIn)
{
    const QString object = QStringLiteral("<SceneryObject lat=\"1\" lon=\"2\"><LibraryObject name=\"M1\"/>"
                                          "</SceneryObject>");
    const QString model = QStringLiteral("<ModelData name=\"M1\" sourceFile=\"m1.mdl\"/>");
    struct Case
    {
        const char* what;
        QString text;
        int objects, models, leftOut;
        QString firstComment;
    } cases[] = {
        {"whole file, declared Latin-1 (ignored in text)",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<FSData version=\"9.0\">\r\n<!--Größe-->\r\n" +
             object + "\r\n<!--def-->\r\n" + model + "\r\n</FSData>\r\n",
         1, 1, 0, QStringLiteral("Größe")},
        {"FSData fragment", "<FSData>" + object + object + "</FSData>", 2, 0, 0, QString()},
        {"bare elements", "<!--a-->" + object + "\n<!--b-->" + object + model, 2, 1, 0, QStringLiteral("a")},
        {"bare, behind a declaration, a mark and blanks",
         QChar(0xFEFF) + QStringLiteral("<?xml version=\"1.0\"?>\n\n  ") + object + "  \n", 1, 0, 0,
         QString()},
        {"indented, attribute per line",
         "<FSData>\n   <!--c-->\n   <SceneryObject\n      lat=\"1\"\n      lon=\"2\">\n"
         "      <LibraryObject name=\"x\"/>\n   </SceneryObject>\n</FSData>",
         1, 0, 0, QStringLiteral("c")},
        {"nested in an Airport, beside an exclusion",
         "<FSData><ExclusionRectangle/><Airport><!--in-->" + object + "</Airport></FSData>", 1, 0, 2,
         QStringLiteral("in")},
        {"object holding an object", "<SceneryObject lat=\"1\" lon=\"1\">" + object + "</SceneryObject>", 1,
         0, 0, QString()},
        {"no object", "<FSData version=\"9.0\"/>", 0, 0, 0, QString()},
        {"models only", model, 0, 1, 0, QString()},
        {"empty", QString(), 0, 0, 0, QString()},
    };
    for (const Case& c : cases) {
        const ObjectFragment::Read read = ObjectFragment::fromText(c.text);
        EXPECT_TRUE(read.ok()) << c.what << ": " << read.error.toStdString();
        EXPECT_EQ(int(read.fragment.objects().size()), c.objects) << c.what;
        EXPECT_EQ(int(read.fragment.models().size()), c.models) << c.what;
        EXPECT_EQ(read.leftOut, c.leftOut) << c.what;
        if (c.objects > 0) {
            EXPECT_EQ(QString::fromUtf8(read.fragment.objects()[0].comment.value()), c.firstComment)
                << c.what;
        }
    }
}

TEST(ObjectFragmentRead, JunkIsRefusedWithAReason)
{
    struct Case
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"Hello world", "text outside the XML elements"},
        {"see: <SceneryObject lat=\"1\" lon=\"1\"/> thanks", "text outside the XML elements"},
        {"<SceneryObject lat=\"1\" lon=\"1\"><LibraryObject></SceneryObject>", "no well-formed XML"},
        {"<SceneryObject lat=\"1\"\n lon=\"1\"", "line 2"},
        {"<SceneryObject lat=\"1\" lon=\"1\"/><?xml version=\"1.0\"?>",
         "declaration does not stand at the start"},
        {"<SceneryObject lat=\"1\" lon=\"1\"/><![CDATA[x]]>", "text outside the XML elements"},
        {"<a>&undefined;</a><", "no well-formed XML"},
    };
    for (const Case& c : cases) {
        const ObjectFragment::Read read = ObjectFragment::fromText(QString::fromUtf8(c.text));
        EXPECT_FALSE(read.ok()) << c.text;
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.says)))
            << c.text << " -> " << read.error.toStdString();
        EXPECT_TRUE(read.fragment.isEmpty()) << c.text;
    }
}

TEST(ObjectFragmentRead, BytesFollowTheirDeclaredEncoding)
{
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FSData><!--Stra\xDF"
                              "e--><SceneryObject lat=\"1\" lon=\"1\"/></FSData>";
    const ObjectFragment::Read read = ObjectFragment::fromBytes(latin1);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.fragment.objects().size(), 1u);
    EXPECT_EQ(QString::fromUtf8(read.fragment.objects()[0].comment.value()), QStringLiteral("Straße"));
    // The same bytes without their declaration are no UTF-8: refused, not garbled.
    const ObjectFragment::Read undeclared = ObjectFragment::fromBytes(latin1.mid(latin1.indexOf("<FSData")));
    EXPECT_FALSE(undeclared.ok());
    EXPECT_FALSE(ObjectFragment::fromBytes("<?xml version=\"1.0\" encoding=\"x-nothing\"?><FSData/>").ok());
}

// Copy, text, read, paste into an empty file: the same objects with the same
// comments and models, byte for byte, through both forms the clipboard holds.
TEST(ObjectFragmentRoundTrip, DemoAndRealAirportComeBackAlike)
{
    const QString demo = test::sourceDir() + QStringLiteral("/demo/demo-scenery.xml.in");
    const QString airport = test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"));
    for (const QString& source : {demo, airport}) {
        QTemporaryDir dir;
        PlacementDocument from;
        loadCopy(from, dir, source);
        std::vector<int> all(size_t(from.objectCount()));
        std::iota(all.begin(), all.end(), 0);
        const ObjectFragment copied = ObjectFragment::ofObjects(from, all);
        ASSERT_FALSE(copied.isEmpty());
        const ObjectFragment::Read reads[] = {ObjectFragment::fromText(copied.text()),
                                              ObjectFragment::fromBytes(copied.wholeFile(from.root()))};
        for (const ObjectFragment::Read& read : reads) {
            ASSERT_TRUE(read.ok()) << read.error.toStdString();
            EXPECT_EQ(pieces(read.fragment.objects()), pieces(copied.objects())) << source.toStdString();
            EXPECT_EQ(pieces(read.fragment.models()), pieces(copied.models())) << source.toStdString();
            PlacementDocument to;
            to.createEmpty();
            const PastePlan plan = planPaste(to, read.fragment, [] { return QStringLiteral("NEW"); });
            applyPaste(to, read.fragment, plan, {});
            EXPECT_EQ(objectRaws(to), objectRaws(from)) << source.toStdString();
            EXPECT_EQ(to.models().size(), copied.models().size());
        }
    }
}

TEST(ObjectFragmentRoundTrip, WholeFileCarriesTheRootOfItsFile)
{
    PlacementDocument d;
    d.createEmpty();
    ASSERT_TRUE(
        d.loadBuffer("<FSData version=\"9.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                     "<!--c--><SceneryObject lat=\"1\" lon=\"1\"/></FSData>")
            .ok);
    const QByteArray file = ObjectFragment::ofObjects(d, {0}).wholeFile(d.root());
    EXPECT_EQ(file, QByteArray(
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                        "<FSData version=\"9.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
                        "<!--c-->\r\n<SceneryObject lat=\"1\" lon=\"1\"/>\r\n</FSData>\r\n"));
}

TEST(PastePlan, ModelsOfTheSameNameAreSharedOrRenamed)
{
    PlacementDocument d;
    ASSERT_TRUE(d.loadBuffer("<FSData><ModelData name=\"SAME\" sourceFile=\"a.mdl\"/>"
                             "<ModelData name=\"CLASH\" sourceFile=\"mine.mdl\"/></FSData>")
                    .ok);
    const ObjectFragment::Read read = ObjectFragment::fromText(QStringLiteral(
        "<!--1--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"SAME\"/></SceneryObject>"
        "<!--2--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"CLASH\"/>"
        "<AttachedObject><LibraryObject name=\"CLASH\"/></AttachedObject></SceneryObject>"
        "<!--3--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"FRESH\"/></SceneryObject>"
        "<!--4--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"ALIAS\"/></SceneryObject>"
        "<ModelData name=\"SAME\" sourceFile=\"a.mdl\"/><!--theirs--><ModelData name=\"CLASH\" "
        "sourceFile=\"theirs.mdl\"/><ModelData name=\"FRESH\" sourceFile=\"f.mdl\"/>"
        "<ModelData name=\"FRESH\" sourceFile=\"other.mdl\"/><ModelData name=\"ALIAS\" "
        "sourceFile=\"a.mdl\"/>"));
    ASSERT_TRUE(read.ok());
    int calls = 0;
    const PastePlan plan = planPaste(d, read.fragment, [&] { return QStringLiteral("NEW%1").arg(++calls); });
    const PasteOutcome out = applyPaste(d, read.fragment, plan, {});
    EXPECT_EQ(out.objects, 4);
    EXPECT_EQ(plan.fresh, 1);
    // SAME is the file's own; CLASH is theirs under a new name; FRESH once;
    // ALIAS declares the file's a.mdl under another name: the file's is placed.
    const std::vector<std::pair<QString, QString>> declared = {{"NEW1", "theirs.mdl"}, {"FRESH", "f.mdl"}};
    EXPECT_EQ(out.declared, declared);
    EXPECT_EQ(d.models().size(), 4u);
    EXPECT_STREQ(objectComment(d.models()[2]).value(), "theirs");
    const auto placed = [&](int i) {
        QStringList out;
        for (const pugi::xml_node& l : descendantsNamed(d.object(i), "LibraryObject"))
            out << QString::fromUtf8(l.attribute("name").value());
        return out;
    };
    EXPECT_EQ(placed(0), QStringList{"SAME"});
    EXPECT_EQ(placed(1), (QStringList{"NEW1", "NEW1"}));
    EXPECT_EQ(placed(2), QStringList{"FRESH"});
    EXPECT_EQ(placed(3), QStringList{"SAME"});
    // The file's own clashing model is untouched.
    EXPECT_STREQ(d.models()[1].attribute("sourceFile").value(), "mine.mdl");
}

TEST(PastePlan, LandingKeepsTheMetresBetweenObjects)
{
    struct Case
    {
        double lat, lon, fromLat, fromLon, toLat, toLon, wantLat, wantLon;
    } cases[] = {
        {10, 20, 10, 20, 52, 4, 52, 4},               // the first lands on the point
        {10.001, 20, 10, 20, -33, 151, -32.999, 151}, // north stays north
        {0, 1, 0, 0, 60, 0, 60, 2},                   // a degree east at the equator: two at 60 N
        {0, 179.5, 0, 179, 0, -179.8, 0, -179.3},     // across the date line
        {0, -179.5, 0, 179.5, 0, 0, 0, 1},            // a pair that spans it
    };
    for (const Case& c : cases) {
        const auto [lat, lon] = landedPosition(c.lat, c.lon, c.fromLat, c.fromLon, c.toLat, c.toLon);
        EXPECT_NEAR(lat, c.wantLat, 1e-9) << c.lat << "," << c.lon;
        EXPECT_NEAR(lon, c.wantLon, 1e-6) << c.lat << "," << c.lon;
    }
}

TEST(PastePlan, GoesAfterTheTopLevelElementThatHoldsTheTarget)
{
    PlacementDocument d;
    ASSERT_TRUE(d.loadBuffer(kFile).ok);
    const ObjectFragment::Read read = ObjectFragment::fromText(QStringLiteral(
        "<!--new--><SceneryObject lat=\"9\" lon=\"9\"><LibraryObject name=\"x\"/></SceneryObject>"));
    PasteTarget after4;
    after4.after = 3; // inside the Airport
    applyPaste(d, read.fragment, planPaste(d, read.fragment, {}), after4);
    const pugi::xml_node pasted = d.object(4);
    EXPECT_STREQ(pasted.parent().name(), "FSData");
    EXPECT_STREQ(pasted.previous_sibling().previous_sibling().name(), "Airport");
    EXPECT_STREQ(pasted.next_sibling().value(), "Object definition of m1.mdl");
}
