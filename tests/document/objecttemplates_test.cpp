// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objecttemplates.h"
#include "document/placementdocument.h"

#include "testsupport.h"

#include <QLocale>
#include <QStringList>

#include <clocale>

#include <gtest/gtest.h>

using namespace hx;

namespace {
QString attributes(const pugi::xml_node& e)
{
    QStringList out;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        out << QString::fromUtf8(a.name()) + QStringLiteral("=") + QString::fromUtf8(a.value());
    return out.join(u' ');
}

QStringList names(const pugi::xml_node& e)
{
    QStringList out;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
        out << QString::fromUtf8(a.name());
    return out;
}

// A decimal-comma locale for the length of a test.
struct CommaLocale
{
    QLocale previous;
    std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        QLocale::setDefault(previous);
        std::setlocale(LC_NUMERIC, previousC.c_str());
    }
};

struct Templates : ::testing::Test
{
    PlacementDocument d;
    BuildingTemplates slots;
    Templates() { d.createEmpty(); }
    pugi::xml_node add(const char* key, const pugi::xml_node& before = {}, NewObjectPlace place = {})
    {
        return insertNewObject(d, QString::fromUtf8(key), before, place, slots);
    }
};
} // namespace

TEST_F(Templates, PositionAttributesUseFullStopsInACommaLocale)
{
    CommaLocale comma;
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
    const pugi::xml_node o = add("0123abcd", {}, {52.5, 4.25, 359.5});
    EXPECT_EQ(attributes(o), QStringLiteral("lat=52.5 lon=4.25 alt=0M pitch=0.0 bank=0.0 heading=359.5 "
                                            "altitudeIsAgl=TRUE imageComplexity=NORMAL"));
    EXPECT_EQ(attributes(o.first_child()), QStringLiteral("name=0123abcd scale=1.0"));
    EXPECT_STREQ(o.previous_sibling().value(), "Object 1");
    EXPECT_EQ(o.previous_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(add("x", {}, {0, 0, 0}).attribute("heading").value(), "0");
}

TEST_F(Templates, KindElementPerKey)
{
    struct Case
    {
        const char* key;
        const char* kind;
        const char* attributes;
    } cases[] = {
        {"fx_beacon.fx", "Effect", "effectName=fx_beacon.fx effectParams="},
        {"FX_BEACON.FX", "LibraryObject", "name=FX_BEACON.FX scale=1.0"},
        {"fueltrigger", "Trigger", "type=REFUEL_REPAIR"},
        {"rectangular", "GenericBuilding",
         "scale=1.0 bottomTexture=18 windowTexture=32 topTexture=18 roofTexture=25"},
        {"Rectangular", "LibraryObject", "name=Rectangular scale=1.0"},
    };
    for (const Case& c : cases) {
        const pugi::xml_node kind = add(c.key).first_child();
        EXPECT_STREQ(kind.name(), c.kind) << c.key;
        EXPECT_EQ(attributes(kind), QString::fromUtf8(c.attributes)) << c.key;
        EXPECT_FALSE(kind.next_sibling()) << c.key;
    }
    QStringList trigger;
    for (pugi::xml_node c = add("fueltrigger").first_child().first_child(); c; c = c.next_sibling())
        trigger << QString::fromUtf8(c.name()) + QStringLiteral(" ") + attributes(c);
    EXPECT_EQ(trigger, QStringList({"Fuel type=100 availability=YES", "Vertex biasX=-10 biasZ=-10",
                                    "Vertex biasX=10 biasZ=-10", "Vertex biasX=10 biasZ=10",
                                    "Vertex biasX=-10 biasZ=10"}));
}

TEST_F(Templates, DefaultBuildingShapesInOrder)
{
    struct Case
    {
        const char* key;
        const char* element;
        const char* attributes;
    } cases[] = {
        {"rectangular", "RectangularBuilding",
         "roofType=FLAT sizeX=40 sizeZ=40 sizeBottomY=10 textureIndexBottomX=256 textureIndexBottomZ=256 "
         "sizeWindowY=80 textureIndexWindowX=512 textureIndexWindowY=1024 textureIndexWindowZ=512 "
         "sizeTopY=10 "
         "textureIndexTopX=256 textureIndexTopZ=256 textureIndexRoofX=256 textureIndexRoofZ=256"},
        {"pyramidal", "PyramidalBuilding",
         "sizeX=40 sizeZ=40 sizeBottomY=10 textureIndexBottomX=256 textureIndexBottomZ=256 sizeWindowY=80 "
         "textureIndexWindowX=256 textureIndexWindowY=1024 textureIndexWindowZ=256 sizeTopX=30 sizeTopY=10 "
         "sizeTopZ=30 textureIndexTopX=256 textureIndexTopZ=256 textureIndexRoofX=256 textureIndexRoofZ=256"},
        {"multisided", "MultiSidedBuilding",
         "buildingSides=12 smoothing=FALSE sizeX=40 sizeZ=40 sizeBottomY=10 textureIndexBottomX=256 "
         "sizeWindowY=80 "
         "textureIndexWindowX=256 textureIndexWindowY=1024 sizeTopY=10 textureIndexTopX=256 sizeRoofY=0 "
         "textureIndexRoofX=256 textureIndexRoofY=256 textureIndexRoofZ=256"},
    };
    for (const Case& c : cases) {
        const pugi::xml_node building = add(c.key).first_child().first_child();
        EXPECT_STREQ(building.name(), c.element);
        EXPECT_EQ(attributes(building), QString::fromUtf8(c.attributes)) << c.key;
    }
}

TEST_F(Templates, CommentsNumberObjectsAndInsertBeforeTheSelectedPair)
{
    add("a", {}, {1, 0, 0});
    add("b", {}, {2, 0, 0});
    add("c", {}, {3, 0, 0});
    const pugi::xml_node inserted = add("d", d.object(2), {4, 0, 0});
    EXPECT_EQ(d.indexOf(inserted), 2);
    QStringList order;
    for (pugi::xml_node n = d.root().first_child(); n; n = n.next_sibling())
        order << (n.type() == pugi::node_comment ? QString::fromUtf8(n.value())
                                                 : QString::fromUtf8(n.attribute("lat").value()));
    EXPECT_EQ(order, QStringList({"Object 1", "1", "Object 2", "2", "Object 4", "4", "Object 3", "3"}));
}

// Before a nested object the new one goes before the root's child that holds
// it: an element such as a Jetway holds exactly one object.
TEST_F(Templates, InsertBeforeAnObjectWithoutCommentOrInsideAnotherElement)
{
    ASSERT_TRUE(d.loadBuffer("<FSData><ExclusionRectangle/><SceneryObject lat=\"1\"/><Airport><Taxiway/>"
                             "<SceneryObject lat=\"2\"/></Airport></FSData>")
                    .ok);
    add("a", d.object(0), {5, 0, 0});
    add("b", d.object(2), {6, 0, 0});
    add("c", {}, {7, 0, 0});
    const pugi::xml_node root = d.root();
    EXPECT_STREQ(root.first_child().name(), "ExclusionRectangle");
    EXPECT_STREQ(root.first_child().next_sibling().next_sibling().attribute("lat").value(), "5");
    const pugi::xml_node airport = root.child("Airport");
    EXPECT_STREQ(airport.first_child().name(), "Taxiway");
    EXPECT_STREQ(airport.last_child().attribute("lat").value(), "2");
    EXPECT_STREQ(airport.first_child().next_sibling().attribute("lat").value(), "2");
    EXPECT_STREQ(airport.previous_sibling().attribute("lat").value(), "6");
    EXPECT_STREQ(airport.previous_sibling().previous_sibling().value(), "Object 4");
    EXPECT_STREQ(root.last_child().attribute("lat").value(), "7");
    EXPECT_STREQ(root.last_child().previous_sibling().value(), "Object 5");
}

TEST_F(Templates, SelectedBuildingsBecomeTemplatesOfTheirShapeOnly)
{
    ASSERT_TRUE(
        d.loadBuffer("<FSData><SceneryObject lat=\"1\" heading=\"33\"><GenericBuilding scale=\"2\" "
                     "bottomTexture=\"7\"><PyramidalBuilding sizeX=\"50\" sizeTopX=\"25\"/></GenericBuilding>"
                     "</SceneryObject><SceneryObject><GenericBuilding><TowerBuilding/></GenericBuilding>"
                     "</SceneryObject></FSData>")
            .ok);
    slots.remember(d.object(0).child("GenericBuilding"));
    slots.remember(d.object(1).child("GenericBuilding"));
    EXPECT_FALSE(slots.slot(BuildingShape::Rectangular));
    EXPECT_FALSE(slots.slot(BuildingShape::MultiSided));
    const pugi::xml_node copy = add("pyramidal", {}, {10, 20, 90});
    EXPECT_STREQ(copy.attribute("heading").value(), "90");
    EXPECT_STREQ(copy.attribute("lat").value(), "10");
    EXPECT_EQ(attributes(copy.first_child()), QStringLiteral("scale=2 bottomTexture=7"));
    EXPECT_EQ(attributes(copy.first_child().first_child()), QStringLiteral("sizeX=50 sizeTopX=25"));
    EXPECT_EQ(names(add("rectangular").first_child().first_child()).first(), QStringLiteral("roofType"));
    // The slot holds a copy: changing the source afterwards changes nothing.
    d.object(0).child("GenericBuilding").attribute("scale") = "9";
    EXPECT_STREQ(add("pyramidal").first_child().attribute("scale").value(), "2");
}

TEST(RoofTypes, SwitchesAddResetAndRemoveTheRoofAttributes)
{
    PlacementDocument d;
    d.createEmpty();
    BuildingTemplates none;
    pugi::xml_node b =
        insertNewObject(d, QStringLiteral("rectangular"), {}, {}, none).first_child().first_child();
    const QStringList base = names(b);
    struct Step
    {
        const char* roofType;
        QStringList added;
    } steps[] = {
        {"PEAKED", {"sizeRoofY", "textureIndexRoofY"}},
        {"SLANT",
         {"sizeRoofY", "gableTexture", "textureIndexGableY", "textureIndexGableZ", "faceTexture",
          "textureIndexFaceX", "textureIndexFaceY"}},
        {"RIDGE", {"sizeRoofY", "gableTexture", "textureIndexGableY", "textureIndexGableZ"}},
        {"FLAT", {}},
    };
    for (const Step& s : steps) {
        // Values the user changed are put back to the defaults by each switch.
        if (pugi::xml_attribute a = b.attribute("sizeRoofY"))
            a = "99";
        if (pugi::xml_attribute a = b.attribute("gableTexture"))
            a = "5";
        b.attribute("roofType") = s.roofType;
        applyRoofType(b);
        EXPECT_EQ(names(b), base + s.added) << s.roofType;
        if (!s.added.isEmpty()) {
            EXPECT_STREQ(b.attribute("sizeRoofY").value(), "20") << s.roofType;
        }
        if (b.attribute("gableTexture")) {
            EXPECT_STREQ(b.attribute("gableTexture").value(), "18") << s.roofType;
        }
    }
}

TEST(RoofTypes, AnotherRoofTypeChangesNothing)
{
    PlacementDocument d;
    ASSERT_TRUE(
        d.loadBuffer("<FSData><SceneryObject><GenericBuilding><RectangularBuilding roofType=\"PEAKED\" "
                     "sizeX=\"40\" sizeRoofY=\"99\" faceTexture=\"3\"/></GenericBuilding></SceneryObject>"
                     "</FSData>")
            .ok);
    pugi::xml_node b = d.object(0).first_child().first_child();
    for (const char* other : {"DOME", "peaked", ""}) {
        b.attribute("roofType") = other;
        applyRoofType(b);
        EXPECT_EQ(
            attributes(b),
            QStringLiteral("roofType=%1 sizeX=40 sizeRoofY=99 faceTexture=3").arg(QLatin1String(other)));
    }
}
