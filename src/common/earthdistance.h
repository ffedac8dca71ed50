// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

// The mean radius of the earth. Distances on this sphere are within about half a
// per cent of the ellipsoid's: plenty for the sizes the editor compares.
inline constexpr double kMeanEarthRadiusMetres = 6371008.8;
// Spelt out: moc, which reads the windows that include this, cannot parse <numbers>.
inline constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// Great-circle distance between two latitude and longitude positions in degrees.
double metresBetween(double lat1, double lon1, double lat2, double lon2);

} // namespace hx
