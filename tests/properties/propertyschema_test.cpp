// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/propertyschema.h"

#include "testsupport.h"

#include <gtest/gtest.h>

using namespace hx;

namespace {
QString q(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(PropertySchema, DescriptionsKeepTheirExactText)
{
    const struct
    {
        const char* name;
        const char* description;
    } cases[] = {
        {"lat", "Latitude of object "},
        {"lon", "Longitude of object"},
        {"scale",
         "Scale value for object that represents the number of meters per unit.  Set to 1.0 for the object "
         "to be modeled in meters."},
        {"sizeBottomY", "Height of the \u2018bottom\u2019 layer in meters."},
        {"sizeWindowY", "Height of the \u2018Window\u2019 layer in meters"},
        {"sizeZ", "Size of base along longitundinal axis"},
        {"textureIndexGableZ", "Offset along Z into the texture sheet for end of this texture"},
        {"textureIndexFaceX", "Offset along X into the texture sheet for end of this texture"},
        {"textureIndexGableY", "Offset into the texture sheet for end of this texture"},
        {"textureIndexFaceY", "Offset along Y into the texture sheet for end of this texture"},
        {"comment", "User comment for object"},
        // Rows of fuel triggers and unknown attributes have none.
        {"type", ""},
        {"availability", ""},
        {"vertex1x", ""},
        {"Lat", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(propertyDescription(q(c.name)), q(c.description)) << c.name;
}

TEST(PropertySchema, EditorKindChoicesAndRangePerName)
{
    const struct
    {
        const char* name;
        EditorKind kind;
        QStringList choices;
        int min;
        int max;
    } cases[] = {
        {"imageComplexity",
         EditorKind::ComboBox,
         {"VERY_SPARSE", "SPARSE", "NORMAL", "DENSE", "VERY_DENSE", "EXTREMELY_DENSE"},
         0,
         0},
        {"smoothing", EditorKind::ComboBox, {"TRUE", "FALSE"}, 0, 0},
        {"altitudeIsAgl", EditorKind::ComboBox, {"TRUE", "FALSE"}, 0, 0},
        {"availability", EditorKind::ComboBox, {"YES", "NO", "UNKNOWN", "PRIOR_REQUEST"}, 0, 0},
        {"type",
         EditorKind::ComboBox,
         {"73", "87", "100", "130", "145", "MOGAS", "JET", "JETA", "JETA1", "JETAP", "JETB", "JET4", "JET5"},
         0,
         0},
        {"roofType", EditorKind::ComboBox, {"FLAT", "PEAKED", "RIDGE", "SLANT"}, 0, 0},
        {"topTexture", EditorKind::SpinBox, {}, 0, 85},
        {"bottomTexture", EditorKind::SpinBox, {}, 0, 85},
        {"roofTexture", EditorKind::SpinBox, {}, 0, 37},
        {"windowTexture", EditorKind::SpinBox, {}, 0, 84},
        {"gableTexture", EditorKind::SpinBox, {}, 0, 84},
        {"faceTexture", EditorKind::SpinBox, {}, 0, 84},
        {"buildingSides", EditorKind::SpinBox, {}, 3, 999},
        {"lat", EditorKind::TextBox, {}, 0, 0},
        {"comment", EditorKind::TextBox, {}, 0, 0},
        {"sizeX", EditorKind::TextBox, {}, 0, 0},
        {"vertex2z", EditorKind::TextBox, {}, 0, 0},
    };
    for (const auto& c : cases) {
        const PropertySchema& s = propertySchema(q(c.name));
        EXPECT_EQ(s.editor, c.kind) << c.name;
        EXPECT_EQ(s.choices, c.choices) << c.name;
        if (c.kind == EditorKind::SpinBox) {
            EXPECT_EQ(s.min, c.min) << c.name;
            EXPECT_EQ(s.max, c.max) << c.name;
        }
    }
}

TEST(PropertySchema, TypedCharactersKeptOrDroppedPerName)
{
    const struct
    {
        const char* name;
        int character;
        bool kept;
    } cases[] = {
        {"scale", '5', true},        {"scale", 'x', false},
        {"scale", '.', true},        {"scale", kBackspace, true},
        {"lat", '-', true},          {"lat", ',', true},
        {"lat", ' ', true},          {"lat", 'e', false},
        {"lat", '+', false},         {"heading", '.', true},
        {"pitch", '-', true},        {"bank", ',', true},
        {"lon", 'w', false},         {"lon", 'r', false},
        {"alt", 'F', true},          {"alt", 'M', true},
        {"alt", 'f', false},         {"alt", 'm', false},
        {"alt", ',', false},         {"alt", ' ', false},
        {"alt", '-', true},          {"alt", '.', true},
        {"effectParams", 'q', true}, {"comment", 'Z', true},
        {"comment", 0x00e9, true},   {"sizeX", '7', true},
        {"sizeX", '.', false},       {"sizeX", '-', false},
        {"sizeX", kBackspace, true}, {"roofType", 'P', false},
        {"type", '1', true},         {"buildingSides", 'a', false},
        {"vertex1x", '-', false},    {"unknownName", '9', true},
        {"unknownName", 'a', false}, {"lat", kTab, false},
        {"sizeX", kEnter, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterPropertyKey(q(c.name), c.character), c.kept ? c.character : 0)
            << c.name << " " << c.character;
}

TEST(PropertySchema, LayoutPerDockStateAndItsLimits)
{
    const struct
    {
        int state;
        int w;
        int h;
        bool placed;
        QRect grid;
        QRect label;
    } cases[] = {
        {0, 3000, 5000, true, {0, 0, 2850, 4300}, {0, 4300, 2850, 500}},
        {1, 3000, 5000, true, {400, 100, 2500, 4300}, {400, 4400, 2500, 500}},
        {2, 3000, 5000, true, {400, 100, 2500, 4300}, {400, 4400, 2500, 500}},
        {3, 3000, 5000, true, {75, 400, 2850, 4000}, {75, 4400, 2850, 500}},
        {4, 3000, 5000, true, {75, 400, 2850, 4000}, {75, 4400, 2850, 500}},
        {0, 151, 701, true, {0, 0, 1, 1}, {0, 1, 1, 500}},
        {0, 150, 5000, false, {}, {}},
        {0, 3000, 700, false, {}, {}},
        {1, 500, 5000, false, {}, {}},
        {3, 3000, 1000, false, {}, {}},
        {3, 3000, 1001, true, {75, 400, 2850, 1}, {75, 401, 2850, 500}},
        {5, 3000, 5000, false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto layout = propertyLayout(c.state, c.w, c.h);
        ASSERT_EQ(layout.has_value(), c.placed) << c.state << " " << c.w << "x" << c.h;
        if (layout) {
            EXPECT_EQ(layout->grid, c.grid) << c.state;
            EXPECT_EQ(layout->label, c.label) << c.state;
        }
    }
}
