// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"

#include "app/session.h"
#include "common/errors.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Reads the children of the root node in tree order, so comparing with a fixed list checks both
// which categories exist and where each one stands.
QStringList topCategories(const Catalogue& c)
{
    return c.model().childKeys(QStringLiteral("root"));
}

// Each pair is a name and then its key, written in that order because the catalogue takes an
// object's first two child nodes by position, not by tag. Nothing is escaped, so a name holding an
// ampersand or an angle bracket must come in already written as XML. Bytes above 127 count as
// Latin-1, as the declaration says.
QByteArray genericXml(const std::vector<std::pair<QByteArray, QByteArray>>& objects)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Library>\n";
    for (const auto& [name, guid] : objects)
        xml += "  <LibraryObject>\n    <Name>" + name + "</Name>\n    <GUID>" + guid +
               "</GUID>\n  </LibraryObject>\n";
    return xml + "</Library>\n";
}

// An app folder with generic.xml, a simulator folder with its effects and a
// configuration naming them; each test adds what it needs.
struct Sources : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    // Holds the configuration, the open placement document and the catalogue that a rescan brings
    // together. One session lasts for a whole test, so what the catalogue keeps from one rescan is
    // there for the next.
    Session session;
    // Built from app, so it must stay declared after it: members are initialised in order of
    // declaration, and moving this line up would call file() on an object that does not exist yet.
    QString sim = app.file(QStringLiteral("sim"));

    // Two default objects, keys AAAA0001 and AAAA0002, are in place before each test body runs.
    // Tests of clashing keys count on these two, so a change here shifts what they expect.
    void SetUp() override
    {
        test::layOutCatalogue(app, session, genericXml({{"house", "AAAA0001"}, {"tower", "AAAA0002"}}));
    }
    void writeGeneric(const std::vector<std::pair<QByteArray, QByteArray>>& objects)
    {
        test::writeFile(app.file(QStringLiteral("generic.xml")), genericXml(objects));
    }
    // Writes the file but does not list it: the caller appends the returned path to the
    // configuration under UserLibrary or TarvexLibrary. The file's name without its folder becomes
    // the key of its node, so libs/mine.xml is looked up as mine.xml.
    QString library(const QString& relative, const QByteArray& xml)
    {
        const QString path = app.file(relative);
        test::writeFile(path, xml);
        return path;
    }
    Catalogue& catalogue() { return session.catalogue; }
    QStringList children(const char* key) const
    {
        return session.catalogue.model().childKeys(QLatin1String(key));
    }
};
} // namespace

TEST_F(Sources, EverySourceInItsPlaceAndOrder)
{
    // The names are created out of order and in mixed case. They come back sorted without regard
    // to case, a_beacon.fx before A_FIRE.FX, where a plain byte comparison would put the capital A
    // first. notes.txt is left out, while c.gfx is listed.
    for (const char* name : {"b_smoke.fx", "A_FIRE.FX", "notes.txt", "c.gfx", "a_beacon.fx"})
        test::writeFile(sim + QStringLiteral("/effects/") + QLatin1String(name), "");
    // A folder whose name ends like an effect must not turn up among the effects, which are files.
    QDir().mkpath(sim + QStringLiteral("/effects/nested.fx"));
    session.config.append(
        "UserLibrary", library(QStringLiteral("libs/mine.xml"),
                               "<FSData><ModelData name=\"U1\" sourceFile=\"C:\\models\\shed.mdl\"/>"
                               "<Group><ModelData name=\"U2\" sourceFile=\"barn.mdl\"/></Group></FSData>"));
    // The two kinds of library name their parts differently: here guid holds the key and name the
    // path, whereas in a ModelData element name holds the key and sourceFile the path.
    session.config.append("TarvexLibrary",
                          library(QStringLiteral("libs/tarvex.xml"),
                                  "<lib><obj guid=\"T1\" name=\"D:\\tarvex\\crane.mdl\"/></lib>"));
    ASSERT_TRUE(session.document
                    .loadBuffer("<FSData><!--Object definition of C:\\m\\hangar.mdl-->"
                                "<ModelData name=\"L1\" sourceFile=\"C:\\m\\hangar.mdl\"/></FSData>")
                    .ok);

    ASSERT_TRUE(catalogue().rescanObjTree());
    const CatalogueModel& m = catalogue().model();
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.keyAt(m.index(0, 0)), QStringLiteral("root"));
    EXPECT_EQ(m.keyAt(m.index(2, 0, m.indexOf(QStringLiteral("root")))), QStringLiteral("user"));
    // U2 sits inside a Group element, yet its parent is the library node: nesting inside a library
    // file does not carry over into the tree.
    EXPECT_EQ(m.parent(m.indexOf(QStringLiteral("U2"))), m.indexOf(QStringLiteral("mine.xml")));
    EXPECT_EQ(m.text(QStringLiteral("root")), QStringLiteral("Objects"));
    EXPECT_EQ(topCategories(catalogue()),
              (QStringList{"generic", "effects", "user", "local", "genbuild", "misc"}));
    const QStringList texts{"Default library objects", "Effects", "User library objects", "MDL objects",
                            "Generic building",        "Misc"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(m.text(topCategories(catalogue()).at(i)), texts.at(i));
    EXPECT_EQ(children("generic"), (QStringList{"AAAA0001", "AAAA0002"}));
    EXPECT_EQ(m.text(QStringLiteral("AAAA0002")), QStringLiteral("tower"));
    EXPECT_EQ(children("effects"), (QStringList{"a_beacon.fx", "A_FIRE.FX", "b_smoke.fx", "c.gfx"}));
    EXPECT_EQ(children("user"), (QStringList{"mine.xml", "tarvex.xml"}));
    EXPECT_EQ(children("mine.xml"), (QStringList{"U1", "U2"}));
    EXPECT_EQ(m.text(QStringLiteral("U1")), QStringLiteral("shed.mdl"));
    EXPECT_EQ(m.text(QStringLiteral("T1")), QStringLiteral("crane.mdl"));
    EXPECT_EQ(children("local"), QStringList{QStringLiteral("L1")});
    EXPECT_EQ(m.text(QStringLiteral("L1")), QStringLiteral("hangar.mdl"));
    EXPECT_EQ(children("genbuild"), (QStringList{"rectangular", "pyramidal", "multisided"}));
    EXPECT_EQ(m.text(QStringLiteral("multisided")), QStringLiteral("MultiSided building"));
    EXPECT_EQ(children("misc"), QStringList{QStringLiteral("fueltrigger")});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(Sources, EmptySourcesGiveEmptyCategoriesAndRebuildReadsDiskAgain)
{
    // An empty list still gives a well-formed file. That counts as loaded, unlike a generic.xml
    // that is absent or broken, which ends the program.
    writeGeneric({});
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_TRUE(children("generic").isEmpty());
    EXPECT_TRUE(children("effects").isEmpty());
    EXPECT_TRUE(children("local").isEmpty()); // no placement file open
    // The six categories stand even where a source gives no entries; a library file without
    // entries, by contrast, gets no node at all.
    EXPECT_EQ(topCategories(catalogue()).size(), 6);

    // The second rescan on the same catalogue must pick up both a changed generic.xml and a new
    // effect file, so neither may be answered from what the first rescan read.
    writeGeneric({{"silo", "BBBB0001"}});
    test::writeFile(sim + QStringLiteral("/effects/new.fx"), "");
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("generic"), QStringList{QStringLiteral("BBBB0001")});
    EXPECT_EQ(children("effects"), QStringList{QStringLiteral("new.fx")});
    EXPECT_FALSE(catalogue().model().contains(QStringLiteral("AAAA0001")));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Sources, GenericEntriesTakeTheirFirstTwoChildNodesWhateverTheirNames)
{
    // K1 is the second child node of its object, and the third node is ignored. For K2 a comment
    // counts as the first child node and gives the name. K3 is found one level deeper, under
    // another element. The last object has a single child node and thus no key, so it is not
    // listed.
    test::writeFile(app.file(QStringLiteral("generic.xml")),
                    "<L><LibraryObject><a>first</a><b>K1</b><c>ignored</c></LibraryObject>"
                    "<LibraryObject><!--label--><x>K2</x></LibraryObject>"
                    "<Deep><LibraryObject><n>deep</n><g>K3</g></LibraryObject></Deep>"
                    "<LibraryObject><only>alone</only></LibraryObject></L>");
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("generic"), (QStringList{"K1", "K2", "K3"}));
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("K1")), QStringLiteral("first"));
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("K2")), QStringLiteral("label"));
}

TEST_F(Sources, DeclaredLatin1NamesReadAsTheirCharacters)
{
    // The bytes E9 and FC do not form valid UTF-8 here, so the names come out right only if the
    // declared encoding is honoured. A hex escape in a literal swallows the hex digits that follow
    // it: the space and the letter l end these two, a letter from a to f would not.
    test::writeFile(
        app.file(QStringLiteral("generic.xml")),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><L><LibraryObject><N>Caf\xe9 M\xfcller</N>"
        "<G>K1</G></LibraryObject></L>");
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("K1")),
              QString::fromUtf8("Caf\xc3\xa9 M\xc3\xbcller"));
}

// Unlike a faulty user library, a fault in generic.xml or an absent effects folder is fatal: the
// rescan returns false, shows one error message and ends the program once. That end is counted
// rather than carried out, so the loop can go on to the next case.
TEST_F(Sources, MissingDefaultListOrEffectsFolderEndsTheProgram)
{
    struct Case
    {
        const char* what;
        std::function<void(Sources&)> breakIt;
        const char* message;
    } cases[] = {
        {"no generic.xml", [](Sources& s) { QFile::remove(s.app.file(QStringLiteral("generic.xml"))); },
         "Failed to load generic.xml file"},
        {"generic.xml not well-formed",
         [](Sources& s) {
             test::writeFile(s.app.file(QStringLiteral("generic.xml")), "<Library><LibraryObject>");
         },
         "Failed to load generic.xml file"},
        {"no effects folder",
         [](Sources& s) { QDir(s.sim + QStringLiteral("/effects")).removeRecursively(); },
         "FS path not found, please check your config.xml file"},
    };
    for (const Case& c : cases) {
        Sources& s = *this;
        // Called by hand because the framework runs it once per test, while each case here leaves
        // something removed or spoilt. Without it the third case would still have the malformed
        // generic.xml of the second.
        SetUp();
        c.breakIt(s);
        resetProgramEnded();
        // The count runs on over the cases, so each one compares with the value just before its
        // own rescan. The messages are cleared for the same reason.
        const int endsBefore = app.endCount();
        prompts.messages.clear();
        EXPECT_FALSE(catalogue().rescanObjTree()) << c.what;
        EXPECT_EQ(app.endCount(), endsBefore + 1) << c.what;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.what;
        EXPECT_EQ(prompts.messages[0].text, QLatin1String(c.message));
        EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Halvoret XML error"));
        EXPECT_EQ(prompts.messages[0].icon, Icon::Error);
    }
}

TEST_F(Sources, UnreadableOrEmptyLibrariesAreSkippedAndTheRebuildGoesOn)
{
    // The path is listed but no such file is written. Together with broken.xml, whose text stops
    // inside a tag, it gives the two messages expected below. empty.xml is well-formed, so it is
    // passed over without a message and without a node.
    session.config.append("UserLibrary", app.file(QStringLiteral("nowhere.xml")));
    session.config.append("TarvexLibrary", library(QStringLiteral("broken.xml"), "<lib><obj guid=\"X\""));
    session.config.append("UserLibrary",
                          library(QStringLiteral("empty.xml"), "<FSData><SceneryObject/></FSData>"));
    session.config.append("UserLibrary",
                          library(QStringLiteral("good.xml"),
                                  "<FSData><ModelData name=\"G1\" sourceFile=\"g.mdl\"/></FSData>"));
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(prompts.texts(), (QStringList{"Please select a valid user library file",
                                            "Please select a valid user library file"}));
    EXPECT_EQ(prompts.messages[1].caption, QStringLiteral("Halvoret XML error"));
    EXPECT_EQ(children("user"), QStringList{QStringLiteral("good.xml")});
    EXPECT_EQ(children("misc"), QStringList{QStringLiteral("fueltrigger")});
    EXPECT_EQ(app.endCount(), 0);
}

// A library added twice, two libraries of one file name, or one GUID in two
// libraries: the taken key is reported, the rest stays listed, and the
// program carries on instead of ending at every start.
TEST_F(Sources, TakenKeysInLibrariesAreReportedWithoutEndingTheProgram)
{
    // a/objects.xml and b/objects.xml differ in folder but share the file name, which is the
    // node's key. The second of them can therefore get no node, and its entry M9 is not listed
    // either.
    const QString first = library(QStringLiteral("a/objects.xml"),
                                  "<FSData><ModelData name=\"M1\" sourceFile=\"one.mdl\"/></FSData>");
    const QString sameName = library(QStringLiteral("b/objects.xml"),
                                     "<FSData><ModelData name=\"M9\" sourceFile=\"nine.mdl\"/></FSData>");
    // M1 is already held by a/objects.xml, so this library loses that entry but keeps M2.
    const QString sharedGuid =
        library(QStringLiteral("c/other.xml"),
                "<lib><obj guid=\"M1\" name=\"dup.mdl\"/><obj guid=\"M2\" name=\"two.mdl\"/></lib>");
    session.config.append("UserLibrary", first);
    session.config.append("UserLibrary", sameName);
    session.config.append("UserLibrary", first);
    session.config.append("TarvexLibrary", sharedGuid);
    // A file named like a category that comes later must not take its place.
    session.config.append(
        "UserLibrary",
        library(QStringLiteral("misc"), "<FSData><ModelData name=\"Q1\" sourceFile=\"q.mdl\"/></FSData>"));
    int handled = 0;
    // The handler refers to a local variable, so it has to be taken off before that variable is
    // gone. A count of zero at the end shows that taken keys are dealt with as ordinary messages,
    // not as unexpected errors.
    setUnexpectedErrorHandler([&] { ++handled; });

    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("user"), (QStringList{"objects.xml", "other.xml"}));
    EXPECT_EQ(children("objects.xml"), QStringList{QStringLiteral("M1")});
    EXPECT_EQ(children("other.xml"), QStringList{QStringLiteral("M2")});
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("M1")), QStringLiteral("one.mdl"));
    EXPECT_FALSE(catalogue().model().contains(QStringLiteral("M9")));
    const QStringList texts = prompts.texts();
    // The messages come in the order the keys are met: b/objects.xml finds its node name taken,
    // a/objects.xml listed again does too, then the library named misc, then M1. The Tarvex
    // library was appended before the one named misc but reports after it, so the user libraries
    // are read first despite their order in the configuration.
    ASSERT_EQ(texts.size(), 4);
    for (const QString& t : texts)
        EXPECT_TRUE(t.startsWith(QStringLiteral("Error 35602 (")) &&
                    t.endsWith(QStringLiteral(") in procedure addNewUserLibrary of Form frmObjTree")))
            << t.toStdString();
    EXPECT_TRUE(texts[2].contains(QStringLiteral("misc")));
    EXPECT_TRUE(texts[3].contains(QStringLiteral("M1")));
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(app.endCount(), 0);
    EXPECT_EQ(children("genbuild").size(), 3);
    EXPECT_EQ(catalogue().model().parentKey(QStringLiteral("misc")), QStringLiteral("root"));
    EXPECT_FALSE(catalogue().model().contains(QStringLiteral("Q1")));
    setUnexpectedErrorHandler({});
}

// Entries read before a category or fixed node is made must not take its key:
// the category would vanish and what belongs under it would hang elsewhere.
TEST_F(Sources, EntriesKeyedLikeFixedNodesLeaveThoseNodesInPlace)
{
    // The keys clash here, not the names: the object named odd has the key of the local category
    // and odder that of misc. Both are left out without a message and counted instead.
    writeGeneric({{"house", "AAAA0001"}, {"odd", "local"}, {"odder", "misc"}});
    // rectangular is the key of a fixed node under genbuild. A library entry that meets a taken
    // key is reported to the user, so this one gives the single message checked at the end.
    session.config.append("UserLibrary",
                          library(QStringLiteral("lib.xml"),
                                  "<FSData><ModelData name=\"rectangular\" sourceFile=\"r.mdl\"/>"
                                  "<ModelData name=\"U1\" sourceFile=\"u.mdl\"/></FSData>"));
    ASSERT_TRUE(session.document
                    .loadBuffer("<FSData><ModelData name=\"L1\" sourceFile=\"l.mdl\"/>"
                                "<ModelData name=\"fueltrigger\" sourceFile=\"f.mdl\"/></FSData>")
                    .ok);
    int handled = 0;
    setUnexpectedErrorHandler([&] { ++handled; });
    ASSERT_TRUE(catalogue().rescanObjTree());
    // Taken off ahead of the checks below, so a fatal failure there cannot leave a handler behind
    // that refers to a local variable.
    setUnexpectedErrorHandler({});
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(topCategories(catalogue()),
              (QStringList{"generic", "effects", "user", "local", "genbuild", "misc"}));
    EXPECT_EQ(children("generic"), QStringList{QStringLiteral("AAAA0001")});
    EXPECT_EQ(children("lib.xml"), QStringList{QStringLiteral("U1")});
    EXPECT_EQ(children("local"), QStringList{QStringLiteral("L1")});
    EXPECT_EQ(children("genbuild"), (QStringList{"rectangular", "pyramidal", "multisided"}));
    EXPECT_EQ(children("misc"), QStringList{QStringLiteral("fueltrigger")});
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("local")), QStringLiteral("MDL objects"));
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("rectangular")),
              QStringLiteral("Rectangular building"));
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("fueltrigger")), QStringLiteral("Fuel trigger"));
    // Three entries are counted: local and misc from generic.xml and fueltrigger from the
    // placement document. The library's rectangular was left out too, but it was reported in a
    // message, and reported entries do not enter this count.
    EXPECT_EQ(catalogue().skippedDuplicates(), 3);
    ASSERT_EQ(prompts.messages.size(), 1u) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Error 35602 (")));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("rectangular")));
}

// Which elements of a library are entries, and what each one's text is: the
// element's whole name at any depth, in document order; the first attribute
// of each name; the part of the path after its last separator of either kind.
TEST_F(Sources, LibraryEntriesAreTheNamedElementsAtAnyDepthInDocumentOrder)
{
    // In the user library, ModelDat and ModelDataX are not the whole element name, and P3 and P4
    // stand in a processing instruction and a comment, so none of the four is an entry. U4's path
    // ends in a separator and gives an empty text. U5 has each attribute twice: the first of each
    // counts, so its key is U5 and its text e.mdl.
    const struct
    {
        const char* kind;
        QByteArray xml;
        QStringList keys;
        // The text for the key at the same position. In the Tarvex library plain has no separator
        // and stays whole, x/abcdefgh gives abcdefgh, and T6 mixes both separators and keeps just
        // the j after the last one.
        QStringList texts;
    } cases[] = {
        {"UserLibrary",
         "<FSData><ModelDat name=\"P1\" sourceFile=\"p.mdl\"/><ModelDataX name=\"P2\" sourceFile=\"p.mdl\"/>"
         "<?ModelData name=\"P3\" sourceFile=\"p.mdl\"?><!--<ModelData name=\"P4\" sourceFile=\"p.mdl\"/>-->"
         "<ModelData name=\"U1\" sourceFile=\"a.mdl\"><ModelData name=\"U2\" sourceFile=\"C:\\x/y\\b.mdl\"/>"
         "</ModelData><g><h><ModelData name=\"U3\" sourceFile=\"d/e\\f/c.mdl\"/></h></g>"
         "<ModelData name=\"U4\" sourceFile=\"C:\\dir\\\"/><ModelData name=\"U5\" name=\"U9\" "
         "sourceFile=\"/e.mdl\" "
         "sourceFile=\"f.mdl\"/><ModelData sourceFile=\"\\\\share\\a_long_file_name_of_models.mdl\" "
         "name=\"U6\"/>"
         "</FSData>",
         {"U1", "U2", "U3", "U4", "U5", "U6"},
         {"a.mdl", "b.mdl", "c.mdl", "", "e.mdl", "a_long_file_name_of_models.mdl"}},
        {"TarvexLibrary",
         "<lib><obj guid=\"T1\" name=\"x\\y\\crane.mdl\"/><objs guid=\"T0\" name=\"n.mdl\"/>"
         "<a><obj name=\"plain\" guid=\"T2\"/></a><obj guid=\"T3\" name=\"no_separator_in_this_name.mdl\"/>"
         "<obj guid=\"T4\" name=\"/abcdefg\"/><obj guid=\"T5\" name=\"x/abcdefgh\"/>"
         "<obj guid=\"T6\" name=\"C:\\a\\b/c\\d/e\\f/g\\h/i\\j\"/></lib>",
         {"T1", "T2", "T3", "T4", "T5", "T6"},
         {"crane.mdl", "plain", "no_separator_in_this_name.mdl", "abcdefg", "abcdefgh", "j"}},
    };
    // Each file is named after its kind, so UserLibrary.xml and TarvexLibrary.xml are also the
    // node keys looked up below.
    for (const auto& c : cases)
        session.config.append(c.kind, library(QLatin1String(c.kind) + QStringLiteral(".xml"), c.xml));
    ASSERT_TRUE(catalogue().rescanObjTree());
    for (const auto& c : cases) {
        EXPECT_EQ(catalogue().model().childKeys(QLatin1String(c.kind) + QStringLiteral(".xml")), c.keys)
            << c.kind;
        QStringList texts;
        for (const QString& key : c.keys)
            texts << catalogue().getObjectName(key);
        EXPECT_EQ(texts, c.texts) << c.kind;
    }
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

// Real placement files listed as libraries, as users list the files they
// place models from: neither declares a model, so neither gets a node, and
// nothing is reported.
TEST_F(Sources, RealPlacementFilesListedAsLibrariesGiveNoEntries)
{
    for (const char* name : {"LEAB_ADEP5_ARV187.xml", "newer-sim-objects.xml"}) {
        const QString copy = app.file(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(test::realworld(QStringLiteral("placement/") + QLatin1String(name)), copy))
            << name;
        // The same file goes in under both kinds, so it is searched for ModelData elements and for
        // obj elements. Since a file without entries gets no node, listing it twice meets no taken
        // key and gives no message.
        session.config.append("UserLibrary", copy);
        session.config.append("TarvexLibrary", copy);
    }
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_TRUE(children("user").isEmpty());
    EXPECT_EQ(children("generic"), (QStringList{"AAAA0001", "AAAA0002"}));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(Sources, EntriesWithoutTheirAttributesAreReportedAndLeftOut)
{
    // The first obj has no guid and so no key. It costs one message, while T2 after it in the same
    // file is still listed.
    session.config.append("TarvexLibrary",
                          library(QStringLiteral("t.xml"),
                                  "<lib><obj name=\"noguid.mdl\"/><obj guid=\"T2\" name=\"ok.mdl\"/></lib>"));
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("t.xml"), QStringList{QStringLiteral("T2")});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("obj element without guid attribute")));
    EXPECT_TRUE(prompts.messages[0].text.endsWith(
        QStringLiteral("in procedure addNewUserLibrary of Form frmObjTree")));
}

// A placement file that is also a user library, or a local model sharing a
// default object's GUID: the first entry keeps the key, nothing fails.
TEST_F(Sources, KeysListedTwiceAcrossSourcesKeepTheFirstEntry)
{
    // The same bytes serve as library and as open document. AAAA0001 already belongs to the
    // default objects. L7 is declared twice, so inside the library the entry with seven.mdl wins
    // over the one with copy.mdl.
    const QByteArray placement = "<FSData><ModelData name=\"AAAA0001\" sourceFile=\"x.mdl\"/>"
                                 "<ModelData name=\"L7\" sourceFile=\"C:\\m\\seven.mdl\"/>"
                                 "<ModelData name=\"L7\" sourceFile=\"copy.mdl\"/></FSData>";
    session.config.append("UserLibrary", library(QStringLiteral("scenery.xml"), placement));
    ASSERT_TRUE(session.document.loadBuffer(placement).ok);
    int handled = 0;
    setUnexpectedErrorHandler([&] { ++handled; });
    ASSERT_TRUE(catalogue().rescanObjTree());
    setUnexpectedErrorHandler({});
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("AAAA0001")), QStringLiteral("house"));
    EXPECT_EQ(children("scenery.xml"), QStringList{QStringLiteral("L7")});
    // Nothing is left for the local category: generic holds AAAA0001 and the library holds L7, and
    // both take their keys before the placement document does.
    EXPECT_TRUE(children("local").isEmpty());
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("L7")), QStringLiteral("seven.mdl"));
    EXPECT_GT(catalogue().skippedDuplicates(), 0);
}

TEST_F(Sources, KindsFollowWhereTheKeyStands)
{
    session.config.append(
        "UserLibrary",
        library(QStringLiteral("lib.xml"), "<FSData><ModelData name=\"U1\" sourceFile=\"u.mdl\"/></FSData>"));
    test::writeFile(sim + QStringLiteral("/effects/fx_beacon.fx"), "");
    ASSERT_TRUE(
        session.document.loadBuffer("<FSData><ModelData name=\"L1\" sourceFile=\"l.mdl\"/></FSData>").ok);
    ASSERT_TRUE(catalogue().rescanObjTree());
    // Categories and library nodes, such as generic and lib.xml, are of no kind. A local model is
    // a library object as well. Library objects, effects and the nodes under genbuild are
    // placeable, the fuel trigger is not. A key that is not in the tree answers false throughout,
    // the empty one included.
    struct Case
    {
        const char* key;
        bool library, effect, genbuild, misc, placeable, local;
    } cases[] = {
        {"root", false, false, false, false, false, false},
        {"generic", false, false, false, false, false, false},
        {"AAAA0001", true, false, false, false, true, false},
        {"fx_beacon.fx", false, true, false, false, true, false},
        {"lib.xml", false, false, false, false, false, false},
        {"U1", true, false, false, false, true, false},
        {"L1", true, false, false, false, true, true},
        {"rectangular", false, false, true, false, true, false},
        {"multisided", false, false, true, false, true, false},
        {"fueltrigger", false, false, false, true, false, false},
        {"nosuchkey", false, false, false, false, false, false},
        {"", false, false, false, false, false, false},
    };
    const Catalogue& c = catalogue();
    for (const Case& k : cases) {
        const QString key = QLatin1String(k.key);
        EXPECT_EQ(c.isLibraryObject(key), k.library) << k.key;
        EXPECT_EQ(c.isEffect(key), k.effect) << k.key;
        EXPECT_EQ(c.isGenBuild(key), k.genbuild) << k.key;
        EXPECT_EQ(c.isMisc(key), k.misc) << k.key;
        EXPECT_EQ(c.isPlaceable(key), k.placeable) << k.key;
        EXPECT_EQ(c.isLocalModel(key), k.local) << k.key;
    }
    EXPECT_EQ(c.getObjectName(QStringLiteral("generic")), QStringLiteral("Default library objects"));
    EXPECT_EQ(c.getObjectName(QString()), QStringLiteral("!unknown!"));
    EXPECT_EQ(c.getObjectName(QStringLiteral("aaaa0001")), QStringLiteral("!unknown!")); // keys are exact
}

namespace {
// The 32-digit form of a braced GUID: its 16 bytes as stored (the first three
// fields little-endian) read as four little-endian words.
QByteArray wordForm(const QString& braced)
{
    // Drops the braces and dashes, which leaves 32 digits and so 16 bytes in printed order. The
    // argument must be in the braced form.
    const QByteArray b = QByteArray::fromHex(braced.mid(1, 36).remove(u'-').toLatin1());
    // Maps a position in memory to a position in print. The field of four bytes and the two fields
    // of two bytes are turned round, the last eight bytes stay as printed. For c545a270-e2ec-11d2
    // the stored bytes are 70 a2 45 c5 ec e2 d2 11.
    const int stored[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    QByteArray out;
    // Takes each four stored bytes from the last to the first, which is how a little-endian word
    // is written out. 70 a2 45 c5 gives c545a270 again, while ec e2 d2 11 gives 11d2e2ec, so the
    // second and third field change places. The digits come out in lower case, which matters
    // because keys are compared exactly.
    for (int word = 0; word < 4; ++word)
        for (int i = 3; i >= 0; --i)
            out += QByteArray(1, b.at(stored[word * 4 + i])).toHex();
    return out;
}
} // namespace

// The tests on the stock objects take their keys from this conversion, so it is checked by itself
// against one GUID whose word form is written out. The end shows the reversal most plainly:
// 5a0ce62a turns into 2ae60c5a.
TEST(GuidWordForm, MatchesTheKnownExample)
{
    EXPECT_EQ(wordForm(QStringLiteral("{c545a270-e2ec-11d2-9c84-00105a0ce62a}")),
              QByteArray("c545a27011d2e2ec1000849c2ae60c5a"));
}

namespace {
// The stock library objects: each one's name and its GUID in word form.
std::vector<std::pair<QByteArray, QByteArray>> stockObjects()
{
    std::vector<std::pair<QByteArray, QByteArray>> objects;
    // The order of the list is kept, because the tests below address objects by index. Names are
    // turned into Latin-1 to match the encoding that genericXml and userLibraryXml declare.
    for (const test::StockObject& object : test::stockObjects())
        objects.emplace_back(object.name.toLatin1(), wordForm(object.braced));
    return objects;
}
} // namespace

TEST_F(Sources, StockLibraryOfThousandsListsAndLooksUpEveryObject)
{
    const std::vector<std::pair<QByteArray, QByteArray>> objects = stockObjects();
    ASSERT_EQ(objects.size(), 6292u);
    writeGeneric(objects);
    ASSERT_TRUE(catalogue().rescanObjTree());
    const QStringList keys = children("generic");
    ASSERT_EQ(keys.size(), 6292);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const QString key = QString::fromLatin1(objects[i].second);
        // The listing must follow the order of the file. The checks in this loop are fatal, so a
        // shift by one stops at the first object instead of printing thousands of failures.
        ASSERT_EQ(keys.at(int(i)), key);
        ASSERT_EQ(catalogue().getObjectName(key), QString::fromLatin1(objects[i].first));
    }
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("ZBAA_YellowBuilding")), QStringLiteral("!unknown!"));
    EXPECT_TRUE(catalogue().isLibraryObject(keys.last()));
    // Zero also shows that no two of the 6292 keys are the same, as a repeat would be left out and
    // counted.
    EXPECT_EQ(catalogue().skippedDuplicates(), 0);
}

namespace {
// Dates a source file back, as a user's libraries are: only then can its
// size and time tell whether it changed.
void dateBack(const QString& path, int minutes)
{
    // Whole minutes ago, so that two calls with the same minutes give one time.
    static const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QFile file(path);
    // Setting the time needs an open file. ReadWrite keeps the contents, whereas WriteOnly alone
    // would truncate them.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(start.addSecs(-60 * minutes), QFileDevice::FileModificationTime));
}

// The whole tree, each node with its parent and text, in tree order.
QStringList treeOf(const CatalogueModel& model, const QString& key = QStringLiteral("root"))
{
    // One line per node, such as generic/AAAA0001=house, with a parent ahead of its children's
    // subtrees. Comparing two such lists catches a wrong parent, text or order as well as a node
    // too many or too few.
    QStringList lines{model.parentKey(key) + QLatin1Char('/') + key + QLatin1Char('=') + model.text(key)};
    for (const QString& child : model.childKeys(key))
        lines += treeOf(model, child);
    return lines;
}
} // namespace

TEST_F(Sources, ARescanRereadsOnlyLibrariesWhoseSizeOrTimeChanged)
{
    // The rewrite below swaps U1 for U2 and one.mdl for two.mdl, which are of equal length, so the
    // file size stays as it was and the file time alone can tell the change.
    const QString lib = library(QStringLiteral("lib.xml"),
                                "<FSData><ModelData name=\"U1\" sourceFile=\"one.mdl\"/></FSData>");
    session.config.append("UserLibrary", lib);
    dateBack(lib, 60);
    dateBack(app.file(QStringLiteral("generic.xml")), 60);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("lib.xml"), QStringList{QStringLiteral("U1")});

    // Same size, same time: an Open with this library takes the entries it has.
    test::writeFile(lib, "<FSData><ModelData name=\"U2\" sourceFile=\"two.mdl\"/></FSData>");
    dateBack(lib, 60);
    ASSERT_TRUE(session.document
                    .loadBuffer("<FSData><ModelData name=\"L1\" sourceFile=\"C:\\m\\a.mdl\"/>"
                                "<ModelData name=\"U1\" sourceFile=\"dup.mdl\"/></FSData>")
                    .ok);
    // The disk now says U2, but size and time match those of the first read, so the entry U1 kept
    // from then is used. The placement document's own U1 meets it and is left out, which makes the
    // one skipped entry.
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("lib.xml"), QStringList{QStringLiteral("U1")});
    EXPECT_EQ(children("local"), QStringList{QStringLiteral("L1")});
    EXPECT_EQ(catalogue().skippedDuplicates(), 1);

    // Edited by the user: read again.
    dateBack(lib, 30);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("lib.xml"), QStringList{QStringLiteral("U2")});
    // With U1 gone from the library its key is free, so the model in the placement document that
    // was left out before now takes it.
    EXPECT_EQ(catalogue().getObjectName(QStringLiteral("U1")), QStringLiteral("dup.mdl"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Sources, ARescanThatKeepsTheLibrariesGivesTheTreeAWholeRebuildGives)
{
    for (const char* name : {"a.fx", "b.fx"})
        test::writeFile(sim + QStringLiteral("/effects/") + QLatin1String(name), "");
    session.config.append("UserLibrary", library(QStringLiteral("lib.xml"),
                                                 "<FSData><ModelData name=\"U1\" sourceFile=\"one.mdl\"/>"
                                                 "<ModelData name=\"U2\" sourceFile=\"two.mdl\"/></FSData>"));
    dateBack(app.file(QStringLiteral("lib.xml")), 60);
    dateBack(app.file(QStringLiteral("generic.xml")), 60);
    ASSERT_TRUE(catalogue().rescanObjTree());
    // Three placement files opened in turn over unchanged libraries. The first clashes with a
    // fixed node and a default object, the second with itself, and the third is empty, so the
    // local nodes of the file before it must disappear.
    const char* const files[] = {
        "<FSData><ModelData name=\"L1\" sourceFile=\"C:\\m\\a.mdl\"/><ModelData name=\"rectangular\" "
        "sourceFile=\"r.mdl\"/><ModelData name=\"AAAA0002\" sourceFile=\"t.mdl\"/></FSData>",
        "<FSData><ModelData name=\"L2\" sourceFile=\"b.mdl\"/><ModelData name=\"L2\" sourceFile=\"c.mdl\"/>"
        "</FSData>",
        "<FSData/>",
    };
    for (const char* file : files) {
        ASSERT_TRUE(session.document.loadBuffer(file).ok);
        ASSERT_TRUE(catalogue().rescanObjTree());
        // A new catalogue on the same configuration and document has nothing kept from earlier
        // rescans, so its tree is the yardstick for the one that kept its libraries.
        Catalogue whole(session.config, session.document);
        ASSERT_TRUE(whole.rescanObjTree());
        EXPECT_EQ(treeOf(catalogue().model()), treeOf(whole.model())) << file;
        EXPECT_EQ(catalogue().skippedDuplicates(), whole.skippedDuplicates()) << file;
    }
    // A new effect or a library taken off the list needs the whole rebuild.
    test::writeFile(sim + QStringLiteral("/effects/c.fx"), "");
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("effects").size(), 3);
    session.config.root().remove_child(session.config.element("UserLibrary"));
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_TRUE(children("user").isEmpty());
}

TEST_F(Sources, ABrokenLibraryIsReportedAtEveryRescan)
{
    session.config.append("UserLibrary", library(QStringLiteral("broken.xml"), "<FSData><ModelData"));
    dateBack(app.file(QStringLiteral("broken.xml")), 60);
    dateBack(app.file(QStringLiteral("generic.xml")), 60);
    // Size and time stay the same over the three rescans, yet each must report the file. A failed
    // read must not be kept like a good one, or the message would come once and then the library
    // would be absent without a word.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(prompts.texts(), QStringList(3, QStringLiteral("Please select a valid user library file")));
}

// Taken off the configuration, a library is dropped from the tree and from
// what the catalogue keeps: listed again later, it is read again, even where
// the file changed without its size or time telling.
TEST_F(Sources, ALibraryTakenOffTheListIsForgottenAndReadAgainWhenListedAgain)
{
    const QString kept =
        library(QStringLiteral("kept.xml"), "<FSData><ModelData name=\"K1\" sourceFile=\"k.mdl\"/></FSData>");
    // Holds an element for each kind of library: read as a Tarvex library it gives T1, read as a
    // user library G1. The key that shows up tells how the file was read.
    const QString gone = library(
        QStringLiteral("gone.xml"),
        "<FSData><ModelData name=\"G1\" sourceFile=\"g.mdl\"/><obj guid=\"T1\" name=\"t.mdl\"/></FSData>");
    for (const QString& path : {kept, gone, app.file(QStringLiteral("generic.xml"))})
        dateBack(path, 60);
    session.config.append("UserLibrary", kept);
    session.config.append("TarvexLibrary", gone);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("user"), (QStringList{"kept.xml", "gone.xml"}));
    EXPECT_EQ(children("gone.xml"), QStringList{QStringLiteral("T1")});
    EXPECT_EQ(catalogue().keptLibraries(), 2);

    // Listed as the other kind, the same file is another library.
    session.config.root().remove_child(session.config.element("TarvexLibrary"));
    // Path, size and time are the same as before, so what was kept has to be told apart by kind as
    // well. What was kept for the Tarvex kind is dropped in the same rescan, hence the count stays
    // at two.
    session.config.append("UserLibrary", gone);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("gone.xml"), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(catalogue().keptLibraries(), 2);

    pugi::xml_node listed = session.config.root().last_child();
    ASSERT_EQ(nodeText(listed), gone);
    session.config.root().remove_child(listed);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("user"), QStringList{QStringLiteral("kept.xml")});
    EXPECT_FALSE(catalogue().model().contains(QStringLiteral("G1")));
    EXPECT_FALSE(catalogue().model().contains(QStringLiteral("T1")));
    // The library has left what the catalogue keeps and not just the tree, so nothing old can
    // answer for it when it is listed again.
    EXPECT_EQ(catalogue().keptLibraries(), 1);

    test::writeFile(gone, "<FSData><ModelData name=\"G2\" sourceFile=\"h.mdl\"/></FSData>");
    dateBack(gone, 60);
    session.config.append("UserLibrary", gone);
    ASSERT_TRUE(catalogue().rescanObjTree());
    EXPECT_EQ(children("gone.xml"), QStringList{QStringLiteral("G2")});
    EXPECT_EQ(children("kept.xml"), QStringList{QStringLiteral("K1")});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

namespace {
// The key goes into the name attribute and the name into the path, so an entry's text in the tree
// is the object's name followed by .mdl. As in genericXml, nothing is escaped.
QByteArray userLibraryXml(const std::vector<std::pair<QByteArray, QByteArray>>& objects)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<FSData version=\"9.0\">\r\n";
    for (const auto& [name, guid] : objects)
        xml += "  <ModelData name=\"" + guid + "\" sourceFile=\"C:\\Scenery\\" + name + ".mdl\"/>\r\n";
    return xml + "</FSData>\r\n";
}
} // namespace

// The stock objects split between generic.xml and a user library, with a
// placement file that declares some of them again as its own models: after
// each source changes, the rescan gives the tree and the lookups a catalogue
// built from nothing gives.
TEST_F(Sources, StockObjectsRebuiltAfterEachSourceChangesAsAWholeBuild)
{
    using Objects = std::vector<std::pair<QByteArray, QByteArray>>;
    const Objects objects = stockObjects();
    ASSERT_EQ(objects.size(), 6292u);
    const std::ptrdiff_t half = std::ptrdiff_t(objects.size() / 2);
    // The range is half-open: with half at 3146, slice(0, half) holds objects 0 to 3145 and
    // slice(half, 2 * half) the rest, so the two files share no object.
    const auto slice = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        return Objects(objects.begin() + from, objects.begin() + to);
    };
    writeGeneric(slice(0, half));
    const QString lib = library(QStringLiteral("stock.xml"), userLibraryXml(slice(half, 2 * half)));
    session.config.append("UserLibrary", lib);
    // Local models: ten default objects, ten of the library's and ten new ones.
    Objects local = slice(half - 10, half + 10);
    // Changes the first digit of ten default keys to a capital F. Stock keys are in lower case and
    // keys are compared exactly, so these ten clash with no other source.
    for (const auto& [name, guid] : slice(0, 10))
        local.emplace_back(name, "F" + guid.mid(1));
    ASSERT_TRUE(session.document.loadBuffer(userLibraryXml(local)).ok);
    for (const QString& path : {lib, app.file(QStringLiteral("generic.xml"))})
        dateBack(path, 60);

    const struct
    {
        const char* when;
        std::function<void()> change;
        int generic;
        int library;
        // Of the 30 local models, 20 are held by other sources at first, so 10 show. Once the
        // library is cut to its last 1573 objects, the ten it shared are free and 20 show. Once
        // generic.xml is cut to its first 1573, its ten are free too and all 30 show. The rest are
        // the skipped entries: 20, 10 and 0.
        int local;
    } steps[] = {
        {"first read", [] {}, int(half), int(half), 10},
        {"the library lost its first half",
         [&] {
             test::writeFile(lib, userLibraryXml(slice(half + half / 2, 2 * half)));
             dateBack(lib, 30);
         },
         int(half), int(half - half / 2), 20},
        {"generic.xml lost its last half",
         [&] {
             writeGeneric(slice(0, half / 2));
             dateBack(app.file(QStringLiteral("generic.xml")), 30);
         },
         int(half / 2), int(half - half / 2), 30},
    };
    for (const auto& step : steps) {
        step.change();
        ASSERT_TRUE(catalogue().rescanObjTree()) << step.when;
        Catalogue whole(session.config, session.document);
        ASSERT_TRUE(whole.rescanObjTree()) << step.when;
        EXPECT_EQ(treeOf(catalogue().model()), treeOf(whole.model())) << step.when;
        EXPECT_EQ(children("generic").size(), step.generic) << step.when;
        EXPECT_EQ(children("stock.xml").size(), step.library) << step.when;
        EXPECT_EQ(children("local").size(), step.local) << step.when;
        EXPECT_EQ(catalogue().skippedDuplicates(), 30 - step.local) << step.when;
        EXPECT_EQ(whole.skippedDuplicates(), 30 - step.local) << step.when;
    }
    const QString last = QString::fromLatin1(objects[std::size_t(2 * half - 1)].second);
    EXPECT_TRUE(catalogue().isLibraryObject(last));
    EXPECT_EQ(catalogue().getObjectName(last),
              QString::fromLatin1(objects[std::size_t(2 * half - 1)].first) + QStringLiteral(".mdl"));
    // Object 3146 was the library's first and went with the cut, so its copy among the local
    // models now holds the key.
    EXPECT_EQ(catalogue().model().parentKey(QString::fromLatin1(objects[std::size_t(half)].second)),
              QStringLiteral("local"));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

namespace {
// The key also serves as the file name, so entry U1 has the text U1.mdl.
QByteArray modelData(std::initializer_list<const char*> keys)
{
    QByteArray xml = "<FSData>";
    for (const char* key : keys)
        xml += QByteArray("<ModelData name=\"") + key + "\" sourceFile=\"C:\\m\\" + key + ".mdl\"/>";
    return xml + "</FSData>";
}

QByteArray tarvexObjects(std::initializer_list<const char*> keys)
{
    QByteArray xml = "<lib>";
    for (const char* key : keys)
        xml += QByteArray("<obj guid=\"") + key + "\" name=\"" + key + ".mdl\"/>";
    return xml + "</lib>";
}
} // namespace

// After one library or generic.xml changed, the rescan gives the tree, the
// count of entries left out and the messages that a whole build gives; it
// replaces only that file's entries while no key of theirs meets another
// source's, and builds the tree whole otherwise.
TEST_F(Sources, OneChangedSourceGivesWhatAWholeBuildGives)
{
    test::writeFile(sim + QStringLiteral("/effects/a.fx"), "");
    const QString generic = app.file(QStringLiteral("generic.xml"));
    // The list starts with the two default objects and adds the given keys after them, so passing
    // AAAA0001 makes a file that lists that key twice, and passing none gives the plain file back.
    const auto defaults = [](std::initializer_list<const char*> more) {
        std::vector<std::pair<QByteArray, QByteArray>> objects{{"house", "AAAA0001"}, {"tower", "AAAA0002"}};
        for (const char* key : more)
            objects.emplace_back(QByteArray("name of ") + key, key);
        return genericXml(objects);
    };
    const QString first = library(QStringLiteral("first.xml"), modelData({"U1", "U2"}));
    const QString second = library(QStringLiteral("second.xml"), tarvexObjects({"T1"}));
    session.config.append("UserLibrary", first);
    session.config.append("TarvexLibrary", second);
    ASSERT_TRUE(session.document.loadBuffer(modelData({"L1", "M1"})).ok);
    for (const QString& path : {first, second, app.file(QStringLiteral("generic.xml"))})
        dateBack(path, 60);
    ASSERT_TRUE(catalogue().rescanObjTree());

    // The steps build on each other: each changes one file and leaves the others as the step
    // before left them, so none can be moved or taken out without checking those after it. Ending
    // a clash can need a whole build too: once first.xml gives up T1, that key must return to
    // second.xml, a file that did not change.
    const struct
    {
        const char* what;
        const QString& file;
        QByteArray xml; // empty: the file is removed
        // False where the changed keys meet nothing, or where generic.xml or first.xml takes just
        // a local model's key. True where a library and another source claim one key, and where
        // first.xml loses or regains its node. generic.xml may lose its entries without a whole
        // build, because its category stays.
        bool whole;
        bool message;
        // Counts entries left out without a message. With M1 in generic.xml, first.xml and the
        // document at once, the library's M1 gives the message and the document's M1 gives the
        // count of 1.
        int skipped;
    } steps[] = {
        {"first gains a key", first, modelData({"U1", "U2", "U3"}), false, false, 0},
        {"first takes a local model's key", first, modelData({"U1", "U2", "M1"}), false, false, 1},
        {"first lets it go", first, modelData({"U1", "U2"}), false, false, 0},
        {"the later library changes its key", second, tarvexObjects({"T2"}), false, false, 0},
        {"the later library has it back", second, tarvexObjects({"T1"}), false, false, 0},
        {"first takes a default object's key", first, modelData({"U1", "AAAA0002"}), true, true, 0},
        {"first mends it", first, modelData({"U1", "U2"}), true, false, 0},
        {"the later library takes first's key", second, tarvexObjects({"T1", "U1"}), true, true, 0},
        {"the later library mends it", second, tarvexObjects({"T1"}), true, false, 0},
        {"first takes the later library's key", first, modelData({"U1", "T1"}), true, true, 0},
        {"first mends that", first, modelData({"U1", "U2"}), true, false, 0},
        {"first takes a fixed node's key", first, modelData({"U1", "rectangular"}), true, true, 0},
        {"first mends the fixed key", first, modelData({"U1", "U2"}), true, false, 0},
        {"first takes the later library's name", first, modelData({"U1", "second.xml"}), true, true, 0},
        {"first mends the name", first, modelData({"U1", "U2"}), true, false, 0},
        {"first takes a category's key", first, modelData({"U1", "local"}), true, true, 0},
        {"first mends the category", first, modelData({"U1", "U2"}), true, false, 0},
        {"first has an entry without its file", first, "<FSData><ModelData name=\"U1\"/></FSData>", true,
         true, 0},
        {"first mends the entry", first, modelData({"U1", "U2"}), true, false, 0},
        {"first loses its entries", first, "<FSData/>", true, false, 0},
        {"first has entries again", first, modelData({"U1"}), true, false, 0},
        {"first is removed", first, {}, true, true, 0},
        {"first is back", first, modelData({"U1", "U2"}), true, false, 0},
        {"the local model's key once more", first, modelData({"U1", "U2", "M1"}), false, false, 1},
        {"generic.xml gains a key", generic, defaults({"AAAA0003"}), false, false, 1},
        {"generic.xml takes a key of first and the local models", generic, defaults({"M1"}), true, true, 1},
        {"first lets the local model go", first, modelData({"U1", "U2"}), true, false, 1},
        {"generic.xml lists a key twice", generic, defaults({"AAAA0001"}), false, false, 1},
        {"generic.xml takes the local model's key", generic, defaults({"M1"}), false, false, 1},
        {"generic.xml takes a category's key", generic, defaults({"misc", "AAAA0003"}), false, false, 1},
        {"generic.xml takes a library's key", generic, defaults({"U2"}), true, true, 0},
        {"generic.xml mends it", generic, defaults({}), true, false, 0},
        {"generic.xml takes a library's name", generic, defaults({"first.xml"}), true, true, 0},
        {"generic.xml mends the name", generic, defaults({}), true, false, 0},
        {"generic.xml takes an effect's key", generic, defaults({"a.fx"}), true, false, 1},
        {"generic.xml lets the effect go", generic, defaults({"AAAA0003"}), true, false, 0},
        {"generic.xml changes once more", generic, defaults({"AAAA0004"}), false, false, 0},
        {"generic.xml loses its entries", generic, "<Library/>", false, false, 0},
        {"generic.xml has them again", generic, defaults({}), false, false, 0},
    };
    // Each write gets a time of its own, one minute later than the last, because T1 and T2, for
    // instance, give files of equal size. 38 of the 39 steps write a file, so the times run from
    // 59 to 22 minutes ago and stay in the past.
    int minutes = 59;
    for (const auto& step : steps) {
        if (step.xml.isEmpty()) {
            ASSERT_TRUE(QFile::remove(step.file));
        } else {
            test::writeFile(step.file, step.xml);
            dateBack(step.file, minutes--);
        }
        const int wholeBefore = catalogue().wholeBuilds();
        const qsizetype before = prompts.messages.size();
        ASSERT_TRUE(catalogue().rescanObjTree()) << step.what;
        // Must be taken before the second catalogue runs, because both add to the same list of
        // messages. From index before on, it holds this rescan's messages; whatever follows them
        // later comes from the whole build, so the two parts can be compared.
        const QStringList shown = prompts.texts().mid(before);
        Catalogue whole(session.config, session.document);
        ASSERT_TRUE(whole.rescanObjTree()) << step.what;
        EXPECT_EQ(shown, prompts.texts().mid(before + shown.size())) << step.what;
        EXPECT_EQ(!shown.isEmpty(), step.message) << step.what;
        EXPECT_EQ(treeOf(catalogue().model()), treeOf(whole.model())) << step.what;
        EXPECT_EQ(catalogue().skippedDuplicates(), step.skipped) << step.what;
        EXPECT_EQ(whole.skippedDuplicates(), step.skipped) << step.what;
        EXPECT_EQ(catalogue().wholeBuilds() - wholeBefore, step.whole ? 1 : 0) << step.what;
    }
}

// An entry's name and key read as the whole text of their nodes, whatever
// markup the elements hold.
TEST_F(Sources, GenericNamesAndKeysAreTheWholeTextOfTheirNodes)
{
    // Child nodes count, not just elements. For K5 the bare text label is the first node, for K9 a
    // processing instruction gives its content without its target, and for K10 the text after the
    // name is the second node, so the g element is ignored. Text is joined across nested markup,
    // so a, c and d make acd, while a comment inside adds nothing.
    const struct
    {
        const char* object;
        const char* key;
        // May be empty: K6 has an empty name element and is still listed, with an empty text.
        const char* name;
    } cases[] = {
        {"<n>plain</n><g>K1</g>", "K1", "plain"},
        {"<n>a<b>c</b>d</n><g>K2</g>", "K2", "acd"},
        {"<n><![CDATA[x]]>y</n><g>K3</g>", "K3", "xy"},
        {"<n>a<!--left out-->b</n><g>K4</g>", "K4", "ab"},
        {"label<g>K5</g><h>ignored</h>", "K5", "label"},
        {"<n/><g><![CDATA[K6]]></g>", "K6", ""},
        {"<n><i><j>deep</j></i>er</n><g>K<x/>7</g>", "K7", "deeper"},
        {"<n>a &amp; b</n><g>K8</g>", "K8", "a & b"},
        {"<?title of nine?><g>K9</g>", "K9", "of nine"},
        {"<n>ten</n>K10<g>ignored</g>", "K10", "ten"},
    };
    QByteArray xml = "<Library>";
    // The objects share one file and one rescan, so their keys must differ or a later one would be
    // left out. They stand in the order of the cases, which lets the last check cover the listing
    // order too.
    for (const auto& c : cases)
        xml += QByteArray("<LibraryObject>") + c.object + "</LibraryObject>";
    test::writeFile(app.file(QStringLiteral("generic.xml")), xml + "</Library>");
    ASSERT_TRUE(catalogue().rescanObjTree());
    QStringList keys;
    for (const auto& c : cases) {
        keys << QLatin1String(c.key);
        EXPECT_EQ(catalogue().getObjectName(QLatin1String(c.key)), QLatin1String(c.name)) << c.object;
    }
    EXPECT_EQ(children("generic"), keys);
}
