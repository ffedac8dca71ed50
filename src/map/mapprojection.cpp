// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapprojection.h"

#include <cmath>
#include <numbers>

namespace hx {

namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
constexpr double kDegree = std::numbers::pi / 180;

// Krüger's series to the sixth order in the third flattening n.
struct Series
{
    double e, rectifying;
    std::array<double, 6> alpha, beta;
};

Series makeSeries()
{
    const double n = kF / (2 - kF), n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    Series s;
    s.e = std::sqrt(kF * (2 - kF));
    s.rectifying = kA / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
    s.alpha = {n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800,
               13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360,
               61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440,
               49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600,
               34729 * n5 / 80640 - 3418889 * n6 / 1995840,
               212378941 * n6 / 319334400};
    s.beta = {n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 + 96199 * n6 / 604800,
              n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720,
              17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720,
              4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600,
              4583 * n5 / 161280 - 108847 * n6 / 3991680,
              20648693 * n6 / 638668800};
    return s;
}

const Series& series()
{
    static const Series s = makeSeries();
    return s;
}

// xi + sign * sum c_j sin(2j xi) cosh(2j eta), and eta likewise with cos and sinh.
void applySeries(const std::array<double, 6>& c, double sign, double& xi, double& eta)
{
    double dxi = 0, deta = 0;
    for (int j = 1; j <= 6; ++j) {
        dxi += c[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
        deta += c[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
    }
    xi += sign * dxi;
    eta += sign * deta;
}

// tan of the conformal latitude from tan of the latitude, and back by Newton.
double conformalTan(double tau, double e)
{
    const double sigma = std::sinh(e * std::atanh(e * tau / std::hypot(1.0, tau)));
    return tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
}

double geographicTan(double tauPrime, double e)
{
    const double e2m = 1 - e * e;
    double tau = tauPrime / e2m;
    for (int i = 0; i < 8; ++i) {
        const double t = conformalTan(tau, e);
        const double dtau =
            (tauPrime - t) * (1 + e2m * tau * tau) / (e2m * std::hypot(1.0, t) * std::hypot(1.0, tau));
        tau += dtau;
        if (std::abs(dtau) < 1e-14 * std::max(1.0, std::abs(tau)))
            break;
    }
    return tau;
}

} // namespace

MapProjection::MapProjection(GeoPoint origin) : m_origin(origin)
{
    m_northing0 = northingOf(origin.lat, 0, nullptr);
}

double MapProjection::northingOf(double lat, double dlon, double* easting) const
{
    const Series& s = series();
    const double phi = lat * kDegree, lambda = dlon * kDegree;
    const double tauPrime = conformalTan(std::tan(phi), s.e);
    double xi = std::atan2(tauPrime, std::cos(lambda));
    double eta = std::asinh(std::sin(lambda) / std::hypot(tauPrime, std::cos(lambda)));
    applySeries(s.alpha, 1, xi, eta);
    if (easting)
        *easting = s.rectifying * eta;
    return s.rectifying * xi;
}

QPointF MapProjection::toPlane(const GeoPoint& p) const
{
    double dlon = std::remainder(p.lon - m_origin.lon, 360.0);
    double east = 0;
    const double north = northingOf(p.lat, dlon, &east) - m_northing0;
    return {east, north};
}

GeoPoint MapProjection::toGeo(const QPointF& plane) const
{
    const Series& s = series();
    double xi = (plane.y() + m_northing0) / s.rectifying;
    double eta = plane.x() / s.rectifying;
    applySeries(s.beta, -1, xi, eta);
    const double tauPrime = std::sin(xi) / std::hypot(std::sinh(eta), std::cos(xi));
    const double lat = std::atan(geographicTan(tauPrime, s.e)) / kDegree;
    const double dlon = std::atan2(std::sinh(eta), std::cos(xi)) / kDegree;
    return {lat, std::remainder(m_origin.lon + dlon, 360.0)};
}

QString MapProjection::proj4() const
{
    return QStringLiteral("+proj=tmerc +lat_0=%1 +lon_0=%2 +k=1 +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs")
        .arg(m_origin.lat, 0, 'g', 17)
        .arg(m_origin.lon, 0, 'g', 17);
}

} // namespace hx
