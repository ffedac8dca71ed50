// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewrenderer.h"

#include <QCoreApplication>

namespace hx {

void PreviewRenderer::setPreviewBuilding(const pugi::xml_node& genericBuilding)
{
    m_building.reset();
    if (genericBuilding)
        m_building.append_copy(genericBuilding);
}

bool PreviewRenderer::prepareFrame()
{
    m_frame.clear();
    m_problem.clear();
    try {
        const pugi::xml_node building = previewBuilding();
        if (!building)
            throw BuildingError(QCoreApplication::translate("hx::Preview", "No building to show"));
        m_geometry.setBuilding(building);
        m_sizeX = float(m_geometry.real("sizeX"));
        m_sizeZ = float(m_geometry.real("sizeZ"));
        m_height = m_geometry.layerTopHeight(3);
        m_geometry.drawBuilding();
        return true;
    } catch (const BuildingError& e) {
        m_frame.clear();
        m_problem = e.text();
        return false;
    }
}

} // namespace hx
