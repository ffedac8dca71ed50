// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include "testsupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace hx;

namespace {
PlacementDocument& load(PlacementDocument& d, const char* xml)
{
    EXPECT_TRUE(d.loadBuffer(QByteArray(xml)).ok);
    return d;
}

// The root's children as "kind:name-or-text" tokens, to compare orders at a glance.
QStringList children(const pugi::xml_node& parent)
{
    QStringList out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_comment)
            out << QStringLiteral("#") + QString::fromUtf8(c.value());
        else if (c.attribute("lat"))
            out << QString::fromUtf8(c.name()) + QStringLiteral("@") +
                       QString::fromUtf8(c.attribute("lat").value());
        else
            out << QString::fromUtf8(c.name());
    }
    return out;
}

QStringList names(const std::vector<PropertyRow>& rows)
{
    QStringList out;
    for (const PropertyRow& r : rows)
        out << r.name;
    return out;
}

const char* kSystemFile = "<FSData version=\"9.0\">"
                          "<!--Object 1--><SceneryObject lat=\"1\" lon=\"1\"><LibraryObject name=\"a\" "
                          "scale=\"1\"/></SceneryObject>"
                          "<!--Object 2--><SceneryObject lat=\"2\" lon=\"2\"><LibraryObject name=\"b\" "
                          "scale=\"1\"/></SceneryObject>"
                          "<!--Object 3--><SceneryObject lat=\"3\" lon=\"3\"><LibraryObject name=\"c\" "
                          "scale=\"1\"/></SceneryObject>"
                          "<!--Object definition of m.mdl--><ModelData name=\"m\" sourceFile=\"m.mdl\"/>"
                          "</FSData>";
} // namespace

TEST(PropertyRows, RowsAndAddressesPerKind)
{
    PlacementDocument d;
    load(
        d,
        "<FSData>"
        "<!--c--><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
        "altitudeIsAgl=\"TRUE\" "
        "imageComplexity=\"NORMAL\"><NoCrash/><LibraryObject name=\"g\" scale=\"2.5\"/></SceneryObject>"
        "<SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
        "altitudeIsAgl=\"TRUE\" "
        "imageComplexity=\"NORMAL\"><Trigger type=\"REFUEL_REPAIR\"><Fuel type=\"100\" availability=\"YES\"/>"
        "<Vertex biasX=\"-10\" biasZ=\"-11\"/><Vertex biasX=\"10\" biasZ=\"-10\"/><Vertex biasX=\"10\" "
        "biasZ=\"10\"/>"
        "<Vertex biasX=\"-10\" biasZ=\"12\"/></Trigger></SceneryObject>"
        "<SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
        "altitudeIsAgl=\"TRUE\" "
        "imageComplexity=\"NORMAL\"><GenericBuilding scale=\"1\" bottomTexture=\"1\" windowTexture=\"2\" "
        "topTexture=\"3\" roofTexture=\"4\"><PyramidalBuilding sizeX=\"40\" "
        "sizeTopX=\"25\"/></GenericBuilding>"
        "</SceneryObject></FSData>");

    const std::vector<PropertyRow> lib = propertyRows(d.object(0));
    ASSERT_EQ(lib.size(), 10u);
    EXPECT_EQ(lib[8].name, QStringLiteral("comment"));
    EXPECT_EQ(lib[8].value, QStringLiteral("c"));
    EXPECT_EQ(lib[8].address, (PropertyAddress{-2, -1}));
    EXPECT_EQ(lib[9].name, QStringLiteral("scale"));
    EXPECT_EQ(lib[9].value, QStringLiteral("2.5"));
    // The kind element is found past the NoCrash flag.
    EXPECT_EQ(lib[9].address, (PropertyAddress{0, 1}));
    EXPECT_EQ(lib[5].address, (PropertyAddress{-1, 5}));

    const std::vector<PropertyRow> trigger = propertyRows(d.object(1));
    ASSERT_EQ(trigger.size(), 19u);
    EXPECT_EQ(trigger[8].value, QString()); // no comment before it
    EXPECT_EQ(trigger[10].name, QStringLiteral("availability"));
    EXPECT_EQ(trigger[10].address, (PropertyAddress{1, 1}));
    EXPECT_EQ(trigger[12].name, QStringLiteral("vertex1z"));
    EXPECT_EQ(trigger[12].value, QStringLiteral("-11"));
    EXPECT_EQ(trigger[18].name, QStringLiteral("vertex4z"));
    EXPECT_EQ(trigger[18].value, QStringLiteral("12"));
    EXPECT_EQ(trigger[18].address, (PropertyAddress{5, 1}));

    const std::vector<PropertyRow> building = propertyRows(d.object(2));
    EXPECT_EQ(names(building).mid(9), QStringList({"scale", "bottomTexture", "windowTexture", "topTexture",
                                                   "roofTexture", "sizeX", "sizeTopX"}));
    EXPECT_EQ(building[15].address, (PropertyAddress{1, 1}));
    EXPECT_EQ(building[15].value, QStringLiteral("25"));
}

TEST(PropertyRows, IncompleteObjectsShowWhatExistsAndWriteNothingElse)
{
    PlacementDocument d;
    QByteArray wide = "<FSData><SceneryObject lat=\"1\"><GenericBuilding scale=\"1\"><RectangularBuilding";
    for (int i = 0; i < 70; ++i)
        wide += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    wide += "/></GenericBuilding></SceneryObject>"
            "<SceneryObject lat=\"5\" lon=\"6\"><LibraryObject name=\"g\"/></SceneryObject>"
            "<SceneryObject><Effect/></SceneryObject>"
            "<SceneryObject><Trigger type=\"REFUEL_REPAIR\"><Fuel "
            "type=\"100\"/></Trigger></SceneryObject></FSData>";
    ASSERT_TRUE(d.loadBuffer(wide).ok);

    EXPECT_EQ(propertyRows(d.object(0)).size(), size_t(kPropertyRowLimit));

    const std::vector<PropertyRow> lib = propertyRows(d.object(1));
    EXPECT_EQ(names(lib), QStringList({"lat", "lon", "comment", "scale"}));
    EXPECT_FALSE(lib[3].address.exists());
    EXPECT_FALSE(writeProperty(d.object(1), lib[3].address, QStringLiteral("9")));
    EXPECT_EQ(QString::fromUtf8(d.object(1).first_child().attribute("name").value()), QStringLiteral("g"));
    EXPECT_FALSE(d.object(1).first_child().attribute("scale"));

    EXPECT_EQ(names(propertyRows(d.object(2))), QStringList({"comment", "effectParams"}));

    const std::vector<PropertyRow> trigger = propertyRows(d.object(3));
    ASSERT_EQ(trigger.size(), 11u);
    EXPECT_TRUE(trigger[1].address.exists());
    EXPECT_FALSE(trigger[2].address.exists()); // availability
    EXPECT_FALSE(trigger[10].address.exists());
    EXPECT_FALSE(writeProperty(d.object(3), trigger[10].address, QStringLiteral("3")));
}

TEST(WriteProperty, CommentsAreCreatedOnlyAsCommentNodes)
{
    PlacementDocument d;
    load(d, "<FSData><SceneryObject lat=\"1\"/><ExclusionRectangle latitudeMinimum=\"3\"/><SceneryObject "
            "lat=\"2\"/>"
            "<!--old--><SceneryObject lat=\"3\"/></FSData>");
    const PropertyAddress comment{-2, -1};
    EXPECT_FALSE(writeProperty(d.object(0), comment, QString()));
    EXPECT_EQ(children(d.root()), QStringList({"SceneryObject@1", "ExclusionRectangle", "SceneryObject@2",
                                               "#old", "SceneryObject@3"}));
    ASSERT_TRUE(writeProperty(d.object(1), comment, QStringLiteral("new")));
    ASSERT_TRUE(writeProperty(d.object(2), comment, QStringLiteral("a--b-")));
    EXPECT_EQ(children(d.root()), QStringList({"SceneryObject@1", "ExclusionRectangle", "#new",
                                               "SceneryObject@2", "#a- -b- ", "SceneryObject@3"}));
    EXPECT_STREQ(d.root().child("ExclusionRectangle").attribute("latitudeMinimum").value(), "3");
    // What was written reads back as well-formed XML.
    PlacementDocument again;
    EXPECT_TRUE(again.loadBuffer(d.serialized()).ok);

    ASSERT_TRUE(writeProperty(d.object(0), {-1, 0}, QStringLiteral("7.5")));
    EXPECT_STREQ(d.object(0).attribute("lat").value(), "7.5");
    EXPECT_FALSE(writeProperty(d.object(0), {-1, 3}, QStringLiteral("x"))); // no fourth attribute
}

TEST(ObjectPairs, SwapsCarryOnlyTheObjectAndItsComment)
{
    struct Case
    {
        const char* name;
        const char* xml;
        int upper;
        QStringList after;
    } cases[] = {
        {"system file",
         kSystemFile,
         0,
         {"#Object 2", "SceneryObject@2", "#Object 1", "SceneryObject@1", "#Object 3", "SceneryObject@3",
          "#Object definition of m.mdl", "ModelData"}},
        {"last two before a model",
         kSystemFile,
         1,
         {"#Object 1", "SceneryObject@1", "#Object 3", "SceneryObject@3", "#Object 2", "SceneryObject@2",
          "#Object definition of m.mdl", "ModelData"}},
        {"no comments",
         "<FSData><SceneryObject lat=\"1\"/><SceneryObject lat=\"2\"/><SceneryObject lat=\"3\"/></FSData>",
         1,
         {"SceneryObject@1", "SceneryObject@3", "SceneryObject@2"}},
        {"element between",
         "<FSData><!--a--><SceneryObject lat=\"1\"/><ExclusionRectangle/><SceneryObject lat=\"2\"/></FSData>",
         0,
         {"SceneryObject@2", "ExclusionRectangle", "#a", "SceneryObject@1"}},
    };
    for (const Case& c : cases) {
        PlacementDocument d;
        load(d, c.xml);
        EXPECT_TRUE(swapObjectPairs(d.object(c.upper), d.object(c.upper + 1))) << c.name;
        d.structureChanged();
        EXPECT_EQ(children(d.root()), c.after) << c.name;
    }
}

TEST(ObjectPairs, NestedObjectsStayInTheirOwnParents)
{
    PlacementDocument d;
    load(d, "<FSData><!--1--><SceneryObject lat=\"1\"/><Airport><!--2--><SceneryObject lat=\"2\"/><Runway/>"
            "<SceneryObject lat=\"3\"/></Airport><!--4--><SceneryObject lat=\"4\"/></FSData>");
    ASSERT_EQ(d.objectCount(), 4);
    const pugi::xml_node airport = d.root().child("Airport");

    EXPECT_TRUE(swapObjectPairs(d.object(2), d.object(3)));
    d.structureChanged();
    EXPECT_EQ(children(d.root()), QStringList({"#1", "SceneryObject@1", "Airport", "SceneryObject@3"}));
    EXPECT_EQ(children(airport), QStringList({"#2", "SceneryObject@2", "Runway", "#4", "SceneryObject@4"}));

    removeObjectPair(d.object(1));
    d.structureChanged();
    EXPECT_EQ(children(airport), QStringList({"Runway", "#4", "SceneryObject@4"}));
    EXPECT_EQ(d.objectCount(), 3);
}

TEST(ObjectPairs, MovesFindTheNeighbourInTheirOwnParentAndAddsGoToTheRoot)
{
    const char* xml =
        "<FSData><!--1--><SceneryObject lat=\"1\"/><!--A--><Airport><!--2--><SceneryObject "
        "lat=\"2\"/><Jetway><SceneryObject lat=\"3\"/></Jetway><SceneryObject lat=\"4\"/>"
        "</Airport><SceneryObject lat=\"5\"><SceneryObject lat=\"6\"/></SceneryObject></FSData>";
    PlacementDocument d;
    load(d, xml);
    ASSERT_EQ(d.objectCount(), 6);
    EXPECT_FALSE(neighbourObject(d.object(2), true)); // alone in its Jetway
    EXPECT_FALSE(neighbourObject(d.object(2), false));
    EXPECT_EQ(neighbourObject(d.object(3), true), d.object(1)); // past the Jetway
    EXPECT_EQ(neighbourObject(d.object(4), true), d.object(0)); // past the Airport
    EXPECT_FALSE(moveObjectPair(d.object(1), true));
    EXPECT_EQ(topLevelAncestor(d.object(2)), d.root().child("Airport"));
    EXPECT_EQ(topLevelAncestor(d.object(0)), d.object(0));
    EXPECT_FALSE(topLevelAncestor(d.root()));

    EXPECT_EQ(moveObjectPair(d.object(4), true), d.object(0));
    d.structureChanged();
    EXPECT_EQ(children(d.root()), QStringList({"SceneryObject@5", "#A", "Airport", "#1", "SceneryObject@1"}));
    EXPECT_EQ(removeObjectPair(d.object(0)), 2); // with the object it held
    d.structureChanged();
    EXPECT_EQ(d.objectCount(), 4);
}

TEST(ObjectPairs, RemoveTakesOnlyACommentNode)
{
    PlacementDocument d;
    load(
        d,
        "<FSData><ExclusionRectangle/><SceneryObject lat=\"1\"/><!--2--><SceneryObject lat=\"2\"/></FSData>");
    removeObjectPair(d.object(0));
    removeObjectPair(d.object(1));
    d.structureChanged();
    EXPECT_EQ(children(d.root()), QStringList({"ExclusionRectangle"}));
}

TEST(Retarget, LibraryObjectsAndEffectsOnly)
{
    PlacementDocument d;
    load(d, "<FSData><SceneryObject><NoCrash/><LibraryObject name=\"a\" scale=\"1\"/></SceneryObject>"
            "<SceneryObject><Effect effectName=\"x.fx\" effectParams=\"\"/></SceneryObject>"
            "<SceneryObject><GenericBuilding scale=\"1\"/></SceneryObject></FSData>");
    EXPECT_TRUE(retargetObject(d.object(0), QStringLiteral("b")));
    EXPECT_TRUE(retargetObject(d.object(1), QStringLiteral("y.fx")));
    EXPECT_FALSE(retargetObject(d.object(2), QStringLiteral("z")));
    EXPECT_STREQ(d.object(0).child("LibraryObject").attribute("name").value(), "b");
    EXPECT_STREQ(d.object(1).child("Effect").attribute("effectName").value(), "y.fx");
    EXPECT_FALSE(d.object(2).child("GenericBuilding").attribute("name"));
}
