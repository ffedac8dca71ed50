// SPDX-License-Identifier: GPL-3.0-or-later
// The list over files whose objects hold other objects.
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "app/widgets/mainwindow.h"

#include "editorfixture.h"

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct NestedList : test::EditorTest
{
    void SetUp() override { startEditor(); }
    PlacementListWindow& list() { return *window->listWindow(); }
    void open(const QByteArray& xml)
    {
        const QString path = app.file(QStringLiteral("nested.xml"));
        test::writeFile(path, xml);
        ASSERT_TRUE(session.store.loadXML(path));
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < list().rowCount(); ++r)
            out << list().cellText(r, c);
        return out;
    }
};

QByteArray object(const char* lat, const QByteArray& inside)
{
    return QByteArray("<!--Object ") + lat + "--><SceneryObject lat=\"" + lat + "\" lon=\"0\">" + inside +
           "</SceneryObject>";
}

const QByteArray kHouse = "<LibraryObject name=\"AAAA0001\" scale=\"1\"/>";
const QByteArray kTower = "<LibraryObject name=\"AAAA0002\" scale=\"1\"/>";
} // namespace

// The second object holds a third: moving the first past it takes the third
// along, and the selection stays on the object moved.
TEST_F(NestedList, MovingPastAnObjectThatHoldsAnotherKeepsRowsAndSelectionTrue)
{
    open("<FSData>" + object("1", kHouse) + object("2", kHouse + object("3", kTower)) + "</FSData>");
    ASSERT_EQ(column(1), QStringList({"1", "2", "3"}));
    list().selectRow(1);
    session.commands.moveSelected(false);
    EXPECT_EQ(column(1), QStringList({"2", "3", "1"}));
    EXPECT_EQ(column(0), QStringList({"house", "tower", "house"}));
    EXPECT_EQ(list().cellText(list().selectedRow(), 1), QStringLiteral("1"));
    // Back up it changes places with the holder again, never with the held
    // one: that would take it out of its holder.
    session.commands.moveSelected(true);
    EXPECT_EQ(column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(0), QStringList({"house", "house", "tower"}));
    EXPECT_EQ(list().cellText(list().selectedRow(), 1), QStringLiteral("1"));
}

// A file nested 100,000 levels deep goes through the list, the property grid,
// the catalogue, a removal and its undo like any other.
TEST_F(NestedList, AFileNestedAHundredThousandDeepIsListedEditedAndUndone)
{
    const int depth = 100000;
    QByteArray xml = "<FSData>";
    for (int i = 0; i < depth; ++i)
        xml += "<SceneryObject lat=\"" + QByteArray::number(i) + "\">" + kTower;
    xml += QByteArray("</SceneryObject>").repeated(depth) +
           "<ModelData name=\"M1\" sourceFile=\"m.mdl\"/></FSData>";
    open(xml);
    ASSERT_EQ(list().rowCount(), depth + 1);
    EXPECT_EQ(list().cellText(depth, 0), QStringLiteral("tower"));
    list().selectRow(depth);
    list().XMLListClick();
    session.commands.removeSelected();
    EXPECT_EQ(list().rowCount(), depth);
    session.commands.mUndo_Click();
    ASSERT_EQ(list().rowCount(), depth + 1);
    EXPECT_EQ(list().cellText(depth, 1), QString::number(depth - 1));
    EXPECT_TRUE(prompts.messages.empty());
}
