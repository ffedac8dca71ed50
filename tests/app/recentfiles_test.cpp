// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configdocument.h"
#include "config/recentfiles.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct Recent
{
    Recent() { config.createDefaults(QStringLiteral("C:\\FS9")); }
    ConfigDocument config;
    RecentFiles recent{config};
};
} // namespace

TEST(RecentFiles, NewestFirstLowerCaseNoDuplicates)
{
    Recent r;
    r.recent.addLastFile(QStringLiteral("C:\\Scenery\\Test.XML"));
    r.recent.addLastFile(QStringLiteral("c:\\b.xml"));
    r.recent.addLastFile(QStringLiteral("c:\\scenery\\test.xml"));
    EXPECT_EQ(r.recent.entries(), (QStringList{"c:\\scenery\\test.xml", "c:\\b.xml"}));
}

TEST(RecentFiles, KeepsEightDroppingTheOldest)
{
    Recent r;
    for (int i = 1; i <= 9; ++i)
        r.recent.addLastFile(QStringLiteral("c:\\f%1.xml").arg(i));
    const QStringList e = r.recent.entries();
    ASSERT_EQ(e.size(), 8);
    EXPECT_EQ(e.first(), QStringLiteral("c:\\f9.xml"));
    EXPECT_EQ(e.last(), QStringLiteral("c:\\f2.xml"));
    EXPECT_EQ(r.config.elements("LastFile").size(), 8u);
}

TEST(RecentFiles, RemoveClosesTheGapAndSignals)
{
    Recent r;
    for (const char* f : {"c:\\c.xml", "c:\\b.xml", "c:\\a.xml"})
        r.recent.addLastFile(QString::fromLatin1(f));
    QSignalSpy changed(&r.recent, &RecentFiles::changed);
    r.recent.removeLastFile(QStringLiteral("C:\\B.xml"));
    EXPECT_EQ(r.recent.entries(), (QStringList{"c:\\a.xml", "c:\\c.xml"}));
    r.recent.removeLastFile(QStringLiteral("c:\\none.xml"));
    EXPECT_EQ(r.recent.entries().size(), 2);
    EXPECT_EQ(changed.count(), 2);
}

TEST(RecentFiles, EntriesInterleavedWithOtherElements)
{
    Recent r;
    r.recent.addLastFile(QStringLiteral("c:\\a.xml"));
    r.config.append("UserLibrary", QStringLiteral("c:\\lib.xml"));
    r.recent.addLastFile(QStringLiteral("c:\\b.xml"));
    EXPECT_EQ(r.recent.entries(), (QStringList{"c:\\b.xml", "c:\\a.xml"}));
    EXPECT_EQ(r.config.elements("UserLibrary").size(), 1u);
}
