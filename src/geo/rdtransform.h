// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

// Dutch national grid (RD) easting X and northing Y in metres to WGS84
// decimal degrees. Finite input never fails; results are not rounded.
double rdToLatitude(double x, double y);
double rdToLongitude(double x, double y);

} // namespace hx
