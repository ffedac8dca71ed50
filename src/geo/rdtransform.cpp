// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/rdtransform.h"

#include <cmath>

namespace hx {

namespace {

// Turns RD metres into WGS84 degrees in two steps. Two power series in the scaled offsets from a
// base point give an intermediate latitude and longitude; each public function then solves the
// linear datum step for its own unknown. Nothing is kept between calls, so both functions compute
// the intermediate pair anew.
struct Term
{
    int p; // power of dX
    int q; // power of dY
    double coefficient;
};

// Seconds of arc, summed in the order of the rows.
constexpr Term kLatitudeTerms[] = {
    {0, 1, 3236.0331637}, {2, 0, -32.5915821}, {0, 2, -0.2472814}, {2, 1, -0.8501341},
    {0, 3, -0.0655238},   {4, 0, 0.0052771},   {2, 2, -0.0171137}, {0, 4, 0.0000371},
    {4, 1, 0.0003314},    {2, 3, -0.0003859},  {4, 2, 0.0000143},  {2, 4, -0.000009},
};

// Each row has an odd power of dX, so at x = 155000 the sum is 0 and lambda is exactly kLambda0.
constexpr Term kLongitudeTerms[] = {
    {1, 0, 5261.3028966}, {1, 1, 105.9780241}, {3, 0, -0.8192156}, {1, 2, 2.4576469},
    {3, 1, -0.0560092},   {1, 3, 0.0560089},   {5, 0, 0.0002574},  {3, 2, -0.0025614},
    {1, 4, 0.001277},     {5, 1, 0.0000293},   {3, 3, -0.0000973}, {1, 5, 0.0000291},
};

constexpr double kX0 = 155000.0;
constexpr double kY0 = 463000.0;
constexpr double kPhi0 = 52.156160556;
constexpr double kLambda0 = 5.387638889;

// The datum step: phi = a*lat + b*lon + e, lambda = c*lat + d*lon + f.
constexpr double kA = 1.00011714;
constexpr double kB = 0.00000125;
constexpr double kC = -0.00000329;
constexpr double kD = 1.00014667;
constexpr double kE = -0.00512891;
constexpr double kF = -0.00018325;

template <std::size_t N> double seriesDegrees(const Term (&terms)[N], double dx, double dy)
{
    double seconds = 0.0;
    // std::pow gives 1 for a power of 0, also at dx = 0, so rows without dX or dY need no special
    // case.
    for (const Term& t : terms)
        seconds += t.coefficient * std::pow(dx, t.p) * std::pow(dy, t.q);
    return seconds / 3600.0;
}

struct Intermediate
{
    double phi;
    double lambda;
};

Intermediate intermediate(double x, double y)
{
    // The series expect units of 100 km: x = 165000 gives dx = 0.1.
    const double dx = (x - kX0) * 0.00001;
    const double dy = (y - kY0) * 0.00001;
    return {kPhi0 + seriesDegrees(kLatitudeTerms, dx, dy), kLambda0 + seriesDegrees(kLongitudeTerms, dx, dy)};
}

} // namespace

double rdToLatitude(double x, double y)
{
    const Intermediate i = intermediate(x, y);
    // lon is eliminated: lon = (lambda - c*lat - f) / d, put into the phi equation and solved for
    // lat.
    return (i.phi - (kB / kD) * i.lambda + (kB * kF) / kD - kE) / (kA - (kB * kC) / kD);
}

double rdToLongitude(double x, double y)
{
    const Intermediate i = intermediate(x, y);
    // Here lat is eliminated instead, which divides by the tiny kC: lambda is weighted by about
    // 304000, and the denominator is as large.
    return (i.phi - (kA / kC) * i.lambda + (kA * kF) / kC - kE) / (kB - (kA * kD) / kC);
}

} // namespace hx
