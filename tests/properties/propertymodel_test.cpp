// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/propertymodel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
using M = PropertyModel;

QVariant valueData(const M& m, int row, int role)
{
    return m.data(m.index(row, M::kValueColumn), role);
}
} // namespace

TEST(PropertyModel, RowsKeepTheirOrderAndANameStandingTwiceIsFoundAtItsLaterRow)
{
    M m;
    m.addRow(QStringLiteral("lat"), QStringLiteral("52.1"));
    m.addRow(QStringLiteral("comment"), QStringLiteral("a\tb"));
    m.addRow(QStringLiteral("lat"), QStringLiteral("7"));
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(1, M::kNameColumn)).toString(), QStringLiteral("comment"));
    EXPECT_EQ(valueData(m, 1, Qt::DisplayRole).toString(), QStringLiteral("a\tb"));
    EXPECT_EQ(m.findRow(QStringLiteral("lat")), 2);
    EXPECT_EQ(m.findRow(QStringLiteral("lon")), -1);
    EXPECT_EQ(m.name(3), QString()); // past the rows: nothing, not a crash
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(PropertyModel, EachValueCellCarriesTheEditorOfItsNameFromTheSchema)
{
    M m;
    const struct
    {
        const char* name;
        EditorKind editor;
        int choices, min, max;
    } cases[] = {
        {"imageComplexity", EditorKind::ComboBox, 6, 0, 0},
        {"roofType", EditorKind::ComboBox, 4, 0, 0},
        {"roofTexture", EditorKind::SpinBox, 0, 0, 37},
        {"buildingSides", EditorKind::SpinBox, 0, 3, 999},
        {"lat", EditorKind::TextBox, 0, 0, 0},
        {"vertex1x", EditorKind::TextBox, 0, 0, 0},
    };
    for (const auto& c : cases)
        m.addRow(QString::fromLatin1(c.name), QStringLiteral("1"));
    for (int row = 0; row < m.rowCount(); ++row) {
        const auto& c = cases[row];
        EXPECT_EQ(valueData(m, row, M::EditorRole).toInt(), int(c.editor)) << c.name;
        EXPECT_EQ(valueData(m, row, M::ChoicesRole).toStringList().size(), c.choices) << c.name;
        if (c.editor == EditorKind::SpinBox) {
            EXPECT_EQ(valueData(m, row, M::MinimumRole).toInt(), c.min) << c.name;
            EXPECT_EQ(valueData(m, row, M::MaximumRole).toInt(), c.max) << c.name;
        }
    }
    EXPECT_EQ(valueData(m, 1, M::ChoicesRole).toStringList(),
              (QStringList{"FLAT", "PEAKED", "RIDGE", "SLANT"}));
}

TEST(PropertyModel, OnlyValueCellsWithAWriteBackAddressAreEditable)
{
    M m;
    for (int i = 0; i < kMaxPropertyRows + 2; ++i)
        m.addRow(QStringLiteral("sizeX"), QStringLiteral("1"));
    EXPECT_FALSE(m.flags(m.index(0, M::kNameColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(kMaxPropertyRows - 1, M::kValueColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(kMaxPropertyRows, M::kValueColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(kMaxPropertyRows, M::kValueColumn)) & Qt::ItemIsEnabled);
}

TEST(PropertyModel, ANewValueIsAnnouncedForItsCellOnly)
{
    M m;
    m.addRow(QStringLiteral("lat"), QStringLiteral("1"));
    m.addRow(QStringLiteral("lon"), QStringLiteral("2"));
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.setValue(1, QStringLiteral("4.25"));
    m.setValue(5, QStringLiteral("9")); // no such row
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), m.index(1, M::kValueColumn));
    EXPECT_EQ(m.value(1), QStringLiteral("4.25"));
    EXPECT_EQ(m.value(0), QStringLiteral("1"));
}
