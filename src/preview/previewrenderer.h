// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "preview/buildinggeometry.h"
#include "preview/buildingsink.h"

#include <QString>

#include <pugixml.hpp>

namespace hx {

// The renderer state the preview window and the GL surface share. A frame is
// first recorded here, without GL; only a complete recording is drawn, so a
// building that cannot be drawn leaves a message instead of half a picture.
class PreviewRenderer
{
  public:
    PreviewRenderer() : m_geometry(m_frame) {}

    bool rendererReady = false;
    // False while a frame is on its way to the screen.
    bool rendererIdle = false;
    float previewAngle = 0; // degrees, grows without wrapping

    // A private deep copy of the GenericBuilding element to show.
    void setPreviewBuilding(const pugi::xml_node& genericBuilding);
    const pugi::xml_node previewBuilding() const { return m_building.first_child(); }

    // Records the building's polygons and the sizes the view is fitted to;
    // false, with problem(), when the building cannot be drawn.
    bool prepareFrame();
    const RecordingSink& frame() const { return m_frame; }
    const QString& problem() const { return m_problem; }
    float sizeX() const { return m_sizeX; }
    float sizeZ() const { return m_sizeZ; }
    float height() const { return m_height; }

  private:
    pugi::xml_document m_building;
    RecordingSink m_frame;
    BuildingGeometry m_geometry; // keeps the outline between frames
    QString m_problem;
    float m_sizeX = 0, m_sizeZ = 0, m_height = 0;
};

} // namespace hx
