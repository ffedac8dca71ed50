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

namespace {
// Keys "<prefix><n>" for n in [from, to), each with its text.
std::shared_ptr<EntryTable> built(const char* prefix, int from, int to)
{
    std::vector<std::string> keys;
    for (int n = from; n < to; ++n)
        keys.push_back(prefix + std::to_string(n));
    EntryTable::Builder builder(keys.size());
    for (const std::string& key : keys)
        builder.add(key, "text of " + key);
    return builder.build();
}
} // namespace

namespace {
// Keys and texts of every length around the words they are copied in, each
// beside longer and shorter ones, so that one running into the next shows.
std::vector<std::pair<std::string, std::string>> piecesOfEveryLength()
{
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t k = 0; k <= 19; ++k)
        for (std::size_t t : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(9),
                              std::size_t(17), 27 - k})
            entries.emplace_back(letters.substr(k % 5, k), letters.substr(k % 3, t) + char('A' + t % 26));
    return entries;
}
} // namespace

// A table built whole holds what one filled entry by entry holds, and finds
// every key by its text, whatever the bytes.
TEST(EntryTableBuilder, GivesTheTableAppendingGives)
{
    const std::vector<std::pair<std::string, std::string>> cases[] = {
        {{"G1", "Hangar"}, {"G2", "Tower"}},
        {{"D", "first"}, {"E", "e"}, {"D", "again"}, {"", "no key"}},
        {{"Caf\xc3\xa9", "M\xc3\xbcller"}, {"plain", "text"}},
        {{"K\xFF", "name\xC3"}, {"\xE2\x82", "\xAC"}, {"ok", "fine"}},
        piecesOfEveryLength(),
    };
    for (const auto& entries : cases) {
        EntryTable appended;
        EntryTable::Builder builder;
        for (const auto& [key, text] : entries) {
            appended.append(key, text);
            builder.add(key, text);
        }
        const std::shared_ptr<EntryTable> whole = builder.build();
        ASSERT_EQ(*whole, appended) << entries.front().first;
        for (std::size_t i = 0; i < whole->size(); ++i) {
            const std::string_view key = whole->key(i);
            EXPECT_EQ(whole->isFirst(i), appended.isFirst(i)) << key;
            EXPECT_EQ(whole->hashAt(i), KeyIndex::hashOf(key)) << key;
            EXPECT_TRUE(whole->mayHold(whole->hashAt(i))) << key;
            EXPECT_EQ(whole->find(key, whole->hashAt(i)), appended.find(key, appended.hashAt(i))) << key;
            EXPECT_TRUE(QString::fromUtf8(key.data(), qsizetype(key.size())).toUtf8() ==
                        QByteArray(key.data(), qsizetype(key.size())))
                << key;
        }
    }
}

// A table built in the storage of an earlier one holds only its own entries;
// one that something else still holds is left as it is.
TEST(EntryTableBuilder, TakesOverOnlyATableNothingElseHolds)
{
    const std::shared_ptr<EntryTable> first = built("OLD", 0, 300);
    const std::shared_ptr<EntryTable> held = first;
    EntryTable::Builder besideHeld(0, std::shared_ptr<EntryTable>(first));
    besideHeld.add("N1", "new");
    const std::shared_ptr<EntryTable> fresh = besideHeld.build();
    EXPECT_NE(fresh.get(), first.get());
    EXPECT_EQ(*first, *built("OLD", 0, 300));

    std::shared_ptr<EntryTable> alone = built("OLD", 0, 300);
    const EntryTable* storage = alone.get();
    EntryTable::Builder over(0, std::move(alone));
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"N1", "one"}, {"OLD7", "kept key"}, {"N1", "again"}};
    EntryTable appended;
    for (const auto& [key, text] : entries) {
        over.add(key, text);
        appended.append(key, text);
    }
    const std::shared_ptr<EntryTable> reused = over.build();
    EXPECT_EQ(reused.get(), storage);
    EXPECT_EQ(*reused, appended);
    for (const char* gone : {"OLD0", "OLD299"})
        EXPECT_EQ(reused->find(gone, KeyIndex::hashOf(gone)), -1) << gone;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(reused->find(entries[i].first, KeyIndex::hashOf(entries[i].first)), i == 2 ? 0 : int(i));
        EXPECT_EQ(reused->isFirst(i), i != 2);
        EXPECT_TRUE(reused->mayHold(reused->hashAt(i)));
    }
}

// Keys taken by nodes or by earlier tables are left out whichever side is
// the larger: a small table placed after a large one and a large one after a
// small one, with more nodes than entries and fewer.
TEST_F(Tree, TakenKeysAreFoundFromTheSmallerSide)
{
    for (int n = 0; n < 40; ++n)
        model.add(QStringLiteral("root"), QStringLiteral("N%1").arg(n), QStringLiteral("node"));
    const struct
    {
        const char* parent;
        std::shared_ptr<EntryTable> table;
        int skipped;
        const char* firstSkipped;
    } steps[] = {
        {"big", built("K", 0, 5000), 0, ""},
        {"small", built("K", 4990, 5010), 10, "K4990"},
        {"nodes", built("N", 30, 45), 10, "N30"},
        {"few", built("K", 5005, 5007), 2, "K5005"},
        {"large", built("K", 4000, 12000), 1010, "K4000"},
    };
    for (const auto& step : steps) {
        model.add(QStringLiteral("root"), QLatin1String(step.parent), QLatin1String(step.parent));
        const auto placed = model.addEntries(QLatin1String(step.parent), step.table);
        EXPECT_EQ(placed.skipped, step.skipped) << step.parent;
        EXPECT_EQ(placed.firstSkipped, QLatin1String(step.firstSkipped)) << step.parent;
        EXPECT_EQ(model.rowCount(model.indexOf(QLatin1String(step.parent))),
                  int(step.table->size()) - step.skipped)
            << step.parent;
    }
    EXPECT_EQ(model.parentKey(QStringLiteral("K4995")), QStringLiteral("big"));
    EXPECT_EQ(model.parentKey(QStringLiteral("K5008")), QStringLiteral("small"));
    EXPECT_EQ(model.parentKey(QStringLiteral("N35")), QStringLiteral("root"));
    EXPECT_EQ(model.parentKey(QStringLiteral("N44")), QStringLiteral("nodes"));
    EXPECT_EQ(model.parentKey(QStringLiteral("K11999")), QStringLiteral("large"));
    EXPECT_EQ(model.text(QStringLiteral("K5006")), QStringLiteral("text of K5006"));
    EXPECT_EQ(model.indexOf(QStringLiteral("K5010")).row(), 0);
}
