// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/earthdistance.h"

#include <algorithm>
#include <cmath>

namespace hx {

double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = (lat2 - lat1) * kRadiansPerDegree;
    const double dLon = (lon2 - lon1) * kRadiansPerDegree;
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * kRadiansPerDegree) *
                                                           std::cos(lat2 * kRadiansPerDegree) *
                                                           std::pow(std::sin(dLon / 2), 2);
    return 2 * kMeanEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace hx
