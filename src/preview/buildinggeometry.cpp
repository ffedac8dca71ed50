// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/buildinggeometry.h"

#include "common/numbertext.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace hx {

namespace {

struct Rgb
{
    float r, g, b;
};
constexpr Rgb kBuildingColours[4] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// How a texture attribute picks a plain colour or a texture slot: indices
// below plainBelow are colours, the rest slots, `divisor` indices per slot or colour.
struct TextureChoice
{
    const char* attribute;
    int plainBelow;
    int divisor;
    TextureFamily family;
    int slots;
};
enum ChoiceIndex { ChooseBottom, ChooseWindow, ChooseTop, ChooseRoof };
constexpr TextureChoice kChoices[4] = {
    {"bottomTexture", 8, 2, TextureFamily::BottomTop, 39},
    {"windowTexture", 4, 1, TextureFamily::Window, 81},
    {"topTexture", 8, 2, TextureFamily::BottomTop, 39},
    {"roofTexture", 4, 1, TextureFamily::Roof, 34},
};

// Per wall layer: the texture repeat attributes and the band of the bitmap.
struct WallLayer
{
    const char* xIndex;
    const char* zIndex;
    const char* parityFourSided; // nullptr: the band comes from textureIndexWindowY
    const char* parityMultiSided;
    float evenV0, oddV0;
};
constexpr WallLayer kWallLayers[3] = {
    {"textureIndexBottomX", "textureIndexBottomZ", "bottomTexture", "bottomTexture", 0.0f, 0.5f},
    {"textureIndexWindowX", "textureIndexWindowZ", nullptr, nullptr, 0.0f, 0.0f},
    {"textureIndexTopX", "textureIndexTopZ", "topTexture", "bottomTexture", 0.25f, 0.75f},
};

constexpr const char* kLayerSizes[3] = {"sizeBottomY", "sizeWindowY", "sizeTopY"};

struct Vertex
{
    float s, t, x, y, z;
};

double attributeValue(const pugi::xml_node& node, const char* attribute)
{
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a)
        throw BuildingError(
            QCoreApplication::translate("hx::Preview", "No %1 attribute").arg(QLatin1String(attribute)));
    bool isNumber = false;
    const double value = leadingNumberOf(a.value(), &isNumber);
    if (!isNumber)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "%1 \"%2\" is not a number")
                                .arg(QLatin1String(attribute), QString::fromUtf8(a.value())));
    return value;
}

std::int16_t toWhole(double value, const char* what)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw BuildingError(QCoreApplication::translate("hx::Preview", "%1 is out of range")
                                .arg(QCoreApplication::translate("hx::Preview", what)));
    return std::int16_t(rounded);
}

bool isOdd(int value)
{
    return value % 2 != 0;
}

} // namespace

struct BuildingGeometry::RoofFrame
{
    float rx, rz, sx, sz, r, e, p;
};

void BuildingGeometry::setBuilding(const pugi::xml_node& genericBuilding)
{
    m_building = genericBuilding;
    m_shape =
        genericBuilding.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

double BuildingGeometry::real(const char* attribute) const
{
    if (!m_shape)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "The building has no shape"));
    return attributeValue(m_shape, attribute);
}

double BuildingGeometry::buildingReal(const char* attribute) const
{
    return attributeValue(m_building, attribute);
}

std::int16_t BuildingGeometry::whole(const char* attribute) const
{
    return toWhole(real(attribute), attribute);
}

std::int16_t BuildingGeometry::buildingWhole(const char* attribute) const
{
    return toWhole(buildingReal(attribute), attribute);
}

bool BuildingGeometry::multiSided() const
{
    return qstrcmp(m_shape.name(), "MultiSidedBuilding") == 0;
}

bool BuildingGeometry::pyramidal() const
{
    return qstrcmp(m_shape.name(), "PyramidalBuilding") == 0;
}

int BuildingGeometry::sideCount() const
{
    if (!multiSided())
        return 4;
    const int n = whole("buildingSides");
    if (n < 3)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "buildingSides %1 is below 3").arg(n));
    return n;
}

std::int16_t BuildingGeometry::layerTopHeight(int level) const
{
    if (level < 0 || level > 3)
        return 0;
    if (level == 3 && !m_shape.attribute("sizeRoofY"))
        level = 2;
    double sum = 0;
    for (int i = 0; i <= level && i < 3; ++i)
        sum += real(kLayerSizes[i]);
    if (level == 3)
        sum += real("sizeRoofY");
    return toWhole(sum, QT_TRANSLATE_NOOP("hx::Preview", "The building height"));
}

void BuildingGeometry::chooseTexture(int which)
{
    const TextureChoice& c = kChoices[which];
    const int k = buildingWhole(c.attribute);
    const int last = c.plainBelow + c.slots * c.divisor - 1;
    if (k < 0 || k > last)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "%1 %2 is outside 0 to %3")
                                .arg(QLatin1String(c.attribute))
                                .arg(k)
                                .arg(last));
    if (k < c.plainBelow) {
        const Rgb& colour = kBuildingColours[k / c.divisor];
        m_sink.setColour(colour.r, colour.g, colour.b);
        m_sink.bindTexture(TextureFamily::None, -1);
        return;
    }
    m_sink.setColour(1, 1, 1);
    m_sink.bindTexture(c.family, (k - c.plainBelow) / c.divisor);
}

void BuildingGeometry::bindGable(const char* attribute)
{
    const double value = real(attribute);
    const double slot = std::floor((value - 8) / 2);
    if (value < 8 || slot > 38)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "%1 %2 is outside 8 to 85")
                                .arg(QLatin1String(attribute), formatNumber(value)));
    m_sink.bindTexture(TextureFamily::BottomTop, int(slot));
}

void BuildingGeometry::drawBuilding()
{
    if (!m_shape)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "The building has no shape"));
    if (layerTopHeight(2) == 0)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "The walls have no height"));
    constexpr ChoiceIndex layerChoices[3] = {ChooseBottom, ChooseWindow, ChooseTop};
    for (int layer = 0; layer < 3; ++layer) {
        if (real(kLayerSizes[layer]) > 0) {
            chooseTexture(layerChoices[layer]);
            drawWallLayer(layer);
        }
    }
    chooseTexture(ChooseRoof);
    if (layerTopHeight(3) == layerTopHeight(2))
        return drawFlatTop();
    if (multiSided())
        return drawPeakedRoof();
    const char* roofType = m_shape.attribute("roofType").value();
    if (qstrcmp(roofType, "PEAKED") == 0)
        drawPeakedRoof();
    else if (qstrcmp(roofType, "RIDGE") == 0)
        drawRidgeRoof();
    else if (qstrcmp(roofType, "SLANT") == 0)
        drawSlantRoof();
}

void BuildingGeometry::buildOutline(int n)
{
    const double sizeX = real("sizeX"), sizeZ = real("sizeZ");
    if (sizeX == 0 || sizeZ == 0)
        throw BuildingError(QCoreApplication::translate("hx::Preview", "The building has no footprint"));
    BuildingOutline& o = m_outline;
    o.x.clear();
    o.z.clear();
    const float step = 360.0f / float(n);
    // Counted rather than run until the angle passes 360: with thousands of
    // sides the accumulated single-float angle drifts by more than half a
    // step, and one point too few would leave the last wall without an end.
    float a = 360.0f / float(n) / 2.0f;
    for (int k = 0; k < n; ++k, a += step) {
        const float radians = a * 3.1415927f / 180.0f;
        o.x.push_back(10.0f * float(std::sin(radians)));
        o.z.push_back(10.0f * float(std::cos(radians)));
    }
    o.count = std::int16_t(o.x.size());
    o.x.push_back(o.x.front());
    o.z.push_back(o.z.front());
    float maxX = 0, maxZ = 0;
    for (std::size_t i = 0; i < o.x.size(); ++i) {
        maxX = std::max(maxX, std::fabs(o.x[i]));
        maxZ = std::max(maxZ, std::fabs(o.z[i]));
    }
    o.scaleX = float(sizeX / maxX / 2);
    o.scaleZ = float(sizeZ / maxZ / 2);
    o.topScaleX = pyramidal() ? float(real("sizeTopX") / sizeX) : 1.0f;
    o.topScaleZ = pyramidal() ? float(real("sizeTopZ") / sizeZ) : 1.0f;
    for (std::size_t i = 0; i < o.x.size(); ++i) {
        o.x[i] *= o.scaleX;
        o.z[i] *= o.scaleZ;
    }
}

BuildingGeometry::WallScales BuildingGeometry::wallScales(int layer) const
{
    const BuildingOutline& o = m_outline;
    const float H = layerTopHeight(2);
    auto taper = [H](float h, float s) { return 1.0f - (1.0f - s) * h / H; };
    return WallScales{layer == 0 ? 1.0f : taper(o.h0, o.topScaleX),
                      layer == 0 ? 1.0f : taper(o.h0, o.topScaleZ),
                      layer == 2 ? o.topScaleX : taper(o.h1, o.topScaleX),
                      layer == 2 ? o.topScaleZ : taper(o.h1, o.topScaleZ)};
}

// The band of the bitmap a layer shows: a quarter chosen by the texture's
// parity, or for windows as many repeats as textureIndexWindowY says.
std::array<float, 2> BuildingGeometry::wallBand(int layer) const
{
    const WallLayer& w = kWallLayers[layer];
    if (!w.parityFourSided)
        return {0.0f, float(real("textureIndexWindowY")) / 256.0f};
    const int k = buildingWhole(multiSided() ? w.parityMultiSided : w.parityFourSided);
    const float v0 = isOdd(k) ? w.oddV0 : w.evenV0;
    return {v0, v0 + 0.25f};
}

void BuildingGeometry::drawWallLayer(int layer)
{
    const int n = sideCount();
    buildOutline(n);
    BuildingOutline& o = m_outline;
    o.h0 = layer == 0 ? 0.0f : float(layerTopHeight(layer - 1));
    o.h1 = layerTopHeight(layer);
    const auto [sxb, szb, sxt, szt] = wallScales(layer);
    const WallLayer& w = kWallLayers[layer];
    const float u1[2] = {0.0f, float(real(w.xIndex)) / 256.0f};
    const float u2[2] = {0.0f, multiSided() ? u1[1] : float(real(w.zIndex)) / 256.0f};
    const std::array<float, 2> v = wallBand(layer);
    const bool smooth = multiSided() && qstrcmp(m_shape.attribute("smoothing").value(), "TRUE") == 0;
    for (int i = 0; i < n; ++i) {
        const float* u = i % 2 == 0 ? u2 : u1;
        m_sink.beginPolygon();
        if (smooth)
            setRadialNormal(i);
        else
            setFaceNormal(i, i + 1, i % 2 == 0 ? sxb - sxt : szb - szt);
        m_sink.vertex(u[0], v[0], sxb * o.x[i], szb * o.z[i], o.h0);
        m_sink.vertex(u[0], v[1], sxt * o.x[i], szt * o.z[i], o.h1);
        m_sink.vertex(u[1], v[1], sxt * o.x[i + 1], szt * o.z[i + 1], o.h1);
        m_sink.vertex(u[1], v[0], sxb * o.x[i + 1], szb * o.z[i + 1], o.h0);
        m_sink.endPolygon();
    }
}

void BuildingGeometry::emitNormal(float x, float y, float z)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0))
        throw BuildingError(QCoreApplication::translate("hx::Preview", "A face of the building has no size"));
    m_sink.normal(x / length, y / length, z / length);
}

void BuildingGeometry::setFaceNormal(int i, int j, float t)
{
    const BuildingOutline& o = m_outline;
    const float a[3] = {o.x[j] - o.x[i], o.z[j] - o.z[i], 0.0f};
    const float b[3] = {t * o.x[i] - o.x[i], t * o.z[i] - o.z[i], o.h1 - o.h0};
    emitNormal(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}

void BuildingGeometry::setRadialNormal(int i)
{
    emitNormal(m_outline.x[i], m_outline.z[i], 0.0f);
}

void BuildingGeometry::drawFlatTop()
{
    const float rx = whole("textureIndexRoofX");
    const float rz = whole("textureIndexRoofZ");
    const bool topSize = bool(m_shape.attribute("sizeTopX"));
    const float tx = whole(topSize ? "sizeTopX" : "sizeX");
    const float tz = whole(topSize ? "sizeTopZ" : "sizeZ");
    if (tx == 0 || tz == 0)
        throw BuildingError(
            QCoreApplication::translate("hx::Preview", "The top of the building has no size"));
    const float top = layerTopHeight(3);
    const BuildingOutline& o = m_outline;
    m_sink.beginPolygon();
    m_sink.normal(0, 0, 1);
    for (int i = o.count - 1; i >= 0; --i)
        m_sink.vertex((o.x[i] - tx * 0.5f) * rx / tx / 256.0f, (o.z[i] - tz * 0.5f) * rz / tz / 256.0f,
                      o.topScaleX * o.x[i], o.topScaleZ * o.z[i], top);
    m_sink.endPolygon();
}

void BuildingGeometry::drawPeakedRoof()
{
    const float rx = whole("textureIndexRoofX");
    const float ry = whole("textureIndexRoofY");
    const float rz = whole("textureIndexRoofZ");
    const float e = layerTopHeight(2);
    const float p = layerTopHeight(3);
    const BuildingOutline& o = m_outline;
    for (int i = o.count - 1; i >= 0; --i) {
        m_sink.beginPolygon();
        setFaceNormal(i, i + 1, 0);
        const float w = i % 2 == 0 ? rz : rx;
        m_sink.vertex(0, 0, o.x[i + 1], o.z[i + 1], e);
        m_sink.vertex(w / 256.0f, 0, o.x[i], o.z[i], e);
        m_sink.vertex(w * 0.5f / 256.0f, ry / 256.0f, 0, 0, p);
        m_sink.endPolygon();
    }
}

BuildingGeometry::RoofFrame BuildingGeometry::roofFrame() const
{
    return RoofFrame{float(whole("textureIndexRoofX")),
                     float(whole("textureIndexRoofZ")),
                     float(whole("sizeX")),
                     float(whole("sizeZ")),
                     float(whole("sizeRoofY")),
                     float(layerTopHeight(2)),
                     float(layerTopHeight(3))};
}

namespace {
void emitFace(BuildingSink& sink, float nx, float ny, float nz, std::initializer_list<Vertex> vertices)
{
    sink.beginPolygon();
    sink.normal(nx, ny, nz);
    for (const Vertex& v : vertices)
        sink.vertex(v.s, v.t, v.x, v.y, v.z);
    sink.endPolygon();
}

float positiveLength(float a, float b)
{
    const float length = std::sqrt(a * a + b * b);
    if (!(length > 0))
        throw BuildingError(QCoreApplication::translate("hx::Preview", "The roof has no size"));
    return length;
}
} // namespace

void BuildingGeometry::drawRidgeRoof()
{
    const RoofFrame f = roofFrame();
    const float hx = f.sx / 2, hz = f.sz / 2, S = f.rx / 256, T = f.rz / 256;
    const float L = positiveLength(f.sz * 0.5f, f.r);
    emitFace(m_sink, 0, f.r / L, f.sz * 0.5f / L,
             {{0, 0, -hx, -hz, f.e}, {S, 0, hx, -hz, f.e}, {S, T, hx, 0, f.p}, {0, T, -hx, 0, f.p}});
    emitFace(m_sink, 0, -f.r / L, f.sz * 0.5f / L,
             {{0, 0, -hx, hz, f.e}, {0, T, -hx, 0, f.p}, {S, T, hx, 0, f.p}, {S, 0, hx, hz, f.e}});
    const float gy = whole("textureIndexGableY") / 256.0f;
    const float gz = whole("textureIndexGableZ") / 256.0f;
    const float gm = whole("textureIndexGableY") * 0.5f / 256.0f;
    bindGable("gableTexture");
    emitFace(m_sink, 1, 0, 0, {{0, 0, hx, -hz, f.e}, {gy, 0, hx, hz, f.e}, {gm, gz, hx, 0, f.p}});
    emitFace(m_sink, -1, 0, 0, {{0, 0, -hx, -hz, f.e}, {gm, gz, -hx, 0, f.p}, {gy, 0, -hx, hz, f.e}});
}

void BuildingGeometry::drawSlantRoof()
{
    const RoofFrame f = roofFrame();
    const float hx = f.sx / 2, hz = f.sz / 2, S = f.rx / 256, T = f.rz / 256;
    const float L = positiveLength(f.sz, f.r);
    emitFace(m_sink, 0, f.r / L, f.sz / L,
             {{0, 0, -hx, -hz, f.e}, {S, 0, hx, -hz, f.e}, {S, T, hx, hz, f.p}, {0, T, -hx, hz, f.p}});
    const float gy = whole("textureIndexGableY") / 256.0f;
    const float gz = whole("textureIndexGableZ") / 256.0f;
    bindGable("gableTexture");
    emitFace(m_sink, 1, 0, 0, {{0, 0, hx, -hz, f.e}, {gy, 0, hx, hz, f.e}, {gy, gz, hx, hz, f.p}});
    emitFace(m_sink, -1, 0, 0, {{0, 0, -hx, -hz, f.e}, {gy, gz, -hx, hz, f.p}, {gy, 0, -hx, hz, f.e}});
    const float fx = whole("textureIndexFaceX") / 256.0f;
    const float fy = whole("textureIndexFaceY") / 256.0f;
    bindGable("faceTexture");
    emitFace(m_sink, 0, 1, 0,
             {{0, 0, hx, hz, f.e}, {fx, 0, -hx, hz, f.e}, {fx, fy, -hx, hz, f.p}, {0, fy, hx, hz, f.p}});
}

ViewBox fitView(float w, float h, float X, float Z, float H)
{
    const float root3 = std::sqrt(3.0f);
    const float D = std::sqrt(Z * Z + X * X);
    const float A = root3 * 0.5f * H + D * 0.5f;
    const float B = D * 0.5f;
    const float C = root3 * 0.5f * D + H * 0.5f;
    const float M = (A + B) / 2;
    const float r = B / A;
    const float aspect = w / h;
    const float k = D * 2 / (A + B);
    if (aspect > k)
        return ViewBox{-aspect * M, aspect * M, -B, A, -C, C};
    return ViewBox{-D, D, -2 * D * r / aspect, 2 * D * (1 - r) / aspect, -C, C};
}

} // namespace hx
