// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "config/configstore.h"
#include "config/recentfiles.h"
#include "config/registry.h"
#include "config/systemfiles.h"

#include "faultinjection.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

using namespace hx;

namespace {
// Checks how a start gets its settings, from the registry values of a Wine prefix through
// config.xml to the dock places and recent files, and how it looks for the files it needs at run
// time. The tests set up temporary state first, such as a prefix, a program folder and a recorder
// of messages, then call the real functions and compare return values, messages, counted program
// ends and the bytes on disk. Several tests start from the registry text below, which holds one
// simulator under Wow6432Node on C: and a second one outside it on D:, so a path shows which key
// it came from.
const QByteArray kBothKeys =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\9.0] 1700000000\n"
    "#time=1da\n\"EXE Path\"=\"C:\\\\FS9\\\\\"\n\"Count\"=dword:00000010\n"
    "\"Cut\"=\"before\\0after\"\n\n"
    "[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\10.0] 1700000000\n"
    "\"SetupPath\"=\"D:\\\\FSX\"\n";

// Recent files c:\fFROM.xml to c:\fTO.xml, as config.xml holds them.
QByteArray lastFileElements(int from, int to)
{
    // Both ends are included, so 1 to 10 gives ten elements; a from greater than to gives an empty
    // array.
    QByteArray x;
    for (int i = from; i <= to; ++i)
        x += "<LastFile>c:\\f" + QByteArray::number(i) + ".xml</LastFile>";
    return x;
}
} // namespace

TEST(Registry, ReadsWinePrefixValues)
{
    test::FakeWinePrefix prefix(kBothKeys);
    // The key is asked for without Wow6432Node and in another case than the file has it, so a
    // match needs the reader to look below Wow6432Node as well and to ignore case.
    const QString key9 = QStringLiteral("SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0");
    EXPECT_EQ(readRegistryString(key9, QStringLiteral("EXE Path")),
              QDir(prefix.path()).canonicalPath() + "/drive_c/FS9/");
    // A dword is stored in hexadecimal and returned as decimal text: 00000010 becomes "16".
    EXPECT_EQ(readRegistryString(key9, QStringLiteral("Count")), QStringLiteral("16"));
    // The stored text has an escaped null between the two words, and the value ends there.
    EXPECT_EQ(readRegistryString(key9, QStringLiteral("Cut")), QStringLiteral("before"));
    // A missing value and a missing key both give an empty string. QString compares null and empty
    // as equal, so this does not tell the two apart.
    EXPECT_EQ(readRegistryString(key9, QStringLiteral("Missing")), QString());
    EXPECT_EQ(readRegistryString(QStringLiteral("SOFTWARE\\Nothing"), QStringLiteral("EXE Path")), QString());
}

TEST(Config, FirstStartTakesNineBeforeTen)
{
    test::FakeWinePrefix prefix(kBothKeys);
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    ConfigDocument config;
    // The program folder has no config.xml yet, so this load has to create it from the registry.
    // Later checks make no sense without a loaded configuration, hence the ASSERT.
    ASSERT_TRUE(loadConfig(config));
    EXPECT_TRUE(config.fsPath().endsWith(QStringLiteral("/drive_c/FS9/")));
    const QByteArray written = test::readFile(app.file(QStringLiteral("config.xml")));
    // Splitting at LF alone leaves the CR at the end of each piece, which is why the expected
    // lines end in \r. The size is asserted first because the indexes below would otherwise run
    // past the list.
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.size(), 9); // eight lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "<Configuration>\r");
    EXPECT_EQ(lines[2], "<MDLPath/>\r");
    EXPECT_EQ(lines[4], "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/>\r");
    EXPECT_EQ(lines[6], "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>\r");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(Config, OnlyTenKeyUsesSetupPath)
{
    // Only the second key exists here, and its folder is under SetupPath instead of "EXE Path".
    // The value has no trailing backslash and the resulting path gets none added.
    test::FakeWinePrefix prefix("WINE REGISTRY Version 2\n\n[Software\\\\Microsoft\\\\Microsoft "
                                "Games\\\\Flight Simulator\\\\10.0] 1\n"
                                "\"SetupPath\"=\"C:\\\\FS9\"\n");
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    ConfigDocument config;
    ASSERT_TRUE(loadConfig(config));
    EXPECT_TRUE(config.fsPath().endsWith(QStringLiteral("/drive_c/FS9")));
}

TEST(Config, NoSimulatorFolderWritesFileThenEnds)
{
    test::FakeWinePrefix prefix("WINE REGISTRY Version 2\n");
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    ConfigDocument config;
    // With neither key in the registry the load fails, but only after writing config.xml with an
    // empty FsPath. The user needs that file, since the message asks for the path to be entered
    // there by hand.
    EXPECT_FALSE(loadConfig(config));
    EXPECT_EQ(app.endCount(), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Halvoret XML error"));
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("The path to Fs2004 could not be read from the registry, please "
                             "update the config.xml file manual"));
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("config.xml"))).contains("<FsPath/>"));
}

TEST(Config, AFirstStartInAFolderThatTakesNoFilesSaysSoOnceAndEnds)
{
    test::FakeWinePrefix prefix(kBothKeys);
    test::TempAppFolder app;
    std::optional<QString> said;
    QString why;
    {
        // The lock lives only in this block, so it is gone before the result is checked and before
        // app is destroyed.
        test::ReadOnly locked(app.path());
        said = test::withoutOverride(
            [] {
                // The prompts and the end counter are set up inside the lambda, and everything
                // observed is packed into one string, as a string is all that withoutOverride
                // hands back.
                test::ScriptedPrompts prompts;
                int ends = 0;
                setProgramEnd([&](int) { ++ends; });
                ConfigDocument config;
                const bool started = loadConfig(config);
                // The message text fills the last placeholder on purpose: each arg call replaces
                // the lowest marker left in the string, so a percent sign with a digit in an
                // earlier argument could be taken for a marker.
                return QStringLiteral("started:%1 ends:%2 messages:%3 %4")
                    .arg(started)
                    .arg(ends)
                    .arg(prompts.messages.size())
                    .arg(prompts.texts().join(QLatin1Char('|')));
            },
            why);
    }
    // No result means the check could not be run here; why then holds the reason for the skip.
    if (!said)
        GTEST_SKIP() << why.toStdString();
    EXPECT_TRUE(said->startsWith(
        QStringLiteral("started:0 ends:1 messages:1 config.xml cannot be created in ") + app.path()))
        << said->toStdString();
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("config.xml"))));
}

// A config.xml that exists but cannot be parsed is never taken for a first start, not even an
// empty one: the load reports it once, ends the program and leaves the bytes alone, so a user's
// broken edit can still be repaired. In the third case byte E9 would open a three-byte UTF-8
// sequence, but the "n" after it cannot continue one.
TEST(Config, BrokenFileEndsAndStaysAsItIs)
{
    // Latin-1 bytes without a declaration are no UTF-8: not well-formed, and
    // read as UTF-8 the path would name another folder.
    for (const QByteArray& bad :
         {QByteArray(""), QByteArray("<Configuration><FsPath>C:\\FS9</Fs"),
          QByteArray("<Configuration><FsPath>C:\\Sc\xe9nery</FsPath></Configuration>")}) {
        test::TempAppFolder app;
        test::ScriptedPrompts prompts;
        test::writeFile(app.file(QStringLiteral("config.xml")), bad);
        ConfigDocument config;
        EXPECT_FALSE(loadConfig(config));
        EXPECT_EQ(app.endCount(), 1);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Failed to load config.xml file")));
        EXPECT_EQ(test::readFile(app.file(QStringLiteral("config.xml"))), bad);
    }
}

TEST(Config, HandEditedFilesLoadAndSaveOneElementPerLine)
{
    // The same content on one line and indented with LF must save to the same bytes: one element
    // per line, no indent, CR LF after each line including the last. The window elements are
    // absent from the result too, so neither loading nor saving adds them.
    const QByteArray forms[] = {
        "<Configuration><FsPath>C:\\FS9</FsPath><MDLPath/><XMLPath/></Configuration>",
        "<Configuration>\n    <FsPath>C:\\FS9</FsPath>\n    <MDLPath/>\n    <XMLPath/>\n</Configuration>\n",
    };
    for (const QByteArray& form : forms) {
        test::TempAppFolder app;
        test::writeFile(app.file(QStringLiteral("config.xml")), form);
        ConfigDocument config;
        ASSERT_TRUE(loadConfig(config));
        EXPECT_EQ(config.fsPath(), QStringLiteral("C:\\FS9"));
        saveConfig(config);
        EXPECT_EQ(test::readFile(app.file(QStringLiteral("config.xml"))),
                  QByteArray("<Configuration>\r\n<FsPath>C:\\FS9</FsPath>\r\n<MDLPath/>\r\n<XMLPath/>\r\n</"
                             "Configuration>\r\n"));
    }
}

// Every configuration has the first three windows' places; the map and the
// Problems window came later: a configuration without them gets their start,
// docked along the bottom and shown, and keeps a place it has.
TEST(Config, DockPlacesOfTheWindowsThatCameLaterStartAlongTheBottom)
{
    // The defaults are created first and the stored element is appended to them. The final count
    // of one therefore also shows that the defaults hold no frmMap or frmProblems of their own;
    // dockElement adds these when asked. A stored element is returned as it stands, so align="1"
    // alone gets no further attributes. A name with no starting place gives a null node and adds
    // nothing.
    const struct
    {
        const char* name;
        const char* stored; // in the configuration before; "" for none
        const char* after;  // the element dockElement gives; "" for none
    } cases[] = {
        {"frmObjTree", "", "<frmObjTree align=\"3\" docked=\"1\" visible=\"1\"/>"},
        {"frmPreview", "", "<frmPreview align=\"4\" docked=\"1\" visible=\"1\"/>"},
        {"frmMap", "", "<frmMap align=\"2\" docked=\"1\" visible=\"1\"/>"},
        {"frmProblems", "", "<frmProblems align=\"2\" docked=\"1\" visible=\"1\"/>"},
        {"frmProblems", "<frmProblems align=\"4\" docked=\"1\" visible=\"0\"/>",
         "<frmProblems align=\"4\" docked=\"1\" visible=\"0\"/>"},
        {"frmMap", "<frmMap align=\"1\"/>", "<frmMap align=\"1\"/>"},
        {"frmCoorConv", "", ""},
    };
    for (const auto& c : cases) {
        ConfigDocument config;
        config.createDefaults(QStringLiteral("C:\\FS9"));
        if (*c.stored) {
            pugi::xml_document stored;
            ASSERT_TRUE(stored.load_string(c.stored));
            // append_copy makes a deep copy in the configuration's own document, so the node
            // outlives the local one it came from.
            config.root().append_copy(stored.document_element());
        }
        const pugi::xml_node node = config.dockElement(c.name);
        std::ostringstream text;
        // Raw format prints no indents or line breaks, which allows an exact comparison. A null
        // node is not printed and leaves the text empty, matching "" in the table.
        if (node)
            node.print(text, "", pugi::format_raw);
        EXPECT_EQ(text.str(), c.after) << c.name << " " << c.stored;
        EXPECT_EQ(config.elements(c.name).size(), *c.after ? 1u : 0u) << c.name << " " << c.stored;
    }
}

// A place reads as the start-up registers it (leading digits, anything but
// "0" shown) and is kept on the element, adding what a hand edit left out.
TEST(Config, DockPlacesReadAndKeptOnTheirElements)
{
    // DockPlace lists docked before align, the reverse of the attributes' order in the file.
    // Reading is lenient: align "4x" gives 4, docked "2.6" is rounded to 3, "left" or a missing
    // number gives 0, and a missing visible counts as shown.
    const struct
    {
        const char* stored; // "" for no element
        std::optional<DockPlace> read;
        const char* kept; // after keeping {2, 1, hidden}; "" for none
    } cases[] = {
        {"<frmMap align=\"3\" docked=\"1\" visible=\"1\"/>", DockPlace{1, 3, true},
         "<frmMap align=\"1\" docked=\"2\" visible=\"0\"/>"},
        {"<frmMap align=\"4x\" docked=\"2.6\" visible=\"0\"/>", DockPlace{3, 4, false},
         "<frmMap align=\"1\" docked=\"2\" visible=\"0\"/>"},
        {"<frmMap align=\"left\"/>", DockPlace{0, 0, true},
         "<frmMap align=\"1\" docked=\"2\" visible=\"0\"/>"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ConfigDocument config;
        ASSERT_TRUE(config.xml().load_string(
            (std::string("<Configuration>") + c.stored + "</Configuration>").c_str()));
        // frmCoorConv stands for a window whose element a configuration may lack.
        const char* name = *c.stored ? "frmMap" : "frmCoorConv";
        const std::optional<DockPlace> place = config.dockPlace(name);
        ASSERT_EQ(place.has_value(), c.read.has_value()) << c.stored;
        if (place) {
            EXPECT_EQ(place->docked, c.read->docked) << c.stored;
            EXPECT_EQ(place->align, c.read->align) << c.stored;
            EXPECT_EQ(place->visible, c.read->visible) << c.stored;
        }
        // Keeping a place succeeds only where the element exists. For a missing one it returns
        // false and creates nothing, which the empty text below confirms.
        EXPECT_EQ(config.setDockPlace(name, {2, 1, false}), *c.kept != 0) << c.stored;
        std::ostringstream text;
        if (const pugi::xml_node node = config.element(name))
            node.print(text, "", pugi::format_raw);
        EXPECT_EQ(text.str(), c.kept) << c.stored;
    }
}

TEST(Config, HandEditedFilesMayLackXmlPathOrHoldTooManyRecentFiles)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    // The declaration makes the difference to the broken file above: as ISO-8859-1, byte E9 is a
    // valid é, so the path loads.
    test::writeFile(app.file(QStringLiteral("config.xml")),
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Configuration><FsPath>C:\\Sc\xe9nery"
                    "</FsPath>" +
                        lastFileElements(1, 10) + "</Configuration>");
    ConfigDocument config;
    ASSERT_TRUE(loadConfig(config));
    EXPECT_EQ(config.fsPath(), QStringLiteral("C:\\Sc\u00e9nery"));
    // No XMLPath: opening a file adds it rather than failing.
    config.setXmlPath(QStringLiteral("c:\\scenery\\a.xml"));
    EXPECT_EQ(config.xmlPath(), QStringLiteral("c:\\scenery\\a.xml"));
    EXPECT_EQ(config.elements("XMLPath").size(), 1u);
    // The first eight recent files count; the others never come back.
    RecentFiles recent(config);
    EXPECT_EQ(recent.entries().size(), 8);
    // Despite its name, removeLastFile takes out the entry with the given path, here the first.
    // Seven remain and the list still ends at f8, so f9 and f10 do not move up into the free
    // place.
    recent.removeLastFile(QStringLiteral("c:\\f1.xml"));
    EXPECT_EQ(recent.entries().size(), 7);
    EXPECT_EQ(recent.entries().last(), QStringLiteral("c:\\f8.xml"));
    EXPECT_EQ(app.endCount(), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

// A recent file past the first eight that holds others (edited by hand or
// broken): cutting it takes those with it, and they are not cut again. Cut
// from between two pieces of text, it leaves the one text the file will
// read back, so the list is the same after the next start.
TEST(Config, RecentFilesPastTheFirstEightMayHoldOthers)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    // The eighth element is left open here. The ninth and its 200 inner elements go inside it,
    // followed by ".bak", so the eighth has text on both sides of the part that is cut.
    QByteArray lastFiles = lastFileElements(1, 7) + "<LastFile>c:\\f8.xml";
    // Enough of them inside the ninth that cutting each again would free more
    // than the parser's page holds.
    lastFiles += "<LastFile>c:\\f9.xml";
    for (int i = 0; i < 200; ++i)
        lastFiles += "<LastFile>c:\\inner" + QByteArray::number(i) + ".xml</LastFile>";
    lastFiles += "</LastFile>.bak</LastFile><LastFile>c:\\f10.xml</LastFile>";
    test::writeFile(app.file(QStringLiteral("config.xml")),
                    "<Configuration><FsPath>C:\\FS9</FsPath>" + lastFiles + "</Configuration>");
    ConfigDocument config;
    ASSERT_TRUE(loadConfig(config));
    const QStringList entries = RecentFiles(config).entries();
    ASSERT_EQ(entries.size(), 8);
    // Cutting the ninth joins "c:\f8.xml" and ".bak" into one text. Left as two pieces, the entry
    // would read differently now than after saving and loading, when the parser sees a single run
    // of text.
    EXPECT_EQ(entries.last(), QStringLiteral("c:\\f8.xml.bak"));
    saveConfig(config);
    ConfigDocument again;
    ASSERT_TRUE(loadConfig(again));
    EXPECT_EQ(RecentFiles(again).entries(), entries);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(SystemFiles, FoundBesideTheProgramOrInEitherWindowsFolder)
{
    // The files are empty because only their presence counts. One lies in each of system32, system
    // and the program folder, so each place is needed by one lookup.
    test::TempAppFolder app;
    QTemporaryDir windows;
    QDir(windows.path()).mkpath(QStringLiteral("system32"));
    QDir(windows.path()).mkpath(QStringLiteral("system"));
    test::writeFile(QDir(windows.path()).filePath(QStringLiteral("system32/shapelib.dll")), "");
    test::writeFile(QDir(windows.path()).filePath(QStringLiteral("system/old.dll")), "");
    test::writeFile(app.file(QStringLiteral("own.dll")), "");
    const QByteArray saved = qgetenv("windir");
    // The environment belongs to the whole process, so the old value is put back at the end. The
    // checks up to there are EXPECTs, since a failing ASSERT would return and leave windir
    // pointing at a deleted folder for later tests.
    qputenv("windir", QDir::toNativeSeparators(windows.path()).toLocal8Bit());
    EXPECT_TRUE(findSystemFile(QStringLiteral("shapelib.dll")));
    EXPECT_TRUE(findSystemFile(QStringLiteral("old.dll")));
    EXPECT_TRUE(findSystemFile(QStringLiteral("own.dll")));
    EXPECT_FALSE(findSystemFile(QStringLiteral("absent.dll")));
    // The missing names come back in the order they were asked for, not sorted: b.ocx stays before
    // a.dll.
    EXPECT_EQ(
        missingRuntimeFiles({QStringLiteral("own.dll"), QStringLiteral("b.ocx"), QStringLiteral("a.dll")}),
        (QStringList{QStringLiteral("b.ocx"), QStringLiteral("a.dll")}));
    // A null value means the variable was not set before; it is removed again, as setting it to an
    // empty string would be a different state.
    if (saved.isNull())
        qunsetenv("windir");
    else
        qputenv("windir", saved);
}

TEST(SystemFiles, MissingRuntimeFilesMessageListsEachBelowAnEmptyLine)
{
    // The names follow one empty line, one to a line, with no line break after the last.
    EXPECT_EQ(missingRuntimeFilesMessage({QStringLiteral("tabdock.ocx")}),
              QStringLiteral("The following runtime files could not be found in your Windows system folder\n"
                             "or in the folder of Halvoret XML. Please download the full installer version\n"
                             "which includes all needed runtime files\n\ntabdock.ocx"));
    EXPECT_TRUE(missingRuntimeFilesMessage({QStringLiteral("a.dll"), QStringLiteral("b.dll")})
                    .endsWith(QStringLiteral("runtime files\n\na.dll\nb.dll")));
}

TEST(SystemFiles, AStartWithoutARuntimeFileSaysWhichAndEnds)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    test::writeFile(app.file(QStringLiteral("own.dll")), "");
    EXPECT_TRUE(checkRuntimeFiles({QStringLiteral("own.dll")}));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(app.endCount(), 0);
    // Only the absent file is named in the message, not the whole list asked for. The end of the
    // program is merely counted here, so the call returns, and false tells the caller not to go
    // on.
    EXPECT_FALSE(checkRuntimeFiles({QStringLiteral("own.dll"), QStringLiteral("gone.ocx")}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, missingRuntimeFilesMessage({QStringLiteral("gone.ocx")}));
    EXPECT_EQ(prompts.messages[0].icon, Icon::Error);
    EXPECT_EQ(app.endCount(), 1);
}

// The offset server's module in the simulator's modules folder, however a
// disk that tells case apart spells it; without it a notice, and the start goes on.
TEST(SystemFiles, TheSimulatorModuleIsFoundInAnyCaseOrNoticed)
{
    // Either file name counts, with or without the 4, in any case, but only inside the modules
    // folder. An .ini there, the module directly in the simulator folder, or no modules folder at
    // all each bring the notice.
    const struct
    {
        const char* file; // under the simulator folder; "" for none
        bool noticed;
    } cases[] = {
        {"Modules/FSUIPC.dll", false}, {"modules/fsuipc4.dll", false}, {"MODULES/Fsuipc.DLL", false},
        {"Modules/FSUIPC.ini", true},  {"FSUIPC.dll", true},           {"", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir sim;
        test::ScriptedPrompts prompts;
        if (*c.file) {
            const QString path = sim.filePath(QString::fromLatin1(c.file));
            // The folder is created with the spelling from the table, so on a disk that tells case
            // apart the search has to match the folder's name as well as the file's.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            test::writeFile(path, "");
        }
        checkSimulatorModule(sim.path());
        ASSERT_EQ(prompts.messages.size(), c.noticed ? 1u : 0u) << c.file;
        if (c.noticed) {
            EXPECT_EQ(prompts.messages[0].text,
                      QStringLiteral(
                          "FSUIPC was not found on your system, communication with FS will not be possible"));
            EXPECT_EQ(prompts.messages[0].icon, Icon::Information);
        }
    }
}
