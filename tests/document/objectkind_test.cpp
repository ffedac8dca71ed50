// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectkind.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace hx;

TEST(ObjectKind, TheFirstChildPastTheModifiersNamesTheKind)
{
    const struct
    {
        const char* children;
        ObjectKind kind;
    } cases[] = {
        {"<LibraryObject name=\"a\"/>", ObjectKind::LibraryObject},
        {"<BiasXYZ biasX=\"1\"/><NoShadow/><Effect effectName=\"fx_a.fx\"/>", ObjectKind::Effect},
        {"<Trigger type=\"REFUEL_REPAIR\"/>", ObjectKind::Trigger},
        {"<GenericBuilding><RectangularBuilding/></GenericBuilding>", ObjectKind::RectangularBuilding},
        {"<NoCrash/><GenericBuilding><PyramidalBuilding/></GenericBuilding>", ObjectKind::PyramidalBuilding},
        {"<GenericBuilding><!--x--><MultiSidedBuilding/></GenericBuilding>", ObjectKind::MultiSidedBuilding},
        // A building without a shape the editor knows is no building kind.
        {"<GenericBuilding><RoundBuilding/></GenericBuilding>", ObjectKind::Unknown},
        {"<GenericBuilding/>", ObjectKind::Unknown},
        // A shape name outside a GenericBuilding is not one either.
        {"<RectangularBuilding/>", ObjectKind::Unknown},
        {"<Windsock/><LibraryObject name=\"a\"/>", ObjectKind::Unknown},
        {"<BiasXYZ/>", ObjectKind::Unknown},
        {"", ObjectKind::Unknown},
    };
    for (const auto& c : cases) {
        pugi::xml_document doc;
        const std::string xml = std::string("<SceneryObject>") + c.children + "</SceneryObject>";
        ASSERT_TRUE(doc.load_string(xml.c_str())) << c.children;
        EXPECT_EQ(int(objectKind(doc.first_child())), int(c.kind)) << c.children;
    }
}
