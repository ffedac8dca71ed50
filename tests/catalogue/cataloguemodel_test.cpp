// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguefilter.h"
#include "catalogue/cataloguemodel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
std::shared_ptr<EntryTable> table(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto t = std::make_shared<EntryTable>();
    for (const auto& [key, text] : entries)
        t->append(key, text);
    return t;
}

// Every key below the node, depth first, read through the item-model side.
QStringList keysBelow(const CatalogueModel& model, const QModelIndex& parent = {})
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex row = model.index(r, 0, parent);
        out << model.data(row, CatalogueModel::KeyRole).toString() << keysBelow(model, row);
    }
    return out;
}

struct Tree : ::testing::Test
{
    CatalogueModel model;
    void SetUp() override
    {
        model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
        model.add(QStringLiteral("root"), QStringLiteral("lib"), QStringLiteral("Library"));
    }
};
} // namespace

TEST_F(Tree, EntriesOfATableAreRowsFoundByKey)
{
    const auto placed = model.addEntries(QStringLiteral("lib"), table({{"G1", "Hangar"}, {"G2", "Tower"}}));
    model.add(QStringLiteral("lib"), QStringLiteral("G3"), QStringLiteral("Fence"));
    EXPECT_EQ(placed.skipped, 0);
    EXPECT_EQ(model.size(), 5);
    EXPECT_EQ(keysBelow(model), QStringList({"root", "lib", "G1", "G2", "G3"}));
    EXPECT_EQ(model.childKeys(QStringLiteral("lib")), QStringList({"G1", "G2", "G3"}));
    for (const char* key : {"G1", "G2", "G3"}) {
        const QModelIndex at = model.indexOf(QLatin1String(key));
        ASSERT_TRUE(at.isValid()) << key;
        EXPECT_EQ(model.keyAt(at), QLatin1String(key));
        EXPECT_EQ(model.parent(at), model.indexOf(QStringLiteral("lib"))) << key;
        EXPECT_EQ(model.rowCount(at), 0) << key;
        EXPECT_FALSE(model.index(0, 0, at).isValid()) << key;
        EXPECT_EQ(model.parentKey(QLatin1String(key)), QStringLiteral("lib"));
    }
    EXPECT_EQ(model.text(QStringLiteral("G2")), QStringLiteral("Tower"));
    EXPECT_EQ(model.data(model.indexOf(QStringLiteral("G1"))).toString(), QStringLiteral("Hangar"));
    // An entry has no children of its own: nothing can be added below it.
    EXPECT_FALSE(model.add(QStringLiteral("G1"), QStringLiteral("X"), QStringLiteral("x")));
}

TEST_F(Tree, KeysTakenAlreadyAreLeftOutAndCounted)
{
    model.addEntries(QStringLiteral("lib"), table({{"A", "first"}}));
    const struct
    {
        const char* what;
        std::shared_ptr<EntryTable> entries;
        QStringList shown;
        int skipped;
        const char* firstSkipped;
    } cases[] = {
        {"an earlier table's key", table({{"A", "again"}, {"B", "b"}}), {"B"}, 1, "A"},
        {"a node's key", table({{"lib", "x"}, {"C", "c"}}), {"C"}, 1, "lib"},
        {"twice in the table", table({{"D", "d1"}, {"E", "e"}, {"D", "d2"}}), {"D", "E"}, 1, "D"},
        {"reserved", table({{"fixed", "x"}, {"F", "f"}}), {"F"}, 1, "fixed"},
        {"empty", table({{"", "x"}}), {}, 1, ""},
    };
    const auto reserved = [](std::string_view key) { return key == "fixed"; };
    for (const auto& c : cases) {
        const QString parent = QStringLiteral("node-") + QLatin1String(c.what);
        model.add(QStringLiteral("root"), parent, parent);
        const auto placed = model.addEntries(parent, c.entries, reserved);
        EXPECT_EQ(model.childKeys(parent), c.shown) << c.what;
        EXPECT_EQ(placed.skipped, c.skipped) << c.what;
        EXPECT_EQ(placed.firstSkipped, QLatin1String(c.firstSkipped)) << c.what;
        // Rows after a left-out entry are still found where they stand.
        for (int r = 0; r < c.shown.size(); ++r)
            EXPECT_EQ(model.indexOf(c.shown[r]).row(), r) << c.what;
    }
    EXPECT_EQ(model.text(QStringLiteral("A")), QStringLiteral("first"));
    EXPECT_EQ(model.text(QStringLiteral("D")), QStringLiteral("d1"));
    EXPECT_EQ(model.parentKey(QStringLiteral("lib")), QStringLiteral("root"));
}

TEST_F(Tree, RemovingChildrenTakesTablesAndNodesBelowAway)
{
    model.add(QStringLiteral("lib"), QStringLiteral("sub"), QStringLiteral("Sub"));
    model.addEntries(QStringLiteral("sub"), table({{"S1", "s"}}));
    model.addEntries(QStringLiteral("lib"), table({{"L1", "l"}}));
    model.add(QStringLiteral("root"), QStringLiteral("other"), QStringLiteral("Other"));
    model.removeChildren(QStringLiteral("lib"));
    for (const char* gone : {"sub", "S1", "L1"})
        EXPECT_FALSE(model.contains(QLatin1String(gone))) << gone;
    EXPECT_EQ(keysBelow(model), QStringList({"root", "lib", "other"}));
    EXPECT_EQ(model.size(), 3);
    // The keys are free again, and the nodes that stay are still found.
    model.addEntries(QStringLiteral("lib"), table({{"S1", "again"}}));
    EXPECT_EQ(model.text(QStringLiteral("S1")), QStringLiteral("again"));
    EXPECT_EQ(model.indexOf(QStringLiteral("other")).row(), 1);
}

TEST_F(Tree, AddingOutsideARebuildTellsTheViewsWhichRows)
{
    model.addEntries(QStringLiteral("lib"), table({{"A", "a"}}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.addEntries(QStringLiteral("lib"), table({{"B", "b"}, {"A", "dup"}, {"C", "c"}}));
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), model.indexOf(QStringLiteral("lib")));
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
}

TEST(EntryTableText, BytesThatAreNoUtf8AreFoundAgainByTheTextShown)
{
    CatalogueModel model;
    model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
    auto t = std::make_shared<EntryTable>();
    t->append("K\xFF", "name\xC3");
    model.addEntries(QStringLiteral("root"), t);
    const QString shown = model.childKeys(QStringLiteral("root")).front();
    EXPECT_EQ(shown, QStringLiteral("K\uFFFD"));
    EXPECT_TRUE(model.indexOf(shown).isValid());
    EXPECT_EQ(model.text(shown), QStringLiteral("name\uFFFD"));
}

TEST(CatalogueFilterOverTables, SearchesEntriesOfTables)
{
    CatalogueModel model;
    model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
    model.add(QStringLiteral("root"), QStringLiteral("lib"), QStringLiteral("Library"));
    model.addEntries(QStringLiteral("lib"), table({{"G1", "Big hangar"}, {"G2", "Tower"}}));
    CatalogueFilter filter(model);
    filter.setSearchText(QStringLiteral("HANG"));
    const QModelIndex lib = filter.index(0, 0, filter.index(0, 0));
    ASSERT_EQ(filter.rowCount(lib), 1);
    EXPECT_EQ(filter.keyAt(filter.index(0, 0, lib)), QStringLiteral("G1"));
    filter.setSearchText(QStringLiteral("g2"));
    EXPECT_EQ(filter.keyAt(filter.index(0, 0, lib)), QStringLiteral("G2"));
}
