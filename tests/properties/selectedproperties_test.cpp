// SPDX-License-Identifier: GPL-3.0-or-later
// The property grid's rows for several selected objects: the rows they
// share, a value only where they agree, and edits that reach every one of
// them as one undo step (or the current one alone).
#include "properties/selectedproperties.h"

#include "app/session.h"
#include "document/objectkind.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

namespace {

QByteArray object(int n, const QByteArray& lat, const QByteArray& kind, const QByteArray& extra = {})
{
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"" + lat +
           "\" lon=\"4.5\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"90\" altitudeIsAgl=\"TRUE\"" + extra +
           ">" + kind + "</SceneryObject>";
}

QByteArray library(const char* scale)
{
    return QByteArray("<LibraryObject name=\"AAAA0001\" scale=\"") + scale + "\"/>";
}

const QByteArray kEffect = "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>";

// 0-2 library objects (0 and 1 alike but for the comment, 2 at another
// latitude and scale), 3 an effect, 4 a library object with one attribute
// more than the others.
const QByteArray kFile = "<FSData version=\"9.0\">" + object(1, "52", library("1.0")) +
                         object(2, "52", library("1.0")) + object(3, "53", library("2.5")) +
                         object(4, "52", kEffect) +
                         object(5, "52", library("1.0"), " imageComplexity=\"NORMAL\"") + "</FSData>";

struct Selected : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    SelectedProperties props{s.editor};

    void SetUp() override { ASSERT_TRUE(s.document.loadBuffer(kFile).ok); }

    // "name=value", or "name=*" where the values differ.
    static QStringList shown(const std::vector<GridRow>& rows)
    {
        QStringList out;
        for (const GridRow& r : rows)
            out << r.name + u'=' + (r.differs ? QStringLiteral("*") : r.value);
        return out;
    }
    int row(const char* name) const
    {
        for (size_t r = 0; r < props.rows().size(); ++r) {
            if (props.rows()[r].name == QLatin1String(name))
                return int(r);
        }
        return -1;
    }
    QString scale(int i) const { return attributeText(kindElement(s.document.object(i)), "scale"); }
    QString lat(int i) const { return attributeText(s.document.object(i), "lat"); }
};

} // namespace

TEST_F(Selected, ObjectsOfOneKindShowTheRowsTheyShareWithAValueWhereTheyAgree)
{
    const QStringList objectRows = {"lat=52",     "lon=4.5",           "alt=0M", "pitch=0", "bank=0",
                                    "heading=90", "altitudeIsAgl=TRUE"};
    const auto with = [&](QStringList rows, const QStringList& more) { return rows << more; };
    const struct
    {
        const char* what;
        std::vector<int> selected;
        int current;
        QStringList rows;
        std::vector<int> targets;
    } cases[] = {
        {"one object", {0}, 0, with(objectRows, {"comment=Object 1", "scale=1.0"}), {0}},
        {"alike but for the comment", {0, 1}, 1, with(objectRows, {"comment=*", "scale=1.0"}), {0, 1}},
        {"other latitude and scale",
         {0, 1, 2},
         0,
         {"lat=*", "lon=4.5", "alt=0M", "pitch=0", "bank=0", "heading=90", "altitudeIsAgl=TRUE", "comment=*",
          "scale=*"},
         {0, 1, 2}},
        {"several kinds: the current one alone",
         {0, 3},
         3,
         with(objectRows, {"comment=Object 4", "effectParams="}),
         {3}},
        {"a row only the current one has is left out",
         {0, 4},
         4,
         with(objectRows, {"comment=*", "scale=1.0"}),
         {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(props.show(c.selected, c.current)), c.rows);
        EXPECT_EQ(props.targets(), c.targets);
        EXPECT_TRUE(props.shows(c.selected, c.current));
        EXPECT_EQ(s.editor.propertiesObject(), c.current); // the address table is the current one's
    }
    EXPECT_FALSE(props.shows({0, 1}, 0));
}

TEST_F(Selected, AnEditWritesEveryObjectAsOneStepAndUndoesAsOne)
{
    const QByteArray opened = s.document.serialized();
    props.show({0, 1, 2}, 1);
    const int scaleRow = row("scale");
    ASSERT_GE(scaleRow, 0);
    ASSERT_TRUE(props.rows()[size_t(scaleRow)].differs);
    ASSERT_TRUE(props.write(1, scaleRow, QStringLiteral("3")));
    EXPECT_EQ(QStringList({scale(0), scale(1), scale(2), scale(4)}), QStringList({"3", "3", "3", "1.0"}));
    EXPECT_EQ(s.undo.count(), 1);
    EXPECT_FALSE(props.rows()[size_t(scaleRow)].differs);
    EXPECT_EQ(props.rows()[size_t(scaleRow)].value, QStringLiteral("3"));
    EXPECT_TRUE(props.rows()[size_t(row("lat"))].differs); // the others as they were
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);

    // Several kinds: the current object alone, by its own row.
    props.show({0, 3}, 0);
    ASSERT_TRUE(props.write(0, row("heading"), QStringLiteral("45")));
    EXPECT_EQ(attributeText(s.document.object(0), "heading"), QStringLiteral("45"));
    EXPECT_EQ(attributeText(s.document.object(3), "heading"), QStringLiteral("90"));

    // An object without the attribute is left alone, and the row still differs.
    ASSERT_TRUE(s.document
                    .loadBuffer("<FSData>" + object(1, "52", library("1.0")) +
                                object(2, "52", "<LibraryObject name=\"AAAA0001\"/>") + "</FSData>")
                    .ok);
    props.show({0, 1}, 0);
    ASSERT_TRUE(props.write(0, row("scale"), QStringLiteral("2")));
    EXPECT_EQ(QStringList({scale(0), scale(1)}), QStringList({"2", ""}));
    EXPECT_TRUE(props.rows()[size_t(row("scale"))].differs);
}

TEST_F(Selected, TheAircraftsPositionGoesToTheCurrentObjectAlone)
{
    props.show({0, 1, 4}, 1);
    const int latRow = row("lat");
    ASSERT_FALSE(props.rows()[size_t(latRow)].differs);
    ASSERT_TRUE(props.write(1, latRow, QStringLiteral("52.25"), SelectedProperties::Scope::Current));
    EXPECT_EQ(QStringList({lat(0), lat(1), lat(4)}), QStringList({"52", "52.25", "52"}));
    EXPECT_EQ(s.undo.count(), 1);
    EXPECT_TRUE(props.rows()[size_t(latRow)].differs);
    EXPECT_EQ(props.targets(), std::vector<int>({0, 1, 4}));
}

// Another verb writes some of the shown objects: only rows whose agreement
// changed are told; the current object's own change builds the rows anew.
TEST_F(Selected, ObjectsChangedElsewhereFlipOnlyTheRowsWhoseAgreementChanged)
{
    props.show({0, 1, 2}, 0);
    std::vector<int> rows;
    ASSERT_TRUE(s.editor.setPropertyOf({2}, QStringLiteral("lat"), QStringLiteral("52")));
    EXPECT_EQ(props.follow(2, rows), SelectedProperties::Follow::Rows);
    EXPECT_EQ(rows, std::vector<int>({row("lat")}));
    EXPECT_FALSE(props.rows()[size_t(row("lat"))].differs);
    ASSERT_TRUE(s.editor.setPropertyOf({1}, QStringLiteral("lat"), QStringLiteral("7")));
    EXPECT_EQ(props.follow(1, rows), SelectedProperties::Follow::Rows);
    EXPECT_TRUE(props.rows()[size_t(row("lat"))].differs);
    ASSERT_TRUE(s.editor.setPropertyOf({2}, QStringLiteral("scale"), QStringLiteral("0.5")));
    EXPECT_EQ(props.follow(2, rows), SelectedProperties::Follow::Nothing); // scale differed before
    EXPECT_EQ(props.follow(3, rows), SelectedProperties::Follow::Nothing); // not shown
    EXPECT_EQ(props.follow(0, rows), SelectedProperties::Follow::Rebuild);
    // A shown object of another kind now: the rows are no longer common.
    kindElement(s.document.object(2)).set_name("Effect");
    EXPECT_EQ(props.follow(2, rows), SelectedProperties::Follow::Rebuild);
    props.show({0, 1, 2}, 0);
    EXPECT_EQ(props.targets(), std::vector<int>({0}));
}

// A roofType written to several buildings brings each its roof attributes.
TEST_F(Selected, ARoofSwitchReachesEveryBuildingTheRoofTypeWentTo)
{
    const QByteArray rectangular =
        "<GenericBuilding scale=\"1.0\" bottomTexture=\"18\" windowTexture=\"32\" "
        "topTexture=\"18\" roofTexture=\"25\"><RectangularBuilding roofType=\"FLAT\" "
        "sizeX=\"40\" sizeZ=\"40\"/></GenericBuilding>";
    ASSERT_TRUE(s.document
                    .loadBuffer("<FSData>" + object(1, "52", rectangular) + object(2, "53", rectangular) +
                                object(3, "54", rectangular) + "</FSData>")
                    .ok);
    props.show({0, 2}, 2);
    ASSERT_TRUE(props.write(2, row("roofType"), QStringLiteral("PEAKED")));
    ASSERT_TRUE(props.switchRoofType());
    const auto roof = [this](int i) {
        return attributeText(buildingElement(s.document.object(i)), "sizeRoofY");
    };
    EXPECT_EQ(QStringList({roof(0), roof(1), roof(2)}), QStringList({"20", "", "20"}));
    EXPECT_EQ(s.undo.count(), 2);
    props.show({1}, 1);
    ASSERT_TRUE(props.switchRoofType()); // one building: its own roof, as it stands
    EXPECT_EQ(s.undo.count(), 3);
}

// The real airport file: its library objects edited together in one step,
// and the file back byte for byte after the undo.
TEST_F(Selected, TheLibraryObjectsOfARealAirportAreEditedAsOne)
{
    const QString copy = app.file(QStringLiteral("LEAB.xml"));
    ASSERT_TRUE(QFile::copy(test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml")), copy));
    ASSERT_TRUE(s.store.loadXML(copy));
    const QByteArray opened = s.document.serialized();
    std::vector<int> libraryObjects, all;
    for (int i = 0; i < s.document.objectCount(); ++i) {
        all.push_back(i);
        if (objectKind(s.document.object(i)) == ObjectKind::LibraryObject)
            libraryObjects.push_back(i);
    }
    ASSERT_EQ(libraryObjects.size(), 368u);
    props.show(all, libraryObjects.front());
    EXPECT_EQ(props.targets(),
              std::vector<int>({libraryObjects.front()})); // effects and windsocks among them
    props.show(libraryObjects, libraryObjects.front());
    ASSERT_EQ(props.targets(), libraryObjects);
    const int scaleRow = row("scale");
    ASSERT_GE(scaleRow, 0);
    EXPECT_TRUE(props.rows()[size_t(row("lat"))].differs);
    ASSERT_TRUE(props.write(libraryObjects.front(), scaleRow, QStringLiteral("1.5")));
    EXPECT_EQ(s.undo.count(), 1);
    for (int i : libraryObjects)
        ASSERT_EQ(scale(i), QStringLiteral("1.5")) << i;
    EXPECT_FALSE(props.rows()[size_t(scaleRow)].differs);
    ASSERT_TRUE(s.editor.undo());
    EXPECT_EQ(s.document.serialized(), opened);
}
