// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/errors.h"
#include "common/numbertext.h"
#include "common/paths.h"
#include "common/statuslog.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>

#include <clocale>

#include <gtest/gtest.h>

using namespace hx;

TEST(NumberText, FormatsWithPointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::pair<double, const char*> cases[] = {
        {52.5, "52.5"},
        {4.25, "4.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {359.5, "359.5"},
        {-90, "-90"},
        {1234567.125, "1234567.125"},
        {0.1 + 0.2, "0.3"},
        {1e-7, "0.0000001"},
        {52.123456789012345, "52.1234567890123"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatNumber(value), QString::fromLatin1(text)) << value;
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(NumberText, LeadingNumber)
{
    const std::pair<const char*, double> cases[] = {
        {"0M", 0},      {"12.5F", 12.5},   {"-3.25", -3.25},
        {"abc", 0},     {"", 0},           {"  7", 7},
        {"1,5", 1},     {"+2", 2},         {".5", 0.5},
        {"5.", 5},      {"-", 0},          {"1.2.3", 1.2},
        {"+.25", 0.25}, {"-.75e3", -0.75}, {"52.123456789012345", 52.123456789012345},
        {"+-1", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(text)), value) << text;
        bool isNumber = false;
        EXPECT_DOUBLE_EQ(leadingNumberOf(text, &isNumber), value) << text;
        EXPECT_EQ(isNumber, startsWithNumber(QString::fromLatin1(text))) << text;
    }
    EXPECT_FALSE(startsWithNumber(QStringLiteral("M0")));
    EXPECT_TRUE(startsWithNumber(QStringLiteral("0M")));
}

TEST(NumberText, RoundsHalvesToEven)
{
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0},
                                            {1.5, 2}, {5.5, 6}, {2.49, 2}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(roundToInt(value), rounded) << value;
}

TEST(Paths, CutAtTheLastSeparatorOfEitherKind)
{
    struct Case
    {
        const char* path;
        const char* file;
        const char* folder;
    } cases[] = {
        {"C:\\Scenery\\Town.xml", "Town.xml", "C:\\Scenery"},
        {"Town.xml", "Town.xml", "Town.xml"},
        {"", "", ""},
        {"C:\\Scenery\\", "", "C:\\Scenery"},
        {"/home/a/b.xml", "b.xml", "/home/a"},
        {"c:\\mixed/dir\\f.mdl", "f.mdl", "c:\\mixed/dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getFileName(QString::fromLatin1(c.path)), QString::fromLatin1(c.file)) << c.path;
        EXPECT_EQ(getFolderPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.folder)) << c.path;
    }
}

TEST(Paths, LowerCasePathFindsTheFileOnACaseSensitiveSystem)
{
    QTemporaryDir dir;
    test::writeFile(dir.filePath(QStringLiteral("Scenery/Town.XML")), "<a/>");
    const QString stored = (dir.path() + QStringLiteral("/scenery/town.xml")).toLower();
    EXPECT_EQ(resolvePathCase(stored), dir.filePath(QStringLiteral("Scenery/Town.XML")));
    EXPECT_EQ(resolvePathCase(dir.path() + QStringLiteral("/none.xml")),
              dir.path() + QStringLiteral("/none.xml"));
    EXPECT_EQ(joinPath(QStringLiteral("/sim/"), QStringLiteral("\\modules\\fsuipc.dll")),
              QStringLiteral("/sim/modules/fsuipc.dll"));
}

// Lowered, "İ" (U+0130) becomes "i" and a combining dot: two characters for
// one. A recent file or BGL path stored that way is still found on disk.
TEST(Paths, ALowerCasePathLongerThanTheNameOnDiskIsFound)
{
    QTemporaryDir dir;
    const QString folder = QStringLiteral("\u0130zmir \u0130HL");
    test::writeFile(dir.filePath(folder + QStringLiteral("/Apron.XML")), "<a/>");
    const QString stored = (dir.path() + QLatin1Char('/') + folder + QStringLiteral("/Apron.XML")).toLower();
    ASSERT_GT(stored.size(), dir.path().size() + folder.size() + 10);
    EXPECT_EQ(resolvePathCase(stored), dir.filePath(folder + QStringLiteral("/Apron.XML")));
    // The folder of a BGL path that does not exist yet.
    EXPECT_EQ(resolvePathCase(dir.path() + QLatin1Char('/') + folder.toLower()), dir.filePath(folder));
}

// A path from the other world names the file with slashes; a name that
// really holds a backslash, existing or new in a folder that exists, stays
// the file it names.
TEST(Paths, ADiskPathIsTheFileThePathNames)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath(QStringLiteral("sub"));
    test::writeFile(root + QStringLiteral("/sub/a.xml"), "x");
    test::writeFile(root + QStringLiteral("/odd\\name.xml"), "x");
    struct Case
    {
        const char* given;
        const char* onDisk;
    } cases[] = {
        {"/sub/a.xml", "/sub/a.xml"},
        {"\\sub\\a.xml", "/sub/a.xml"},       // a file reached through the other separator
        {"\\sub/new.xml", "/sub/new.xml"},    // a new file in the folder the separators name
        {"/odd\\name.xml", "/odd\\name.xml"}, // a real backslash in an existing name
        {"/new\\name.xml", "/new\\name.xml"}, // and in a new one beside it
        {"/none/x\\b.xml", "/none/x/b.xml"},  // no folder either way: the native form
    };
    for (const Case& c : cases)
        EXPECT_EQ(diskPath(root + QLatin1String(c.given)), root + QLatin1String(c.onDisk)) << c.given;
}

TEST(StatusLog, TimePrefix)
{
    logStatus(QStringLiteral("c:\\a.xml saved"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] c:\\\\a\\.xml saved$"))
                    .match(StatusLog::instance().current())
                    .hasMatch())
        << StatusLog::instance().current().toStdString();
}

TEST(Errors, TrappedFailureIsReportedThenHandedOver)
{
    test::ScriptedPrompts prompts;
    int handed = 0;
    setUnexpectedErrorHandler([&] { ++handed; });
    EXPECT_FALSE(runTrapped(QStringLiteral("setProperty"), QStringLiteral("frmXMLList"), [] {
        throw HxError(ErrPathFileAccess, QStringLiteral("Path/File access error"));
    }));
    EXPECT_EQ(prompts.texts(),
              QStringList{"Error 75 (Path/File access error) in procedure setProperty of Form frmXMLList"});
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Halvoret XML"));
    EXPECT_EQ(prompts.messages[0].icon, Icon::None);
    EXPECT_EQ(handed, 1);
    EXPECT_FALSE(runTrapped(
        QStringLiteral("MDIForm_Load"), QStringLiteral("MDIForm1"), [] { throw std::runtime_error("x"); },
        AfterReport::Continue));
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(runTrapped(QStringLiteral("p"), QStringLiteral("f"), [] {}));
    setUnexpectedErrorHandler({});
}
