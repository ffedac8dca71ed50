// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/earthdistance.h"
#include "geo/crstransform.h"

#include <QString>

#include <memory>
#include <optional>

namespace hx {

// One RD position by the built-in formula and by PROJ's EPSG:28992.
struct RdConversion
{
    double formulaLat = 0;
    double formulaLon = 0;
    bool projOk = false;
    double projLat = 0;
    double projLon = 0;
    double metresApart = 0; // when projOk
};

// The conversion window's two methods. PROJ is set up on first use and kept;
// when it cannot be, the formula still works and the note says why.
class RdConverter
{
  public:
    RdConversion convert(double x, double y);
    // PROJ's latitude and longitude alone; nothing where PROJ is not ready or
    // cannot convert this position.
    struct LatLon
    {
        double lat = 0;
        double lon = 0;
    };
    std::optional<LatLon> precise(double x, double y);
    // Whether PROJ can be used; projFailure() then says why not.
    bool projReady() { return proj() != nullptr; }
    QString projFailure() const { return m_failure; }
    // What PROJ uses for RD ("... a Helmert transformation (no grid)", or
    // "... with the RDNAPTRANS grid"), or why it cannot be used.
    QString projMethod();
    // The window's note: the transformation and the difference in metres.
    QString note(const RdConversion& c);

  private:
    const CrsTransform* proj();

    std::unique_ptr<CrsTransform> m_proj;
    QString m_failure;
    bool m_tried = false;
};

inline const QString kProjRdChoice = QStringLiteral("PROJ (EPSG:28992)");

} // namespace hx
