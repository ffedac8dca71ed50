// SPDX-License-Identifier: GPL-3.0-or-later
// Copy, cut, paste and duplicate through the session's commands with no
// window: each change is one undo step, the pasted objects keep their
// comments and layout, and their local models come along between files.
#include "app/session.h"
#include "common/statuslog.h"
#include "document/objectkind.h"
#include "document/placementedits.h"
#include "properties/simconversions.h"
#include "properties/simoffsetlink.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

#include <gtest/gtest.h>

#include <sstream>

using namespace hx;

namespace {

QByteArray objectXml(const QByteArray& comment, double lat, double lon, const QByteArray& kind)
{
    return "<!--" + comment + "--><SceneryObject lat=\"" + QByteArray::number(lat, 'g', 12) + "\" lon=\"" +
           QByteArray::number(lon, 'g', 12) +
           "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"45\" altitudeIsAgl=\"TRUE\" "
           "imageComplexity=\"NORMAL\">" +
           kind + "</SceneryObject>";
}

const QByteArray kHangar = "<LibraryObject name=\"HANGAR01\" scale=\"1.0\"/>";
const QByteArray kStock = "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>";

// A hangar from a local model, a stock object beside it, a third far off.
const QByteArray kSource = "<FSData version=\"9.0\">" + objectXml("Hangar, west", 52.0, 4.0, kHangar) +
                           objectXml("Apron light", 52.001, 4.002, kStock) +
                           objectXml("Object 3", 53.0, 5.0, kStock) +
                           "<!--Object definition of C:\\models\\hangar.mdl--><ModelData name=\"HANGAR01\" "
                           "sourceFile=\"C:\\models\\hangar.mdl\"/></FSData>";

const QByteArray kTarget = "<FSData version=\"9.0\">" + objectXml("Tower", 40.0, -3.0, kStock) +
                           objectXml("Object 2", 40.1, -3.1, kStock) + "</FSData>";

struct ClipboardCommands : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    ObjectCommands& commands = s.commands;

    void SetUp() override
    {
        // A catalogue to list the local models in.
        test::layOutCatalogue(
            app, s,
            "<Library><LibraryObject><Name>stock</Name><GUID>AAAA0001</GUID></LibraryObject></Library>");
        ASSERT_TRUE(s.document.loadBuffer(kSource).ok);
    }

    QStringList comments() const
    {
        QStringList out;
        for (int i = 0; i < s.document.objectCount(); ++i)
            out << commentText(s.document.object(i));
        return out;
    }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < s.listModel.rowCount(); ++r)
            out << s.listModel.cellText(r, PlacementListModel::Comment);
        return out;
    }
    double number(int index, const char* attribute) const
    {
        return QString::fromUtf8(s.document.object(index).attribute(attribute).value()).toDouble();
    }
    QString status() const { return StatusLog::instance().current(); }
    void setClipboardText(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        s.clipboard().setMimeData(std::move(data));
    }
    void select(std::vector<int> set, int current) { s.selection.setSelection(std::move(set), current); }
};

} // namespace

TEST_F(ClipboardCommands, CopyPutsBothFormsAndPasteGoesAfterTheCurrentObjectAsOneStep)
{
    select({0, 1}, 1);
    ASSERT_TRUE(commands.copySelected());
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects copied")));
    const QMimeData* data = s.clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("<!--Hangar, west-->\r\n<SceneryObject lat=\"52\"")));
    EXPECT_TRUE(data->text().contains(QStringLiteral("<ModelData name=\"HANGAR01\"")));
    EXPECT_TRUE(data->data(QStringLiteral("application/xml"))
                    .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QByteArray before = s.document.serialized();
    const int steps = s.undo.count();

    select({0}, 0);
    ASSERT_TRUE(commands.paste());
    // No renumbering: the comments as they were; the model is the file's own.
    EXPECT_EQ(comments(),
              QStringList({"Hangar, west", "Hangar, west", "Apron light", "Apron light", "Object 3"}));
    EXPECT_EQ(rows(), comments());
    EXPECT_EQ(s.document.models().size(), 1u);
    EXPECT_EQ(s.selection.selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.selection.current(), 1);
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects pasted")));
    EXPECT_EQ(s.undo.count(), steps + 1);
    EXPECT_EQ(s.undo.updateUndoMenu().caption, QStringLiteral("Undo add object"));
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), before);

    // With no current object the paste goes to the end of the root.
    s.selection.setCurrent(-1);
    ASSERT_TRUE(commands.paste());
    EXPECT_EQ(comments().mid(3), QStringList({"Hangar, west", "Apron light"}));
    EXPECT_STREQ(s.document.root().last_child().name(), "SceneryObject");
}

TEST_F(ClipboardCommands, CutIsCopyAndOneRemoveStep)
{
    const QByteArray before = s.document.serialized();
    select({0, 2}, 0);
    ASSERT_TRUE(commands.cutSelected());
    EXPECT_EQ(comments(), QStringList({"Apron light"}));
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects cut")));
    EXPECT_EQ(s.undo.count(), 1);
    EXPECT_EQ(s.undo.updateUndoMenu().caption, QStringLiteral("Undo remove object"));
    ASSERT_TRUE(commands.paste());
    EXPECT_EQ(comments(), QStringList({"Apron light", "Hangar, west", "Object 3"}));
    ASSERT_TRUE(s.editor.undo());
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), before);
}

TEST_F(ClipboardCommands, DuplicateLeavesTheClipboardAndStandsInPlace)
{
    setClipboardText(QStringLiteral("someone else's text"));
    select({0, 1}, 1);
    ASSERT_TRUE(commands.duplicateSelected());
    EXPECT_EQ(comments(),
              QStringList({"Hangar, west", "Apron light", "Hangar, west", "Apron light", "Object 3"}));
    for (const char* attribute : {"lat", "lon", "heading"}) {
        EXPECT_EQ(number(2, attribute), number(0, attribute)) << attribute;
        EXPECT_EQ(number(3, attribute), number(1, attribute)) << attribute;
    }
    EXPECT_EQ(s.clipboard().mimeData()->text(), QStringLiteral("someone else's text"));
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects duplicated")));
    EXPECT_EQ(s.undo.count(), 1);
}

// The group moves as one: the first object on the point, the second at the
// same metres north and east of it.
TEST_F(ClipboardCommands, PasteAtAPointAndAtTheAircraftKeepsTheLayout)
{
    select({0, 1}, 0);
    ASSERT_TRUE(commands.copySelected());
    ASSERT_TRUE(commands.pasteAt(60.0, 10.0));
    EXPECT_NEAR(number(1, "lat"), 60.0, 1e-12);
    EXPECT_NEAR(number(1, "lon"), 10.0, 1e-12);
    EXPECT_NEAR(number(2, "lat"), 60.001, 1e-9);
    // 0.002 degrees east at 52 N are more degrees at 60 N.
    EXPECT_NEAR(number(2, "lon"),
                10.0 + 0.002 * std::cos(52.001 * M_PI / 180) / std::cos(60.001 * M_PI / 180), 1e-9);
    EXPECT_EQ(number(2, "heading"), 45);

    s.setSim(std::make_unique<test::FixedSim>(-33.9, 151.2, 0));
    s.simLinkUp = false;
    const int objects = s.document.objectCount();
    EXPECT_FALSE(commands.pasteAtAircraft());
    EXPECT_TRUE(status().endsWith(QStringLiteral("Nothing pasted: the simulator link is down")));
    EXPECT_EQ(s.document.objectCount(), objects);
    s.simLinkUp = true;
    ASSERT_TRUE(commands.pasteAtAircraft());
    const int first = s.selection.current();
    EXPECT_NEAR(number(first, "lat"), -33.9, 1e-12);
    EXPECT_NEAR(number(first, "lon"), 151.2, 1e-12);
    EXPECT_NEAR(number(first + 1, "lat"), -33.899, 1e-9);
}

// An offset link whose server answers each read with the position given, or
// has stopped answering while the connection stays open.
class AnsweringLink final : public SimOffsetLink
{
  public:
    AnsweringLink(bool answers, double latitude, double longitude)
        : m_answers(answers), m_latitude(latitude), m_longitude(longitude)
    {
    }
    bool openSimLink(int) override { return true; }
    void closeSimLink() override {}
    bool queueLinkRead(int offset, int size, void* destination) override
    {
        m_reads.push_back({offset, size, destination});
        return true;
    }
    bool queueLinkWrite(int, int, const void*) override { return false; }
    bool processSimRequests() override
    {
        const std::vector<Read> reads = std::exchange(m_reads, {});
        if (!m_answers)
            return false;
        for (const Read& r : reads) {
            const bool lat = r.offset == kSimLatitude.offset;
            const SimQuantity& q = lat ? kSimLatitude : kSimLongitude;
            encodeRaw(*rawFromDegrees(q, lat ? m_latitude : m_longitude), r.size,
                      static_cast<unsigned char*>(r.destination));
        }
        return true;
    }

  private:
    struct Read
    {
        int offset, size;
        void* destination;
    };
    bool m_answers;
    double m_latitude, m_longitude;
    std::vector<Read> m_reads;
};

// The link is still up until its next check, but a simulator that does not
// answer has no position to paste at: nothing is pasted at 0, 0.
TEST_F(ClipboardCommands, PasteAtAnAircraftThatDoesNotAnswerPastesNothing)
{
    select({0}, 0);
    ASSERT_TRUE(commands.copySelected());
    s.simLinkUp = true;
    const struct
    {
        bool answers;
        bool pasted;
        const char* status;
    } cases[] = {
        {false, false, "Nothing pasted: the simulator did not answer"},
        {true, true, "1 object pasted"},
    };
    for (const auto& c : cases) {
        s.setSim(std::make_unique<AnsweringLink>(c.answers, 48.5, -2.25));
        const QByteArray before = s.document.serialized();
        EXPECT_EQ(commands.pasteAtAircraft(), c.pasted) << c.status;
        EXPECT_TRUE(status().endsWith(QLatin1String(c.status))) << status().toStdString();
        if (!c.pasted) {
            EXPECT_EQ(s.document.serialized(), before);
            continue;
        }
        const int first = s.selection.current();
        EXPECT_NEAR(number(first, "lat"), 48.5, 1e-9);
        EXPECT_NEAR(number(first, "lon"), -2.25, 1e-9);
    }
}

TEST_F(ClipboardCommands, TextWithoutObjectsChangesNothingAndSaysWhy)
{
    const QByteArray before = s.document.serialized();
    struct Case
    {
        QString text;
        const char* says;
    } cases[] = {
        {QStringLiteral("Dear designer,"),
         "Nothing pasted: the clipboard holds text outside the XML elements"},
        {QStringLiteral("<ModelData name=\"X\" sourceFile=\"x.mdl\"/>"),
         "Nothing pasted: the clipboard holds no SceneryObject"},
        {QStringLiteral("<SceneryObject lat=\"1\""),
         "Nothing pasted: the clipboard text is no well-formed XML"},
    };
    for (const Case& c : cases) {
        setClipboardText(c.text);
        EXPECT_FALSE(commands.paste()) << c.says;
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.says))) << status().toStdString();
    }
    s.clipboard().setMimeData(nullptr);
    EXPECT_FALSE(commands.paste());
    EXPECT_TRUE(status().endsWith(QStringLiteral("Nothing pasted: the clipboard holds no text")));
    EXPECT_EQ(s.document.serialized(), before);
    EXPECT_EQ(s.undo.count(), 0);
}

// Elements around the objects that are no objects stay behind, and the
// status line says so.
TEST_F(ClipboardCommands, OtherElementsOfAFileStayBehind)
{
    struct Case
    {
        QString text;
        const char* says;
    } cases[] = {
        {QStringLiteral("<FSData><ExclusionRectangle/><!--c--><SceneryObject lat=\"1\" lon=\"1\"/></FSData>"),
         "1 object pasted; 1 other element left out"},
        {QStringLiteral("<FSData><ExclusionRectangle/><Airport><SceneryObject lat=\"1\" lon=\"1\"/>"
                        "<SceneryObject lat=\"2\" lon=\"1\"/></Airport></FSData>"),
         "2 objects pasted; 2 other elements left out"},
    };
    for (const Case& c : cases) {
        const int before = s.document.objectCount();
        setClipboardText(c.text);
        ASSERT_TRUE(commands.paste()) << c.says;
        EXPECT_TRUE(status().endsWith(QString::fromUtf8(c.says))) << status().toStdString();
        EXPECT_TRUE(descendantsNamed(s.document.root(), "ExclusionRectangle").empty());
        EXPECT_GT(s.document.objectCount(), before);
    }
}

// An object holding another copies and pastes with it, and both count.
TEST_F(ClipboardCommands, HeldObjectsComeAlongAndCount)
{
    ASSERT_TRUE(s.document
                    .loadBuffer("<FSData><!--outer--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject "
                                "name=\"a\"/><!--inner--><SceneryObject lat=\"2\" lon=\"2\"><LibraryObject "
                                "name=\"b\"/></SceneryObject></SceneryObject></FSData>")
                    .ok);
    select({0, 1}, 0);
    ASSERT_TRUE(commands.copySelected());
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects copied")));
    ASSERT_TRUE(commands.paste());
    EXPECT_TRUE(status().endsWith(QStringLiteral("2 objects pasted")));
    EXPECT_EQ(comments(), QStringList({"outer", "inner", "outer", "inner"}));
    EXPECT_EQ(rows(), comments());
}

// From one file to another: the objects, their comments and the model they
// need; the target's own model of the same GUID but another file stays its
// own, and the pasted hangar gets a GUID of its own.
TEST_F(ClipboardCommands, ObjectsCarryTheirModelsAndCommentsIntoAnotherFile)
{
    select({0, 1}, 0);
    ASSERT_TRUE(commands.copySelected());
    const QByteArray withClash = QByteArray(kTarget).replace(
        "</FSData>", "<!--mine--><ModelData name=\"HANGAR01\" sourceFile=\"D:\\other\\shed.mdl\"/></FSData>");
    for (const QByteArray& target : {kTarget, withClash}) {
        ASSERT_TRUE(s.document.loadBuffer(target).ok);
        ASSERT_TRUE(s.catalogue.rescanObjTree());
        ASSERT_EQ(s.catalogue.isLocalModel(QStringLiteral("HANGAR01")), target == withClash);
        const QByteArray before = s.document.serialized();
        ASSERT_TRUE(commands.paste());
        EXPECT_EQ(comments(), QStringList({"Tower", "Hangar, west", "Apron light", "Object 2"}));
        EXPECT_EQ(rows(), comments());
        const auto models = s.document.models();
        const pugi::xml_node pasted = models.back();
        EXPECT_STREQ(pasted.attribute("sourceFile").value(), "C:\\models\\hangar.mdl");
        EXPECT_STREQ(objectComment(pasted).value(), "Object definition of C:\\models\\hangar.mdl");
        const QString guid = QString::fromUtf8(pasted.attribute("name").value());
        EXPECT_EQ(attributeText(kindElement(s.document.object(1)), "name"), guid);
        EXPECT_TRUE(s.catalogue.isLocalModel(guid)) << guid.toStdString();
        if (target == withClash) {
            EXPECT_NE(guid, QStringLiteral("HANGAR01"));
            EXPECT_EQ(guid.size(), 32);
            EXPECT_STREQ(models.front().attribute("sourceFile").value(), "D:\\other\\shed.mdl");
            EXPECT_TRUE(status().contains(QStringLiteral("1 under a new GUID"))) << status().toStdString();
        } else {
            EXPECT_EQ(guid, QStringLiteral("HANGAR01"));
        }
        EXPECT_TRUE(status().contains(QStringLiteral("2 objects pasted, 1 local model added")));
        // Models came with it: its undo gives the catalogue its models back.
        EXPECT_EQ(s.undo.updateUndoMenu().caption, QStringLiteral("Undo add MDL object"));
        ASSERT_TRUE(s.editor.undo());
        EXPECT_EQ(s.document.serialized(), before);
    }
}

// A real airport by another tool: a spread selection copies, pastes and
// duplicates as one step each, the pasted objects alike to the originals
// (flags, attribute order and all), and undoing gives the file back byte for byte.
TEST_F(ClipboardCommands, TheRealAirportCopiesAndPastesItsOwnObjects)
{
    const QString copy = app.file(QStringLiteral("airport.xml"));
    ASSERT_TRUE(QFile::copy(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml")), copy));
    ASSERT_TRUE(s.store.loadXML(copy));
    const QByteArray opened = s.document.serialized();
    const int count = s.document.objectCount();
    // Objects spread over the file, among its exclusion rectangles and beside its Airport.
    const std::vector<int> block = {0, 1, 2, count / 2, count - 1};
    const auto raws = [&](const std::vector<int>& indices) {
        QStringList out;
        for (int i : indices) {
            std::ostringstream text;
            s.document.object(i).print(text, "", pugi::format_raw);
            out << QString::fromStdString(text.str());
        }
        return out;
    };
    const QStringList originals = raws(block);
    select(block, count - 1);
    ASSERT_TRUE(commands.copySelected());
    ASSERT_TRUE(commands.paste());
    EXPECT_EQ(s.document.objectCount(), count + 5);
    EXPECT_EQ(raws({count, count + 1, count + 2, count + 3, count + 4}), originals);
    EXPECT_EQ(rows().size(), count + 5);
    ASSERT_TRUE(commands.duplicateSelected());
    EXPECT_EQ(s.document.objectCount(), count + 10);
    EXPECT_EQ(s.undo.count(), 2);
    ASSERT_TRUE(s.editor.undo());
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);
}

// Copy, cut, paste, duplicate and remove count alike: every object they
// carry, those held by a carried object included, whichever were selected.
TEST_F(ClipboardCommands, EveryClipboardCommandCountsTheObjectsItCarries)
{
    // A hangar that holds two objects, then one plain object.
    const QByteArray holder =
        objectXml("Hangar, west", 52.0, 4.0,
                  kStock + objectXml("Door", 52.0, 4.0, kStock) + objectXml("Lamp", 52.0, 4.0, kStock));
    const QByteArray file =
        "<FSData version=\"9.0\">" + holder + objectXml("Tower", 52.1, 4.1, kStock) + "</FSData>";
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        QString count;
    } cases[] = {
        {"the holder", {0}, QStringLiteral("3 objects")},
        {"the holder and one it holds", {0, 2}, QStringLiteral("3 objects")},
        {"one held object", {1}, QStringLiteral("1 object")},
        {"the holder and the plain object", {0, 3}, QStringLiteral("4 objects")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto said = [&](const char* verb) {
            return status().endsWith(c.count + u' ' + QLatin1String(verb));
        };
        ASSERT_TRUE(s.document.loadBuffer(file).ok);
        select(c.selected, c.selected.front());
        ASSERT_TRUE(commands.duplicateSelected());
        EXPECT_TRUE(said("duplicated")) << status().toStdString();
        ASSERT_TRUE(s.editor.undo());
        select(c.selected, c.selected.front());
        ASSERT_TRUE(commands.copySelected());
        EXPECT_TRUE(said("copied")) << status().toStdString();
        ASSERT_TRUE(commands.cutSelected());
        EXPECT_TRUE(said("cut")) << status().toStdString();
        ASSERT_TRUE(commands.paste());
        EXPECT_TRUE(said("pasted")) << status().toStdString();
        // A removal of several counts them so too (one object is named instead).
        if (c.selected.size() > 1) {
            ASSERT_TRUE(s.document.loadBuffer(file).ok);
            select(c.selected, c.selected.front());
            commands.removeSelected();
            EXPECT_TRUE(said("removed")) << status().toStdString();
        }
    }
}
