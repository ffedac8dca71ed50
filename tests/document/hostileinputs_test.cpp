// SPDX-License-Identifier: GPL-3.0-or-later
// Odd and hostile files: each must load, edit and save without a crash and
// without changing what the user did not touch.
#include "app/session.h"
#include "catalogue/cataloguesources.h"
#include "catalogue/localmodels.h"
#include "common/xmlservices.h"
#include "document/objecttemplates.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct Hostile : ::testing::Test
{
    test::TempAppFolder app;
    PlacementDocument doc;
    QString file(const QString& name) const { return app.file(name); }
    // Saves, then loads the saved file into a fresh document.
    bool reloadsAfterSave(PlacementDocument& into)
    {
        doc.saveTo(file(QStringLiteral("saved.xml")));
        return into.loadFile(file(QStringLiteral("saved.xml"))).ok;
    }
};

QByteArray nested(const char* element, int depth, const QByteArray& inner)
{
    const QByteArray open = QByteArray("<") + element + ">";
    const QByteArray close = QByteArray("</") + element + ">";
    return open.repeated(depth) + inner + close.repeated(depth);
}

QByteArray attributesNamed(const char* prefix, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " " + QByteArray(prefix) + QByteArray::number(i) + "=\"x\"";
    return out;
}

const QByteArray kObject =
    "<SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
    "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><LibraryObject name=\"G\" "
    "scale=\"1.0\"/></SceneryObject>";
} // namespace

// Files that other tools or hand edits produce; each keeps its objects and
// content through a save and a reload.
TEST_F(Hostile, OddButWellFormedFilesSurviveASaveAndReload)
{
    struct Case
    {
        const char* what;
        QByteArray xml;
        int objects;
    };
    const Case cases[] = {
        {"no attributes at all", "<FSData><SceneryObject><LibraryObject/></SceneryObject></FSData>", 1},
        {"objects inside objects",
         "<FSData><SceneryObject><SceneryObject><Effect/></SceneryObject></SceneryObject></FSData>", 2},
        {"comment with -- and ><", "<FSData><!-- a -- b ><c --><SceneryObject/></FSData>", 1},
        {"CDATA and instructions between objects",
         "<FSData>" + kObject + "<![CDATA[x<y]]><?pi a><b?>" + kObject + "</FSData>", 2},
        {"another root", "<Library>" + kObject + "</Library>", 1},
        {"an attribute of 8 MB",
         "<FSData><SceneryObject lat=\"" + QByteArray(8 << 20, '7') +
             "\"><LibraryObject name=\"G\"/></SceneryObject></FSData>",
         1},
        {"character references to nothing printable",
         "<FSData><SceneryObject lat=\"&#0;1\" lon=\"&#x10FFFF;\"><Effect "
         "effectName=\"&#xD800;\"/></SceneryObject></FSData>",
         1},
        {"a building of 5000 attributes",
         QByteArray("<FSData><SceneryObject><GenericBuilding a=\"1\"") + "><RectangularBuilding" +
             attributesNamed("r", 5000) + "/></GenericBuilding></SceneryObject></FSData>",
         1},
        {"bytes that are not UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FSData><!--\xff\xfe\x80-->" + kObject + "</FSData>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(doc.loadBuffer(c.xml).ok);
        const QByteArray before = doc.serialized();
        EXPECT_EQ(doc.objectCount(), c.objects);
        for (int i = 0; i < doc.objectCount(); ++i) {
            const std::size_t rows = propertyRows(doc.object(i)).size();
            EXPECT_GE(rows, 1u);
            EXPECT_LE(rows, std::size_t(kPropertyRowLimit));
        }
        PlacementDocument again;
        ASSERT_TRUE(reloadsAfterSave(again));
        EXPECT_EQ(again.serialized(), before);
    }
}

// Each object holds the next one after its library object: 100,000 levels.
TEST_F(Hostile, DeeplyNestedObjectsLoadSaveAndGoAsOne)
{
    const int depth = 100000;
    const QByteArray open = "<SceneryObject><LibraryObject name=\"G\"/>";
    ASSERT_TRUE(doc.loadBuffer("<FSData>" + open.repeated(depth) +
                               QByteArray("</SceneryObject>").repeated(depth) + "</FSData>")
                    .ok);
    ASSERT_EQ(doc.objectCount(), depth);
    EXPECT_EQ(propertyRows(doc.object(depth - 1)).size(), 2u);
    PlacementDocument again;
    ASSERT_TRUE(reloadsAfterSave(again));
    EXPECT_EQ(again.objectCount(), depth);
    EXPECT_EQ(removeLocalModel(doc, QStringLiteral("G")), depth);
    EXPECT_EQ(doc.objectCount(), 0);

    // Many objects of the model deep inside other elements go, the elements stay.
    ASSERT_TRUE(
        doc.loadBuffer("<FSData>" + nested("g", depth, "<!--c-->" + kObject.repeated(1000)) + "</FSData>")
            .ok);
    EXPECT_EQ(removeLocalModel(doc, QStringLiteral("G")), 1000);
    EXPECT_EQ(doc.objectCount(), 0);
    EXPECT_EQ(descendantsNamed(doc.root(), "g").size(), std::size_t(depth));
}

TEST_F(Hostile, GenericLibraryKeyNestedDeepIsRead)
{
    const QString path = file(QStringLiteral("generic.xml"));
    test::writeFile(path, "<Library><LibraryObject><Name>house</Name><GUID>" + nested("b", 100000, "AB") +
                              "CD</GUID></LibraryObject></Library>");
    const auto entries = readGenericLibrary(path);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().key, QStringLiteral("ABCD"));
    EXPECT_EQ(entries->front().text, QStringLiteral("house"));
}

// U+3C3E is the bytes ">" "<" in UTF-16 and UTF-32: a pass over bytes breaks
// the line there, half way through a letter.
TEST_F(Hostile, WideFilesAreFormattedAndKeepTheirLetters)
{
    struct Case
    {
        const char* what;
        pugi::xml_encoding encoding;
        QStringConverter::Encoding written;
    };
    const Case cases[] = {
        {"UTF-16 little endian", pugi::encoding_utf16_le, QStringConverter::Utf16LE},
        {"UTF-16 big endian", pugi::encoding_utf16_be, QStringConverter::Utf16BE},
        {"UTF-32 little endian", pugi::encoding_utf32_le, QStringConverter::Utf32LE},
        {"UTF-32 big endian", pugi::encoding_utf32_be, QStringConverter::Utf32BE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QStringLiteral("<?xml version=\"1.0\"?><FSData><!--\u3C3E\u013C-->") +
                             QString::fromUtf8(kObject) + QStringLiteral("</FSData>");
        const QByteArray written = QStringEncoder(c.written, QStringConverter::Flag::WriteBom).encode(text);
        const QByteArray bom =
            written.left(written.size() - QByteArray(QStringEncoder(c.written).encode(text)).size());
        test::writeFile(file(QStringLiteral("wide.xml")), written);
        ASSERT_TRUE(doc.loadFile(file(QStringLiteral("wide.xml"))).ok);
        EXPECT_EQ(doc.form().encoding, c.encoding);
        PlacementDocument again;
        ASSERT_TRUE(reloadsAfterSave(again));
        EXPECT_EQ(again.form().encoding, c.encoding);
        EXPECT_EQ(serializeXml(again.xml()), serializeXml(doc.xml()));
        EXPECT_TRUE(test::readFile(file(QStringLiteral("saved.xml"))).startsWith(bom));
        const QString saved =
            QStringDecoder(c.written).decode(test::readFile(file(QStringLiteral("saved.xml"))));
        EXPECT_EQ(saved.count(QStringLiteral("\r\n")), 7) << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(QStringLiteral("</FSData>\r\n")));
    }
}

// A strict reader ends a comment at "--": the declaration of a model in such
// a folder must leave a comment that every reader takes.
TEST_F(Hostile, ModelInAFolderWithDoubleDashGetsASafeComment)
{
    doc.createEmpty();
    declareLocalModel(doc, QStringLiteral("{G}"), QStringLiteral("C:\\my--models\\tower-"));
    const QString comment = toQString(doc.root().first_child().value());
    EXPECT_TRUE(comment.startsWith(QStringLiteral("Object definition of C:\\my")));
    EXPECT_FALSE(comment.contains(QStringLiteral("--")));
    EXPECT_FALSE(comment.endsWith(QLatin1Char('-')));
    EXPECT_STREQ(doc.models().front().attribute("sourceFile").value(), "C:\\my--models\\tower-");
}

// An attribute beyond the reach of a property address is shown, never written,
// and no other attribute takes the edit.
TEST_F(Hostile, ScaleBehindSeventyThousandAttributesIsNotWrittenElsewhere)
{
    ASSERT_TRUE(doc.loadBuffer("<FSData><SceneryObject lat=\"1\"><LibraryObject" +
                               attributesNamed("a", 70000) + " scale=\"1.5\"/></SceneryObject></FSData>")
                    .ok);
    const QByteArray before = doc.serialized();
    bool shown = false;
    for (const PropertyRow& r : propertyRows(doc.object(0))) {
        if (r.name != QLatin1String("scale"))
            continue;
        shown = r.value == QLatin1String("1.5");
        writeProperty(doc.object(0), r.address, QStringLiteral("2.0"));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc.serialized(), before);
}

// File names as users give them: each saves, reopens, is recorded as a recent
// file and gets its own BGL path.
TEST_F(Hostile, OddFileNamesSaveReopenAndRegister)
{
    test::ScriptedPrompts prompts;
    Session s;
    s.config.createDefaults(QStringLiteral("C:\\FS9"));
    const char* const names[] = {"with blanks.xml", "quote \"d' name.xml", "h\xc3\xa4ngar \xe6\x9d\xb1.xml",
                                 "-leading.xml", "--.xml"};
    for (const char* name : names) {
        const QString path = file(QString::fromUtf8(name));
        SCOPED_TRACE(name);
        s.store.newXML(path);
        s.store.saveXML();
        ASSERT_TRUE(s.store.loadXML(path));
        EXPECT_EQ(s.config.xmlPath(), path);
        EXPECT_EQ(s.recent.entries().front(), path.toLower());
    }
    EXPECT_EQ(s.config.elements("BGLPath").size(), std::size(names));
    EXPECT_TRUE(prompts.messages.empty());
}

// A root that is itself an object or a model cannot be edited away: the saved
// file would hold no element, or two.
TEST_F(Hostile, ARootNamedLikeAnObjectOrModelIsNeitherAndStaysTheOnlyRoot)
{
    for (const QByteArray& xml : {kObject, QByteArray("<ModelData name=\"G\" sourceFile=\"m.mdl\"/>")}) {
        SCOPED_TRACE(xml.constData());
        ASSERT_TRUE(doc.loadBuffer(xml).ok);
        EXPECT_EQ(doc.objectCount(), 0);
        EXPECT_TRUE(doc.models().empty());
        EXPECT_EQ(removeLocalModel(doc, QStringLiteral("G")), 0);
        insertNewObject(doc, QStringLiteral("fueltrigger"), doc.object(0), {}, BuildingTemplates());
        EXPECT_EQ(doc.objectCount(), 1);
        removeObjectPair(doc.object(0));
        doc.structureChanged();
        ASSERT_TRUE(doc.root());
        EXPECT_FALSE(doc.root().next_sibling());
        EXPECT_EQ(doc.serialized(), xml);
    }
}

// A hand-edited config.xml nested deep: its list elements are still found and
// a new recent file still goes first.
TEST_F(Hostile, DeeplyNestedConfigurationListsAreFound)
{
    const QString path = file(QStringLiteral("config.xml"));
    test::writeFile(path, "<Configuration><XMLPath/>" +
                              nested("x", 100000, "<LastFile>c:\\a.xml</LastFile>") + "</Configuration>");
    ConfigDocument config;
    ASSERT_TRUE(config.load(path).ok);
    RecentFiles recent(config);
    EXPECT_EQ(recent.entries(), QStringList({"c:\\a.xml"}));
    recent.addLastFile(QStringLiteral("C:\\B.xml"));
    EXPECT_EQ(recent.entries(), QStringList({"c:\\b.xml", "c:\\a.xml"}));
    config.save(path);
    ConfigDocument again;
    EXPECT_TRUE(again.load(path).ok);
}
