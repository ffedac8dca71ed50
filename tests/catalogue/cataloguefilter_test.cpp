// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguefilter.h"
#include "catalogue/cataloguemodel.h"

#include <gtest/gtest.h>

using namespace hx;

namespace {
// The keys the filter shows, depth first.
QStringList shown(const CatalogueFilter& filter, const QModelIndex& parent = {})
{
    QStringList out;
    for (int r = 0; r < filter.rowCount(parent); ++r) {
        const QModelIndex row = filter.index(r, 0, parent);
        out << filter.keyAt(row) << shown(filter, row);
    }
    return out;
}
} // namespace

TEST(CatalogueFilter, KeepsEntriesMatchingNameOrKeyWithTheirCategories)
{
    CatalogueModel model;
    model.add({}, QStringLiteral("root"), QStringLiteral("Objects"));
    model.add(QStringLiteral("root"), QStringLiteral("lib1"), QStringLiteral("Hangars"));
    model.add(QStringLiteral("lib1"), QStringLiteral("{A1B2-0001}"), QStringLiteral("Big hangar"));
    model.add(QStringLiteral("lib1"), QStringLiteral("{A1B2-0002}"), QStringLiteral("Tower"));
    model.add(QStringLiteral("root"), QStringLiteral("lib2"), QStringLiteral("Trees"));
    model.add(QStringLiteral("lib2"), QStringLiteral("{C3D4-0001}"), QStringLiteral("Oak"));
    CatalogueFilter filter(model);
    const QStringList all = shown(filter);
    EXPECT_EQ(all.size(), 6);

    const struct
    {
        const char* text;
        QStringList keys;
    } cases[] = {
        {"HANGAR", {"root", "lib1", "{A1B2-0001}"}}, // by name, case ignored
        {"c3d4", {"root", "lib2", "{C3D4-0001}"}},   // by key
        {"0001", {"root", "lib1", "{A1B2-0001}", "lib2", "{C3D4-0001}"}},
        {"  oak ", {"root", "lib2", "{C3D4-0001}"}}, // surrounding blanks ignored
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        filter.setSearchText(QLatin1String(c.text));
        EXPECT_EQ(shown(filter), c.keys) << c.text;
    }
    EXPECT_FALSE(filter.indexOf(QStringLiteral("{A1B2-0001}")).isValid()); // hidden: no row
    filter.setSearchText({});
    EXPECT_EQ(shown(filter), all);

    // A rebuilt catalogue is searched as it now stands.
    filter.setSearchText(QStringLiteral("pine"));
    model.add(QStringLiteral("lib2"), QStringLiteral("{C3D4-0002}"), QStringLiteral("Pine"));
    EXPECT_EQ(shown(filter), QStringList({"root", "lib2", "{C3D4-0002}"}));
}
