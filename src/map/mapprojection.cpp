// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/mapprojection.h"

#include <cmath>
#include <numbers>

namespace hx {

namespace {

// Converts between latitude and longitude in degrees and metres on a transverse Mercator plane
// around an origin. toPlane takes a short series near the meridian and Krüger's series elsewhere,
// both behind northingOf; toGeo always runs Krüger's series backwards. Northings are first
// measured from the equator, and the origin's own northing, fixed in the constructor, is taken off
// or added back. The coefficients are worked out once and shared by all projections.
constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
constexpr double kDegree = std::numbers::pi / 180;

// Krüger's series to the sixth order in the third flattening n.
struct Series
{
    // `e` is the first eccentricity; `rectifying` is the radius that turns the dimensionless xi
    // and eta into metres. In `alpha` (to the plane) and `beta` (back), entry j - 1 belongs to the
    // multiple 2j of the angle.
    double e, rectifying;
    std::array<double, 6> alpha, beta;
};

Series makeSeries()
{
    // n is about 0.00168, so each further power shrinks a term some 600 times.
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
    // Built on the first call, and only once even if several threads arrive together.
    static const Series s = makeSeries();
    return s;
}

// xi + sign * sum c_j sin(2j xi) cosh(2j eta), and eta likewise with cos and sinh.
void applySeries(const std::array<double, 6>& c, double sign, double& xi, double& eta)
{
    // The sums are gathered apart because every term needs xi and eta as they came in.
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
    // The argument of atanh is e times the sine of the latitude, so it stays below 1 and the
    // result finite.
    const double sigma = std::sinh(e * std::atanh(e * tau / std::hypot(1.0, tau)));
    return tau * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tau);
}

double geographicTan(double tauPrime, double e)
{
    const double e2m = 1 - e * e;
    // Near the equator the conformal tangent is about (1 - e²) times the geographic one, so this
    // start is already close.
    double tau = tauPrime / e2m;
    for (int i = 0; i < 8; ++i) {
        const double t = conformalTan(tau, e);
        // The Newton step: the remaining error divided by the derivative of conformalTan at tau.
        const double dtau =
            (tauPrime - t) * (1 + e2m * tau * tau) / (e2m * std::hypot(1.0, t) * std::hypot(1.0, tau));
        tau += dtau;
        // The tolerance is absolute for small tangents and relative for large ones, which grow
        // without bound towards the poles. A NaN never passes the test; the loop then ends after
        // its eight rounds and returns it.
        if (std::abs(dtau) < 1e-14 * std::max(1.0, std::abs(tau)))
            break;
    }
    return tau;
}

// Helmert's series of the meridian arc from the equator, exact to 0.1 um.
double meridianArc(double phi)
{
    // At the pole all the sines vanish and the linear term alone gives the quarter meridian, about
    // 10 002 km.
    const double n = kF / (2 - kF), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    return kA / (1 + n) *
           ((1 + n2 / 4 + n4 / 64) * phi - 1.5 * (n - n3 / 8) * std::sin(2 * phi) +
            15.0 / 16 * (n2 - n4 / 4) * std::sin(4 * phi) - 35.0 / 48 * n3 * std::sin(6 * phi) +
            315.0 / 512 * n4 * std::sin(8 * phi));
}

// Redfearn's series in the longitude difference: within kFastLongitude of the
// meridian it agrees with the exact mapping to a millimetre at a fraction of
// its cost, which is what lets the map project a whole file on opening.
constexpr double kFastLongitude = 3.0;
// The short series works with the tangent of the latitude, which runs away at the poles, so the
// last two degrees take the full series.
constexpr double kFastLatitude = 88.0;

// Northing counts from the equator, as in the full series, so the two branches can be mixed. On
// the meridian itself the easting is 0 and the northing is just the arc.
QPointF redfearn(double lat, double dlon)
{
    const double e2 = kF * (2 - kF);
    const double phi = lat * kDegree, w = dlon * kDegree;
    const double s = std::sin(phi), c = std::cos(phi);
    const double nu = kA / std::sqrt(1 - e2 * s * s);
    const double psi = 1 + e2 / (1 - e2) * c * c; // nu / rho
    const double t = s / c, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double w2 = w * w, c2 = c * c;
    const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
    const double east =
        nu * w * c *
        (1 + w2 / 6 * c2 * (psi - t2) +
         w2 * w2 / 120 * c2 * c2 * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 8 * t2) - psi * 2 * t2 + t4) +
         w2 * w2 * w2 / 5040 * c2 * c2 * c2 * (61 - 479 * t2 + 179 * t4 - t6));
    const double north = meridianArc(phi) +
                         nu * s * c *
                             (w2 / 2 + w2 * w2 / 24 * c2 * (4 * psi2 + psi - t2) +
                              w2 * w2 * w2 / 720 * c2 * c2 *
                                  (8 * psi4 * (11 - 24 * t2) - 28 * psi3 * (1 - 6 * t2) +
                                   psi2 * (1 - 32 * t2) - psi * 2 * t2 + t4) +
                              w2 * w2 * w2 * w2 / 40320 * c2 * c2 * c2 * (1385 - 3111 * t2 + 543 * t4 - t6));
    return {east, north};
}

} // namespace

MapProjection::MapProjection(GeoPoint origin) : m_origin(origin)
{
    // northingOf reads no member, so it can be called before this one is set. The easting is not
    // needed and goes unasked.
    m_northing0 = northingOf(origin.lat, 0, nullptr);
}

double MapProjection::northingOf(double lat, double dlon, double* easting) const
{
    // A NaN fails both comparisons and comes out of the full series as NaN.
    if (std::abs(dlon) <= kFastLongitude && std::abs(lat) <= kFastLatitude) {
        const QPointF p = redfearn(lat, dlon);
        if (easting)
            *easting = p.x();
        return p.y();
    }
    const Series& s = series();
    const double phi = lat * kDegree, lambda = dlon * kDegree;
    const double tauPrime = conformalTan(std::tan(phi), s.e);
    // atan2 keeps the sign of the cosine: more than 90 degrees from the meridian xi passes a
    // quarter turn, which carries the point over the pole.
    double xi = std::atan2(tauPrime, std::cos(lambda));
    double eta = std::asinh(std::sin(lambda) / std::hypot(tauPrime, std::cos(lambda)));
    applySeries(s.alpha, 1, xi, eta);
    if (easting)
        *easting = s.rectifying * eta;
    return s.rectifying * xi;
}

QPointF MapProjection::toPlane(const GeoPoint& p) const
{
    // Takes the short way round: from an origin at 179 degrees, a point at -179 lies 2 degrees
    // east, not 358 west.
    double dlon = std::remainder(p.lon - m_origin.lon, 360.0);
    double east = 0;
    const double north = northingOf(p.lat, dlon, &east) - m_northing0;
    return {east, north};
}

GeoPoint MapProjection::toGeo(const QPointF& plane) const
{
    const Series& s = series();
    // Undoes the steps of northingOf in reverse order: metres to angles, the series with its sign
    // turned, then the sphere.
    double xi = (plane.y() + m_northing0) / s.rectifying;
    double eta = plane.x() / s.rectifying;
    applySeries(s.beta, -1, xi, eta);
    const double tauPrime = std::sin(xi) / std::hypot(std::sinh(eta), std::cos(xi));
    const double lat = std::atan(geographicTan(tauPrime, s.e)) / kDegree;
    const double dlon = std::atan2(std::sinh(eta), std::cos(xi)) / kDegree;
    // Wraps the sum into -180 to 180: 179 plus 2 gives -179.
    return {lat, std::remainder(m_origin.lon + dlon, 360.0)};
}

std::optional<GeoPoint> MapProjection::geoAt(const QPointF& plane) const
{
    const GeoPoint g = toGeo(plane);
    // Goes to the plane and back once more and compares with the first reading. A NaN matches
    // nothing, so it yields no position either.
    if (!samePosition(toGeo(toPlane(g)), g))
        return std::nullopt;
    return g;
}

bool samePosition(const GeoPoint& a, const GeoPoint& b)
{
    constexpr double kSame = 1e-9; // degrees
    // The longitudes are compared around the circle, so 180 and -180 are the same.
    return std::abs(a.lat - b.lat) <= kSame && std::abs(std::remainder(a.lon - b.lon, 360.0)) <= kSame;
}

QString MapProjection::proj4() const
{
    // Seventeen significant digits carry a double over exactly, so the origin read back is the one
    // used here. The zero offsets and unit scale match toPlane.
    return QStringLiteral("+proj=tmerc +lat_0=%1 +lon_0=%2 +k=1 +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs")
        .arg(m_origin.lat, 0, 'g', 17)
        .arg(m_origin.lon, 0, 'g', 17);
}

} // namespace hx
