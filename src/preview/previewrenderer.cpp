// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/previewrenderer.h"

#include "common/numbertext.h"

namespace hx {

void PreviewRenderer::setPreviewBuilding(const pugi::xml_node& genericBuilding)
{
    m_building.reset();
    if (genericBuilding)
        m_building.append_copy(genericBuilding);
}

namespace {
float sizeOf(const pugi::xml_node& shape, const char* name)
{
    const QString text = QString::fromUtf8(shape.attribute(name).value());
    if (!shape.attribute(name) || !startsWithNumber(text))
        throw BuildingError(QStringLiteral("No usable %1 attribute").arg(QLatin1String(name)));
    return float(leadingNumber(text));
}
} // namespace

bool PreviewRenderer::prepareFrame()
{
    m_frame.clear();
    m_problem.clear();
    try {
        const pugi::xml_node building = previewBuilding();
        if (!building)
            throw BuildingError(QStringLiteral("No building to show"));
        m_geometry.setBuilding(building);
        const pugi::xml_node shape = building.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        m_sizeX = sizeOf(shape, "sizeX");
        m_sizeZ = sizeOf(shape, "sizeZ");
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
