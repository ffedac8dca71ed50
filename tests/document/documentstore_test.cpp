// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"
#include "common/errors.h"
#include "common/statuslog.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct Store : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    Store() { s.config.createDefaults(QStringLiteral("C:\\FS9")); }
    QString file(const QString& name) { return app.file(name); }
    QString saved(const QString& name) { return QString::fromUtf8(test::readFile(file(name))); }
};

// Every node of two trees, compared by kind, name, value and attributes in order.
void expectSameTree(const pugi::xml_node& a, const pugi::xml_node& b)
{
    ASSERT_EQ(a.type(), b.type());
    EXPECT_STREQ(a.name(), b.name());
    EXPECT_STREQ(a.value(), b.value());
    auto aa = a.attributes_begin();
    auto ba = b.attributes_begin();
    for (; aa != a.attributes_end() && ba != b.attributes_end(); ++aa, ++ba) {
        EXPECT_STREQ(aa->name(), ba->name());
        EXPECT_STREQ(aa->value(), ba->value());
    }
    EXPECT_TRUE(aa == a.attributes_end() && ba == b.attributes_end()) << a.name();
    pugi::xml_node ac = a.first_child();
    pugi::xml_node bc = b.first_child();
    for (; ac && bc; ac = ac.next_sibling(), bc = bc.next_sibling())
        expectSameTree(ac, bc);
    EXPECT_TRUE(!ac && !bc) << "child count differs under " << a.name();
}

const char* kOneObject =
    "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\"><LibraryObject "
    "name=\"abc\" scale=\"1.0\"/></SceneryObject></FSData>";
} // namespace

TEST_F(Store, NewDocumentSavedAtOnceIsOneLine)
{
    s.store.newXML(file(QStringLiteral("new.xml")));
    s.store.saveXML();
    EXPECT_EQ(
        saved(QStringLiteral("new.xml")),
        QStringLiteral("<FSData version=\"9.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\"/>\r\n"));
    EXPECT_TRUE(
        StatusLog::instance().current().endsWith(file(QStringLiteral("new.xml")) + QStringLiteral(" saved")));
}

TEST_F(Store, OneObjectSavesOneTagPerLine)
{
    test::writeFile(file(QStringLiteral("one.xml")), kOneObject);
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("one.xml"))));
    s.store.saveXML();
    const QStringList lines = saved(QStringLiteral("one.xml")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList{"<FSData version=\"9.0\">", "<!--Object 1-->",
                                  "<SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\">",
                                  "<LibraryObject name=\"abc\" scale=\"1.0\"/>", "</SceneryObject>",
                                  "</FSData>", ""}));
}

TEST_F(Store, IndentedFileLosesIndentationAndCommentStaysPreviousSibling)
{
    test::writeFile(
        file(QStringLiteral("ind.xml")),
        "<FSData>\n  <!--Object 1-->\n  <SceneryObject lat=\"1\">\n    <Effect effectName=\"a.fx\"/>\n  "
        "</SceneryObject>\n</FSData>\n");
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("ind.xml"))));
    EXPECT_EQ(s.document.object(0).previous_sibling().type(), pugi::node_comment);
    s.store.saveXML();
    EXPECT_FALSE(saved(QStringLiteral("ind.xml")).contains(QStringLiteral("  ")));
}

TEST_F(Store, MarkupInsideCommentsAndValuesSurvivesSaves)
{
    test::writeFile(
        file(QStringLiteral("c.xml")),
        "<FSData><!--a><b--><SceneryObject><Effect effectName=\"x.fx\" effectParams=\"p&gt;&lt;q\"/>"
        "</SceneryObject></FSData>");
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("c.xml"))));
    for (int round = 0; round < 2; ++round) {
        s.store.saveXML();
        ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("c.xml"))));
    }
    EXPECT_STREQ(s.document.root().first_child().value(), "a><b");
    EXPECT_STREQ(s.document.object(0).child("Effect").attribute("effectParams").value(), "p><q");
}

TEST_F(Store, SaveAsIsACopyAndSaveGoesBackToTheFirstPath)
{
    test::writeFile(file(QStringLiteral("A.xml")), kOneObject);
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("A.xml"))));
    s.store.saveXMLAs(file(QStringLiteral("B.xml")));
    EXPECT_EQ(s.recent.entries().first(), file(QStringLiteral("B.xml")).toLower());
    EXPECT_EQ(s.config.xmlPath(), file(QStringLiteral("A.xml")));
    s.store.saveXML();
    EXPECT_EQ(s.recent.entries(), (QStringList{file(QStringLiteral("A.xml")).toLower(),
                                               file(QStringLiteral("B.xml")).toLower()}));
}

TEST_F(Store, CapitalsKeptInPathAndCaptionLoweredInStatus)
{
    test::writeFile(file(QStringLiteral("Test.XML")), kOneObject);
    QSignalSpy loaded(&s.store, &DocumentStore::loaded);
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("Test.XML"))));
    EXPECT_EQ(loaded.at(0).at(0).toString(), file(QStringLiteral("Test.XML")));
    EXPECT_EQ(s.config.xmlPath(), file(QStringLiteral("Test.XML")));
    EXPECT_TRUE(
        StatusLog::instance().current().endsWith(file(QStringLiteral("Test.XML")).toLower() + " loaded"));
}

TEST_F(Store, OneBglPathPerFileWhateverTheCase)
{
    const QString folder = QStringLiteral("C:\\Scenery.xml\\Town.XML");
    s.store.registerBglPath(folder);
    s.store.registerBglPath(folder.toLower());
    const auto paths = s.config.elements("BGLPath");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_STREQ(paths[0].attribute("fileName").value(), "C:\\Scenery.xml\\Town.XML");
    EXPECT_EQ(nodeText(paths[0]), QStringLiteral("c:\\scenery.bgl\\town.bgl"));
}

TEST_F(Store, MalformedFileIsRefusedAndTheOpenDocumentStays)
{
    test::writeFile(file(QStringLiteral("good.xml")), kOneObject);
    test::writeFile(file(QStringLiteral("bad.xml")), "<FSData>\n<SceneryObject>\n</FSData>");
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("good.xml"))));
    EXPECT_FALSE(s.store.loadXML(file(QStringLiteral("bad.xml"))));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(file(QStringLiteral("bad.xml"))));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("line 3")));
    EXPECT_EQ(s.config.xmlPath(), file(QStringLiteral("good.xml")));
    EXPECT_EQ(s.document.objectCount(), 1);
    EXPECT_EQ(s.config.elements("BGLPath").size(), 1u);
}

// A path from the other world, or typed with both separators, names the file
// that the overwrite question and the recent-file menu look for.
TEST_F(Store, APathWithBothSeparatorsOpensAndSavesTheFileItNames)
{
    QDir(app.path()).mkpath(QStringLiteral("sub"));
    test::writeFile(file(QStringLiteral("sub/a.xml")), kOneObject);
    const QString mixed = app.path() + QStringLiteral("\\sub\\a.xml");
    ASSERT_TRUE(s.store.loadXML(mixed));
    EXPECT_EQ(s.document.objectCount(), 1);
    EXPECT_EQ(s.config.xmlPath(), mixed);
    s.document.root().append_attribute("changed") = "1";
    s.store.saveXML();
    EXPECT_TRUE(saved(QStringLiteral("sub/a.xml")).contains(QStringLiteral("changed=\"1\"")));
    s.store.saveXMLAs(app.path() + QStringLiteral("\\sub/b.xml"));
    EXPECT_TRUE(saved(QStringLiteral("sub/b.xml")).contains(QStringLiteral("changed=\"1\"")));
    EXPECT_EQ(QDir(app.path()).entryList(QDir::Files).filter(QStringLiteral("\\")), QStringList());
}

// Another program wrote the open file (a checkout, a text editor): Save asks
// before it writes over that; No saves nothing, and a close then offers Save
// As. The editor's own saves ask nothing, nor does a file that was removed.
TEST_F(Store, SaveAsksBeforeWritingOverWhatAnotherProgramWrote)
{
    const QString path = file(QStringLiteral("a.xml"));
    test::writeFile(path, kOneObject);
    ASSERT_TRUE(s.store.loadXML(path));
    s.document.root().append_attribute("ours") = "1";
    EXPECT_TRUE(s.store.saveXML());
    EXPECT_TRUE(s.store.saveXML());
    EXPECT_TRUE(prompts.messages.empty());
    const QByteArray theirs = "<FSData version=\"9.0\"><theirs/></FSData>";
    struct Case
    {
        Answer answer;
        bool saved;
    } cases[] = {{Answer::No, false}, {Answer::Yes, true}};
    for (const Case& c : cases) {
        test::writeFile(path, theirs);
        prompts.messages.clear();
        prompts.answer(c.answer);
        EXPECT_EQ(s.store.saveXML(), c.saved);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(
            prompts.messages[0].text.contains(path + QStringLiteral(" was changed by another program")))
            << prompts.messages[0].text.toStdString();
        EXPECT_EQ(saved(QStringLiteral("a.xml")).contains(QStringLiteral("ours")), c.saved);
    }
    prompts.messages.clear();
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(s.store.saveXML());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(saved(QStringLiteral("a.xml")).contains(QStringLiteral("ours")));
    // Closing: not over their changes, but into a copy.
    test::writeFile(path, theirs);
    const QString copy = file(QStringLiteral("copy.xml"));
    prompts.answer(Answer::No).file(copy);
    EXPECT_TRUE(s.store.saveBeforeClosing());
    EXPECT_EQ(test::readFile(path), theirs);
    EXPECT_TRUE(saved(QStringLiteral("copy.xml")).contains(QStringLiteral("ours")));
    EXPECT_TRUE(prompts.allUsed());
}

// On a system where "\" is a character of names, a file named with one is
// opened, saved and saved as under that name, not as a folder and a file.
TEST_F(Store, ANameThatHoldsABackslashIsTheFileItNames)
{
    const QString odd = file(QStringLiteral("odd\\a.xml"));
    test::writeFile(odd, kOneObject);
    ASSERT_TRUE(s.store.loadXML(odd));
    EXPECT_EQ(s.document.objectCount(), 1);
    s.document.root().append_attribute("changed") = "1";
    s.store.saveXML();
    EXPECT_TRUE(saved(QStringLiteral("odd\\a.xml")).contains(QStringLiteral("changed=\"1\"")));
    s.store.saveXMLAs(file(QStringLiteral("odd\\b.xml")));
    EXPECT_TRUE(saved(QStringLiteral("odd\\b.xml")).contains(QStringLiteral("changed=\"1\"")));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("odd")))) << "a folder was made of the name";
}

TEST_F(Store, FailedSaveLeavesTheFileAndTheRecentList)
{
    test::writeFile(file(QStringLiteral("a.xml")), kOneObject);
    ASSERT_TRUE(s.store.loadXML(file(QStringLiteral("a.xml"))));
    const QStringList before = s.recent.entries();
    EXPECT_THROW(s.store.saveXMLAs(file(QStringLiteral("no/such/folder/a.xml"))), HxError);
    EXPECT_EQ(s.recent.entries(), before);
    EXPECT_EQ(test::readFile(file(QStringLiteral("a.xml"))), QByteArray(kOneObject));
}

// The document's window closing: the save question, and what stays when the
// save fails and Save As is cancelled.
TEST_F(Store, ClosingTheWindowAsksToSaveAndAFailedSaveKeepsTheFile)
{
    const struct
    {
        Answer answer;
        bool closeFile;
        bool saveFails;
        bool closed; // what closeAskingToSave gives
        bool open;   // the document after it
        bool saved;  // the file holds the edit
    } cases[] = {
        {Answer::No, true, false, true, false, false}, {Answer::No, false, false, true, true, false},
        {Answer::Yes, true, false, true, false, true}, {Answer::Yes, false, false, true, true, true},
        {Answer::Yes, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        const QString folder = file(QStringLiteral("sub"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/a.xml");
        test::writeFile(path, kOneObject);
        ASSERT_TRUE(s.store.loadXML(path));
        s.document.object(0).attribute("lat").set_value("7");
        if (c.saveFails)
            ASSERT_TRUE(QDir(folder).removeRecursively());
        prompts.messages.clear();
        prompts.answer(c.answer);
        if (c.saveFails)
            prompts.file(QString()); // the Save As offered after the failure, cancelled
        EXPECT_EQ(s.store.closeAskingToSave(c.closeFile), c.closed);
        EXPECT_TRUE(prompts.allUsed());
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages[0].text,
                  QStringLiteral("Do you want to save the currently open XML file?"));
        EXPECT_EQ(s.document.isOpen(), c.open);
        EXPECT_EQ(QFile::exists(path) && test::readFile(path).contains("lat=\"7\""), c.saved);
        QDir(folder).removeRecursively();
    }
    // Nothing open: nothing to ask.
    s.store.closeXML();
    prompts.messages.clear();
    EXPECT_TRUE(s.store.closeAskingToSave(true));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Store, RealWorldFilesComeBackUnchanged)
{
    for (const char* name : {"placement/LEAB_ADEP5_ARV187.xml", "placement/newer-sim-objects.xml"}) {
        const QString source = test::realworld(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::exists(source)) << name;
        const QString copy = file(QStringLiteral("copy.xml"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(source, copy));
        ASSERT_TRUE(s.store.loadXML(copy));
        EXPECT_GT(s.document.objectCount(), 0);
        s.store.saveXML();
        pugi::xml_document original;
        pugi::xml_document back;
        ASSERT_TRUE(loadXmlFile(original, source).ok);
        const XmlLoadResult reread = loadXmlFile(back, copy);
        ASSERT_TRUE(reread.ok);
        expectSameTree(original, back);
        const QByteArray bytes = test::readFile(copy);
        EXPECT_EQ(bytes.left(bytes.indexOf('\r')), test::readFile(source).left(bytes.indexOf('\r')))
            << "declaration line of " << name;
    }
}

TEST_F(Store, Latin1FileKeepsItsBytes)
{
    const QString source = test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml"));
    const QByteArray original = test::readFile(source);
    const QString copy = file(QStringLiteral("leab.xml"));
    ASSERT_TRUE(QFile::copy(source, copy));
    ASSERT_TRUE(s.store.loadXML(copy));
    s.store.saveXML();
    // Every non-ASCII byte of the original is still there, in order.
    QByteArray highOriginal;
    QByteArray highSaved;
    for (char c : original)
        if (uchar(c) > 127)
            highOriginal += c;
    for (char c : test::readFile(copy))
        if (uchar(c) > 127)
            highSaved += c;
    EXPECT_EQ(highSaved, highOriginal);
    EXPECT_TRUE(prompts.messages.empty()) << "every character of the file fits its encoding";
}

// A character the file's encoding cannot hold stays a reference where one may
// stand; in a comment or a name XML has none, so it goes out as "?", and the
// save says so instead of reporting only success.
TEST_F(Store, CharactersTheEncodingCannotHoldInCommentsAreCountedAndTold)
{
    const struct
    {
        const char* what;
        QByteArray declaration;
        QByteArray comment; // as the saved file holds it
        int lost;
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Caf\xE9 ? ?", 2},
        {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "Caf\xE9 \x80 ?", 1},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Caf\xC3\xA9 \xE2\x82\xAC \xC5\x9D", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        const QString path = file(QStringLiteral("encoded.xml"));
        test::writeFile(path, c.declaration +
                                  "<FSData version=\"9.0\"><!--x--><SceneryObject lat=\"1\" lon=\"2\" "
                                  "alt=\"0M\"><LibraryObject name=\"abc\"/></SceneryObject></FSData>");
        ASSERT_TRUE(s.store.loadXML(path));
        // What a paste from a UTF-8 file brings in.
        pugi::xml_node object = s.document.object(0);
        object.previous_sibling().set_value("Caf\xC3\xA9 \xE2\x82\xAC \xC5\x9D");
        object.append_attribute("note") = "\xE2\x82\xAC";
        s.store.saveXML();
        const QByteArray bytes = test::readFile(path);
        EXPECT_TRUE(bytes.contains("<!--" + c.comment + "-->")) << bytes.constData();
        EXPECT_FALSE(bytes.contains("note=\"?\"")) << "a value keeps a reference: " << bytes.constData();
        EXPECT_TRUE(StatusLog::instance().current().endsWith(QStringLiteral(" saved")));
        if (c.lost == 0) {
            EXPECT_TRUE(prompts.messages.empty());
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].icon, Icon::Warning);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("but %1 character(s)").arg(c.lost)))
            << prompts.messages[0].text.toStdString();
        EXPECT_TRUE(prompts.messages[0].text.contains(path));
    }
}
