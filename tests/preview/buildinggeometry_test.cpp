// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildingfixtures.h"
#include "preview/buildinggeometry.h"
#include "preview/previewrenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

using namespace hx;
using hx::test::kMultiSided;
using hx::test::kPyramidal;
using hx::test::kRectangular;

namespace {

struct Vtx
{
    float s, t, x, y, z;
};
struct Face
{
    float colour[3];
    TextureFamily family;
    int slot;
    float normal[3];
    std::vector<Vtx> vertices;
    float minZ() const
    {
        float m = 1e9f;
        for (const Vtx& v : vertices)
            m = std::min(m, v.z);
        return m;
    }
    float maxZ() const
    {
        float m = -1e9f;
        for (const Vtx& v : vertices)
            m = std::max(m, v.z);
        return m;
    }
};

// Polygons as drawn, each with the colour, texture and normal in force.
std::vector<Face> facesOf(const RecordingSink& sink)
{
    std::vector<Face> faces;
    Face current{{1, 1, 1}, TextureFamily::None, -1, {0, 0, 0}, {}};
    for (const SinkCommand& c : sink.commands()) {
        const auto& v = c.values;
        switch (c.kind) {
        case SinkCommand::Colour:
            std::copy_n(v.begin(), 3, current.colour);
            break;
        case SinkCommand::Texture:
            current.family = c.family, current.slot = c.slot;
            break;
        case SinkCommand::Begin:
            current.vertices.clear();
            break;
        case SinkCommand::Normal:
            std::copy_n(v.begin(), 3, current.normal);
            break;
        case SinkCommand::Vertex:
            current.vertices.push_back({v[0], v[1], v[2], v[3], v[4]});
            break;
        case SinkCommand::End:
            faces.push_back(current);
            break;
        }
    }
    return faces;
}

struct Drawn : ::testing::Test
{
    pugi::xml_document doc;
    RecordingSink sink;
    BuildingGeometry geometry{sink};

    pugi::xml_node load(const char* xml)
    {
        EXPECT_TRUE(doc.load_string(xml));
        geometry.setBuilding(doc.first_child());
        return doc.first_child();
    }
    pugi::xml_node shape() { return doc.first_child().first_child(); }
    void set(const char* name, const char* value)
    {
        pugi::xml_node s = shape();
        (s.attribute(name) ? s.attribute(name) : s.append_attribute(name)).set_value(value);
    }
    void set(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        for (const auto& [name, value] : attributes)
            set(name, value);
    }
    void setBuilding(const char* name, const char* value)
    {
        doc.first_child().attribute(name).set_value(value);
    }
    std::vector<Face> draw()
    {
        sink.clear();
        geometry.drawBuilding();
        return facesOf(sink);
    }
};

void expectVertex(const Vtx& v, std::initializer_list<float> expected, const char* what)
{
    const float* e = expected.begin();
    EXPECT_NEAR(v.s, e[0], 1e-4) << what;
    EXPECT_NEAR(v.t, e[1], 1e-4) << what;
    EXPECT_NEAR(v.x, e[2], 1e-4) << what;
    EXPECT_NEAR(v.y, e[3], 1e-4) << what;
    EXPECT_NEAR(v.z, e[4], 1e-4) << what;
}

void expectNormal(const Face& f, float x, float y, float z)
{
    EXPECT_NEAR(f.normal[0], x, 1e-5);
    EXPECT_NEAR(f.normal[1], y, 1e-5);
    EXPECT_NEAR(f.normal[2], z, 1e-5);
}

} // namespace

TEST_F(Drawn, DefaultRectangularBuilding)
{
    load(kRectangular);
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 13u); // three rings of four walls and the flat top
    struct Ring
    {
        float h0, h1;
        TextureFamily family;
        int slot;
        float v0, v1, evenU, oddU;
    };
    const Ring rings[3] = {{0, 10, TextureFamily::BottomTop, 5, 0, 0.25f, 1, 1},
                           {10, 90, TextureFamily::Window, 28, 0, 4, 2, 2},
                           {90, 100, TextureFamily::BottomTop, 5, 0.25f, 0.5f, 1, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 4; ++i) {
            const Face& f = faces[std::size_t(r * 4 + i)];
            ASSERT_EQ(f.vertices.size(), 4u);
            EXPECT_EQ(f.family, rings[r].family);
            EXPECT_EQ(f.slot, rings[r].slot);
            EXPECT_EQ(f.colour[1], 1.0f); // white under a texture
            EXPECT_FLOAT_EQ(f.minZ(), rings[r].h0);
            EXPECT_FLOAT_EQ(f.maxZ(), rings[r].h1);
            EXPECT_NEAR(f.vertices[1].t, rings[r].v1, 1e-6);
            EXPECT_NEAR(f.vertices[0].t, rings[r].v0, 1e-6);
            EXPECT_NEAR(f.vertices[2].s, i % 2 ? rings[r].oddU : rings[r].evenU, 1e-6);
        }
    }
    // The first wall runs from corner (20, 20) to (20, -20); its normal is
    // the cross product of the edge and the slant towards the axis.
    expectVertex(faces[0].vertices[0], {0, 0, 20, 20, 0}, "bottom 0");
    expectVertex(faces[0].vertices[1], {0, 0.25f, 20, 20, 10}, "bottom 1");
    expectVertex(faces[0].vertices[2], {1, 0.25f, 20, -20, 10}, "bottom 2");
    expectVertex(faces[0].vertices[3], {1, 0, 20, -20, 0}, "bottom 3");
    expectNormal(faces[0], -1 / std::sqrt(5.0f), 0, -2 / std::sqrt(5.0f));
    const Face& top = faces[12];
    EXPECT_EQ(top.family, TextureFamily::Roof);
    EXPECT_EQ(top.slot, 21);
    expectNormal(top, 0, 0, 1);
    ASSERT_EQ(top.vertices.size(), 4u);
    // Reverse outline order: (-20, 20), (-20, -20), (20, -20), (20, 20), texture from the corner offset.
    expectVertex(top.vertices[0], {-1, 0, -20, 20, 100}, "top 0");
    expectVertex(top.vertices[1], {-1, -1, -20, -20, 100}, "top 1");
    expectVertex(top.vertices[2], {0, -1, 20, -20, 100}, "top 2");
    expectVertex(top.vertices[3], {0, 0, 20, 20, 100}, "top 3");
}

TEST_F(Drawn, LayerHeightsRoundHalvesToEven)
{
    struct Case
    {
        const char* bottom;
        float bottomTop, windowTop;
    };
    for (const Case& c : {Case{"2.5", 2, 82}, Case{"3.5", 4, 84}, Case{"0.3", 0, 80}}) {
        load(kRectangular);
        set("sizeBottomY", c.bottom);
        const std::vector<Face> faces = draw();
        ASSERT_EQ(faces.size(), 13u) << c.bottom;
        EXPECT_FLOAT_EQ(faces[0].maxZ(), c.bottomTop) << c.bottom;
        EXPECT_FLOAT_EQ(faces[4].minZ(), c.bottomTop) << c.bottom;
        EXPECT_FLOAT_EQ(faces[4].maxZ(), c.windowTop) << c.bottom;
    }
}

TEST_F(Drawn, ZeroBottomLayerLeavesTheWindowsOnTheGround)
{
    load(kRectangular);
    set("sizeBottomY", "0");
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 9u);
    EXPECT_EQ(faces[0].family, TextureFamily::Window);
    EXPECT_FLOAT_EQ(faces[0].minZ(), 0);
    EXPECT_FLOAT_EQ(faces[0].maxZ(), 80);
    EXPECT_FLOAT_EQ(faces[8].minZ(), 90);
}

TEST_F(Drawn, MultiSidedOutlineFillsItsSizeAndGetsFlatOrPeakedTop)
{
    load(kMultiSided);
    std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 37u);
    const Face& top = faces.back();
    ASSERT_EQ(top.vertices.size(), 12u);
    float maxX = 0, maxY = 0;
    for (const Vtx& v : top.vertices) {
        maxX = std::max(maxX, std::fabs(v.x));
        maxY = std::max(maxY, std::fabs(v.y));
        EXPECT_FLOAT_EQ(v.z, 100);
    }
    EXPECT_NEAR(maxX, 20, 1e-4);
    EXPECT_NEAR(maxY, 20, 1e-4);
    // The first outline point is half a step (15 degrees) past +y, going clockwise.
    EXPECT_NEAR(faces[0].vertices[0].x / faces[0].vertices[0].y, std::tan(15 * M_PI / 180) * 20 / 20, 1e-4);
    EXPECT_GT(faces[0].vertices[3].x, faces[0].vertices[0].x);

    set("sizeRoofY", "20");
    set("roofType", "FLAT"); // ignored: multi-sided roofs are always peaked
    faces = draw();
    ASSERT_EQ(faces.size(), 48u);
    for (std::size_t i = 36; i < 48; ++i) {
        ASSERT_EQ(faces[i].vertices.size(), 3u);
        expectVertex(faces[i].vertices[2], {0.5f, 1, 0, 0, 120}, "apex");
        EXPECT_FLOAT_EQ(faces[i].vertices[0].z, 100);
    }
    // Outline edges in reverse: the first triangle rests on the last edge.
    EXPECT_NEAR(faces[36].vertices[0].x, faces[0].vertices[0].x, 1e-4);
    EXPECT_NEAR(faces[36].vertices[1].x, faces[11].vertices[0].x, 1e-4);
}

// With thousands of sides the summed angle drifts in single floats; the
// outline must still have one point per side and the last wall must close
// on the first corner.
TEST_F(Drawn, ManySidedOutlineKeepsOnePointPerSide)
{
    for (int sides : {6148, 6294}) { // one point short and one too many when the angle decides
        load(kMultiSided);
        set("buildingSides", std::to_string(sides).c_str());
        const std::vector<Face> faces = draw();
        ASSERT_EQ(faces.size(), std::size_t(3 * sides + 1)) << sides;
        EXPECT_EQ(faces.back().vertices.size(), std::size_t(sides)) << sides;
        const Face& last = faces[std::size_t(sides - 1)];
        EXPECT_FLOAT_EQ(last.vertices[3].x, faces[0].vertices[0].x) << sides;
        EXPECT_FLOAT_EQ(last.vertices[3].y, faces[0].vertices[0].y) << sides;
    }
}

TEST_F(Drawn, RoofTypeTextIsComparedExactly)
{
    for (const char* type : {"peaked", "FLAT", "dome"}) {
        load(kRectangular);
        set("roofType", type);
        set("sizeRoofY", "5");
        set("textureIndexRoofY", "256");
        EXPECT_EQ(draw().size(), 12u) << type; // walls only, the top stays open
    }
    load(kRectangular);
    set("roofType", "PEAKED");
    set("sizeRoofY", "20");
    set("textureIndexRoofY", "256");
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 16u);
    expectVertex(faces[12].vertices[2], {0.5f, 1, 0, 0, 120}, "apex");
}

TEST_F(Drawn, TextureIndicesPickColourOrSlotAndHalf)
{
    struct Case
    {
        const char* attribute;
        const char* value;
        std::size_t face;
        float r, g, b;
        TextureFamily family;
        int slot;
        float v0;
    };
    const Case cases[] = {
        {"bottomTexture", "0", 0, 1, 1, 1, TextureFamily::None, -1, 0},
        {"bottomTexture", "1", 0, 1, 1, 1, TextureFamily::None, -1, 0.5f},
        {"bottomTexture", "2", 0, 1, 0, 0, TextureFamily::None, -1, 0},
        {"bottomTexture", "3", 0, 1, 0, 0, TextureFamily::None, -1, 0.5f},
        {"bottomTexture", "8", 0, 1, 1, 1, TextureFamily::BottomTop, 0, 0},
        {"bottomTexture", "9", 0, 1, 1, 1, TextureFamily::BottomTop, 0, 0.5f},
        {"bottomTexture", "85", 0, 1, 1, 1, TextureFamily::BottomTop, 38, 0.5f},
        {"topTexture", "19", 8, 1, 1, 1, TextureFamily::BottomTop, 5, 0.75f},
        {"topTexture", "6", 8, 0, 0, 1, TextureFamily::None, -1, 0.25f},
        {"windowTexture", "3", 4, 0, 0, 1, TextureFamily::None, -1, 0},
        {"windowTexture", "84", 4, 1, 1, 1, TextureFamily::Window, 80, 0},
        {"roofTexture", "2", 12, 0, 1, 0, TextureFamily::None, -1, 0},
        {"roofTexture", "37", 12, 1, 1, 1, TextureFamily::Roof, 33, 0},
    };
    for (const Case& c : cases) {
        load(kRectangular);
        setBuilding(c.attribute, c.value);
        const std::vector<Face> faces = draw();
        ASSERT_EQ(faces.size(), 13u);
        const Face& f = faces[c.face];
        const std::string what = std::string(c.attribute) + " " + c.value;
        EXPECT_EQ(f.colour[0], c.r) << what;
        EXPECT_EQ(f.colour[1], c.g) << what;
        EXPECT_EQ(f.colour[2], c.b) << what;
        EXPECT_EQ(f.family, c.family) << what;
        EXPECT_EQ(f.slot, c.slot) << what;
        if (c.face != 12) {
            EXPECT_FLOAT_EQ(f.vertices[0].t, c.v0) << what;
        }
    }
}

TEST_F(Drawn, PyramidTapersWithHeight)
{
    load(kPyramidal);
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 13u);
    struct Ring
    {
        std::size_t face;
        float bottomScale, topScale;
    };
    for (const Ring& r : {Ring{0, 1, 0.975f}, Ring{4, 0.975f, 0.775f}, Ring{8, 0.775f, 0.75f}}) {
        EXPECT_NEAR(faces[r.face].vertices[0].x, 20 * r.bottomScale, 1e-4) << r.face;
        EXPECT_NEAR(faces[r.face].vertices[1].x, 20 * r.topScale, 1e-4) << r.face;
        EXPECT_NEAR(faces[r.face].vertices[2].y, -20 * r.topScale, 1e-4) << r.face;
    }
    for (const Vtx& v : faces[12].vertices) {
        EXPECT_NEAR(std::fabs(v.x), 15, 1e-4);
        EXPECT_NEAR(std::fabs(v.y), 15, 1e-4);
        EXPECT_FLOAT_EQ(v.z, 100);
    }
}

TEST_F(Drawn, OnlyUpperCaseTrueSmoothsTheWalls)
{
    for (const char* smoothing : {"TRUE", "true", "FALSE"}) {
        load(kMultiSided);
        set("smoothing", smoothing);
        const std::vector<Face> faces = draw();
        for (std::size_t i = 0; i < 12; ++i) {
            const Face& f = faces[i];
            const float length = std::hypot(f.vertices[0].x, f.vertices[0].y);
            const bool radial = std::fabs(f.normal[0] - f.vertices[0].x / length) < 1e-5f &&
                                std::fabs(f.normal[1] - f.vertices[0].y / length) < 1e-5f && f.normal[2] == 0;
            EXPECT_EQ(radial, qstrcmp(smoothing, "TRUE") == 0) << smoothing << " face " << i;
        }
    }
}

TEST_F(Drawn, TextureRepeatFollowsTheSideOfEachFace)
{
    load(kRectangular);
    set("textureIndexBottomX", "512");
    const std::vector<Face> faces = draw();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(faces[i].vertices[0].s, 0);
        EXPECT_FLOAT_EQ(faces[i].vertices[3].s, i % 2 ? 2.0f : 1.0f) << i;
    }
}

// Multi-sided walls have no Z repeat and their top band follows the bottom
// texture; a peaked roof alternates the Z and X repeats from the last edge
// backwards; gables keep the colour the roof chose.
TEST_F(Drawn, SideDependentTextureChoices)
{
    load(kMultiSided);
    setBuilding("bottomTexture", "18");
    setBuilding("topTexture", "19");
    set("textureIndexTopX", "512");
    std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 37u);
    for (std::size_t i = 24; i < 36; ++i) {
        EXPECT_EQ(faces[i].slot, 5) << i;
        EXPECT_FLOAT_EQ(faces[i].vertices[0].t, 0.25f) << i; // the even bottom texture's band
        EXPECT_FLOAT_EQ(faces[i].vertices[1].t, 0.5f) << i;
        EXPECT_FLOAT_EQ(faces[i].vertices[3].s, 2) << i;
    }

    load(kRectangular);
    set({{"roofType", "PEAKED"},
         {"sizeRoofY", "20"},
         {"textureIndexRoofX", "512"},
         {"textureIndexRoofY", "256"},
         {"textureIndexRoofZ", "128"}});
    faces = draw();
    ASSERT_EQ(faces.size(), 16u);
    // Edge 3 (odd, from (-20, 20) back to the first corner) comes first.
    expectVertex(faces[12].vertices[0], {0, 0, 20, 20, 100}, "edge 3 start");
    expectVertex(faces[12].vertices[1], {2, 0, -20, 20, 100}, "edge 3 end");
    expectVertex(faces[12].vertices[2], {1, 1, 0, 0, 120}, "edge 3 apex");
    expectNormal(faces[12], 0, -1 / std::sqrt(5.0f),
                 -2 / std::sqrt(5.0f)); // from the top wall layer, 90 to 100
    expectVertex(faces[13].vertices[1], {0.5f, 0, -20, -20, 100}, "edge 2 end");
    expectVertex(faces[13].vertices[2], {0.25f, 1, 0, 0, 120}, "edge 2 apex");

    load(kRectangular);
    setBuilding("roofTexture", "2");
    set({{"roofType", "RIDGE"},
         {"sizeRoofY", "20"},
         {"gableTexture", "9"},
         {"textureIndexGableY", "256"},
         {"textureIndexGableZ", "256"}});
    faces = draw();
    ASSERT_EQ(faces.size(), 16u);
    for (std::size_t i = 14; i < 16; ++i) {
        EXPECT_EQ(faces[i].family, TextureFamily::BottomTop) << i;
        EXPECT_EQ(faces[i].slot, 0) << i;
        EXPECT_EQ(faces[i].colour[0], 0) << i;
        EXPECT_EQ(faces[i].colour[1], 1) << i; // still the roof's green
    }
}

TEST_F(Drawn, RidgeRoofSlopesAndGables)
{
    load(kRectangular);
    set("roofType", "RIDGE");
    set("sizeRoofY", "20");
    set("gableTexture", "21");
    set("textureIndexGableY", "256");
    set("textureIndexGableZ", "512");
    set("textureIndexRoofZ", "128");
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 16u);
    const float L = std::sqrt(20.0f * 20 + 20 * 20);
    const Face& south = faces[12];
    EXPECT_EQ(south.family, TextureFamily::Roof);
    expectNormal(south, 0, 20 / L, 20 / L);
    expectVertex(south.vertices[0], {0, 0, -20, -20, 100}, "slope -y 0");
    expectVertex(south.vertices[1], {1, 0, 20, -20, 100}, "slope -y 1");
    expectVertex(south.vertices[2], {1, 0.5f, 20, 0, 120}, "slope -y 2");
    expectVertex(south.vertices[3], {0, 0.5f, -20, 0, 120}, "slope -y 3");
    const Face& north = faces[13];
    expectNormal(north, 0, -20 / L, 20 / L);
    expectVertex(north.vertices[0], {0, 0, -20, 20, 100}, "slope +y 0");
    expectVertex(north.vertices[1], {0, 0.5f, -20, 0, 120}, "slope +y 1");
    expectVertex(north.vertices[2], {1, 0.5f, 20, 0, 120}, "slope +y 2");
    expectVertex(north.vertices[3], {1, 0, 20, 20, 100}, "slope +y 3");
    const Face& east = faces[14];
    EXPECT_EQ(east.family, TextureFamily::BottomTop);
    EXPECT_EQ(east.slot, 6);
    expectNormal(east, 1, 0, 0);
    expectVertex(east.vertices[0], {0, 0, 20, -20, 100}, "gable +x 0");
    expectVertex(east.vertices[1], {1, 0, 20, 20, 100}, "gable +x 1");
    expectVertex(east.vertices[2], {0.5f, 2, 20, 0, 120}, "gable +x 2");
    const Face& west = faces[15];
    expectNormal(west, -1, 0, 0);
    expectVertex(west.vertices[0], {0, 0, -20, -20, 100}, "gable -x 0");
    expectVertex(west.vertices[1], {0.5f, 2, -20, 0, 120}, "gable -x 1");
    expectVertex(west.vertices[2], {1, 0, -20, 20, 100}, "gable -x 2");
}

TEST_F(Drawn, SlantRoofSlopeGablesAndHighFace)
{
    load(kRectangular);
    set("roofType", "SLANT");
    set("sizeRoofY", "30");
    set("gableTexture", "18");
    set("textureIndexGableY", "256");
    set("textureIndexGableZ", "256");
    set("faceTexture", "85");
    set("textureIndexFaceX", "512");
    set("textureIndexFaceY", "128");
    const std::vector<Face> faces = draw();
    ASSERT_EQ(faces.size(), 16u);
    const float L = 50; // 40 across, 30 up
    expectNormal(faces[12], 0, 30 / L, 40 / L);
    expectVertex(faces[12].vertices[2], {1, 1, 20, 20, 130}, "slope 2");
    expectVertex(faces[12].vertices[3], {0, 1, -20, 20, 130}, "slope 3");
    EXPECT_EQ(faces[13].slot, 5);
    expectVertex(faces[13].vertices[2], {1, 1, 20, 20, 130}, "gable +x 2");
    expectVertex(faces[14].vertices[1], {1, 1, -20, 20, 130}, "gable -x 1");
    expectVertex(faces[14].vertices[2], {1, 0, -20, 20, 100}, "gable -x 2");
    const Face& high = faces[15];
    EXPECT_EQ(high.family, TextureFamily::BottomTop);
    EXPECT_EQ(high.slot, 38);
    expectNormal(high, 0, 1, 0);
    expectVertex(high.vertices[0], {0, 0, 20, 20, 100}, "face 0");
    expectVertex(high.vertices[1], {2, 0, -20, 20, 100}, "face 1");
    expectVertex(high.vertices[2], {2, 0.5f, -20, 20, 130}, "face 2");
    expectVertex(high.vertices[3], {0, 0.5f, 20, 20, 130}, "face 3");
}

TEST(ViewFitting, WideAndTallBoxes)
{
    const ViewBox wide = fitView(300, 200, 40, 40, 100);
    EXPECT_NEAR(wide.left, -107.38, 0.01);
    EXPECT_NEAR(wide.right, 107.38, 0.01);
    EXPECT_NEAR(wide.bottom, -28.28, 0.01);
    EXPECT_NEAR(wide.top, 114.89, 0.01);
    EXPECT_NEAR(wide.nearPlane, -98.99, 0.01);
    EXPECT_NEAR(wide.farPlane, 98.99, 0.01);
    const ViewBox tall = fitView(100, 200, 40, 40, 100);
    EXPECT_NEAR(tall.left, -56.57, 0.01);
    EXPECT_NEAR(tall.right, 56.57, 0.01);
    EXPECT_NEAR(tall.bottom, -55.71, 0.01);
    EXPECT_NEAR(tall.top, 170.57, 0.01);
    EXPECT_NEAR(tall.farPlane, 98.99, 0.01);
}

// A building that cannot be drawn gives no polygons and a reason, and the
// next frame of a repaired building draws again.
TEST(PreviewFrames, BrokenBuildingsDrawNothingAndRecover)
{
    using Edit = std::function<void(pugi::xml_node building, pugi::xml_node shape)>;
    auto set = [](const char* name, const char* value, bool onShape = true) {
        return Edit([=](pugi::xml_node building, pugi::xml_node shape) {
            pugi::xml_node n = onShape ? shape : building;
            (n.attribute(name) ? n.attribute(name) : n.append_attribute(name)).set_value(value);
        });
    };
    auto gabled = [&](const char* roofType, const char* attribute, const char* value) {
        return Edit([=](pugi::xml_node building, pugi::xml_node shape) {
            for (const char* name : {"textureIndexGableY", "textureIndexGableZ", "textureIndexFaceX",
                                     "textureIndexFaceY", "gableTexture", "faceTexture"})
                set(name, "18")(building, shape);
            set("roofType", roofType)(building, shape);
            set("sizeRoofY", "20")(building, shape);
            set(attribute, value)(building, shape);
        });
    };
    struct Case
    {
        const char* xml;
        const char* reason; // a word the shown line must hold
        Edit edit;
    };
    const Case cases[] = {
        {kRectangular, "sizeX",
         [](pugi::xml_node, pugi::xml_node shape) { shape.remove_attribute("sizeX"); }},
        {kRectangular, "sizeWindowY", set("sizeWindowY", "abc")},
        {kRectangular, "height",
         [&](pugi::xml_node b, pugi::xml_node s) {
             for (const char* layer : {"sizeBottomY", "sizeWindowY", "sizeTopY"})
                 set(layer, "0.1")(b, s); // 0.3 in all rounds to 0
         }},
        {kMultiSided, "buildingSides", set("buildingSides", "2")},
        {kRectangular, "bottomTexture", set("bottomTexture", "86", false)},
        {kRectangular, "windowTexture", set("windowTexture", "-1", false)},
        {kRectangular, "roofTexture", set("roofTexture", "38", false)},
        {kRectangular, "gableTexture", gabled("RIDGE", "gableTexture", "7")},
        {kRectangular, "faceTexture", gabled("SLANT", "faceTexture", "7.5")},
        {kRectangular, "range", set("sizeWindowY", "40000")},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        c.edit(doc.first_child(), doc.first_child().first_child());
        PreviewRenderer renderer;
        renderer.setPreviewBuilding(doc.first_child());
        EXPECT_FALSE(renderer.prepareFrame()) << c.reason;
        EXPECT_TRUE(renderer.frame().commands().empty()) << c.reason;
        EXPECT_TRUE(renderer.problem().contains(QLatin1String(c.reason))) << renderer.problem().toStdString();
        ASSERT_TRUE(doc.load_string(c.xml));
        renderer.setPreviewBuilding(doc.first_child());
        EXPECT_TRUE(renderer.prepareFrame()) << c.reason;
        EXPECT_TRUE(renderer.problem().isEmpty()) << c.reason;
        EXPECT_FALSE(renderer.frame().commands().empty()) << c.reason;
    }
}
