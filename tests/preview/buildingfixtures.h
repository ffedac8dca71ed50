// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx::test {

// The default buildings new objects get.
inline const char* const kRectangular =
    R"(<GenericBuilding scale="1.0" bottomTexture="18" windowTexture="32" topTexture="18" roofTexture="25">)"
    R"(<RectangularBuilding roofType="FLAT" sizeX="40" sizeZ="40" sizeBottomY="10" textureIndexBottomX="256")"
    R"( textureIndexBottomZ="256" sizeWindowY="80" textureIndexWindowX="512" textureIndexWindowY="1024")"
    R"( textureIndexWindowZ="512" sizeTopY="10" textureIndexTopX="256" textureIndexTopZ="256")"
    R"( textureIndexRoofX="256" textureIndexRoofZ="256"/></GenericBuilding>)";
inline const char* const kPyramidal =
    R"(<GenericBuilding scale="1.0" bottomTexture="18" windowTexture="32" topTexture="18" roofTexture="25">)"
    R"(<PyramidalBuilding sizeX="40" sizeZ="40" sizeBottomY="10" textureIndexBottomX="256" textureIndexBottomZ="256")"
    R"( sizeWindowY="80" textureIndexWindowX="256" textureIndexWindowY="1024" textureIndexWindowZ="256")"
    R"( sizeTopX="30" sizeTopY="10" sizeTopZ="30" textureIndexTopX="256" textureIndexTopZ="256")"
    R"( textureIndexRoofX="256" textureIndexRoofZ="256"/></GenericBuilding>)";
inline const char* const kMultiSided =
    R"(<GenericBuilding scale="1.0" bottomTexture="18" windowTexture="32" topTexture="18" roofTexture="25">)"
    R"(<MultiSidedBuilding buildingSides="12" smoothing="FALSE" sizeX="40" sizeZ="40" sizeBottomY="10")"
    R"( textureIndexBottomX="256" sizeWindowY="80" textureIndexWindowX="256" textureIndexWindowY="1024")"
    R"( sizeTopY="10" textureIndexTopX="256" sizeRoofY="0" textureIndexRoofX="256" textureIndexRoofY="256")"
    R"( textureIndexRoofZ="256"/></GenericBuilding>)";

} // namespace hx::test
