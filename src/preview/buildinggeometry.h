// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/buildingsink.h"

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace hx {

// A building the preview cannot draw (a missing attribute, a height that
// rounds to nothing, an index outside the texture tables). The frame is
// dropped and the text shown instead; the next frame tries again.
class BuildingError : public std::runtime_error
{
  public:
    explicit BuildingError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

  private:
    QString m_text;
};

// The footprint of the wall layer drawn last; the roofs build on it.
struct BuildingOutline
{
    std::int16_t count = 0;
    std::vector<float> x; // count + 1 points, the last equal to the first
    std::vector<float> z;
    float scaleX = 0, scaleZ = 0;
    float topScaleX = 1, topScaleZ = 1;
    float h0 = 0, h1 = 0;
};

// Turns a GenericBuilding element into lit, textured polygons in the
// building's own coordinates: x along sizeX, y along sizeZ, z up, footprint
// centred on the origin. Single floats and the rounding rules are kept as the
// texture mapping of existing scenery expects them.
class BuildingGeometry
{
  public:
    explicit BuildingGeometry(BuildingSink& sink) : m_sink(sink) {}

    // The GenericBuilding element to draw (not owned; must outlive the calls).
    void setBuilding(const pugi::xml_node& genericBuilding);

    void drawBuilding();
    std::int16_t layerTopHeight(int level) const;
    void buildOutline(int n);
    // 4, or buildingSides of a multi-sided shape (BuildingError below 3).
    int sideCount() const;
    void drawWallLayer(int layer);
    void setFaceNormal(int i, int j, float t);
    void setRadialNormal(int i);
    void drawFlatTop();
    void drawPeakedRoof();
    void drawRidgeRoof();
    void drawSlantRoof();

    const BuildingOutline& outline() const { return m_outline; }
    // An attribute of the shape element as a number; BuildingError when it is
    // missing or not a number.
    double real(const char* attribute) const;

  private:
    struct RoofFrame;
    struct WallScales
    {
        float sxb, szb, sxt, szt; // x and z scales at the bottom and the top of a layer
    };
    WallScales wallScales(int layer) const;
    std::array<float, 2> wallBand(int layer) const;
    double buildingReal(const char* attribute) const;
    std::int16_t whole(const char* attribute) const;
    std::int16_t buildingWhole(const char* attribute) const;
    bool multiSided() const;
    bool pyramidal() const;
    void chooseTexture(int family);
    void bindGable(const char* attribute);
    void emitNormal(float x, float y, float z);
    RoofFrame roofFrame() const;

    BuildingSink& m_sink;
    pugi::xml_node m_building;
    pugi::xml_node m_shape;
    BuildingOutline m_outline;
};

// The orthographic box that fits a building of footprint X by Z and height H
// into a viewport of w by h pixels, seen from 30 degrees above the horizon.
struct ViewBox
{
    float left, right, bottom, top, nearPlane, farPlane;
};
ViewBox fitView(float w, float h, float X, float Z, float H);

} // namespace hx
