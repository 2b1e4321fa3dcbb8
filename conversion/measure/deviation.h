#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrivel::measure {

// A point's coordinates as the file gives them: its first field (x, the longitude) and its last
// (y, the latitude).
struct Coordinates {
    double x = 0;
    double y = 0;
};

// Whether a point may belong to a geographic file: a longitude within [-360, 360] and a
// latitude within [-90, 90]. A file is geographic when every point is.
inline bool IsGeographic(const Coordinates& point) {
    return std::fabs(point.x) <= 360 && std::fabs(point.y) <= 90;
}

// Metres to a degree on the mean Earth's sphere.
inline constexpr double kMetresPerDegree = 6'371'008.8 * std::numbers::pi / 180;

// The cosine of a point's latitude, which the local plane at that point narrows longitudes by;
// computed once a point, as several chords may start there.
inline double LatitudeCosine(const Coordinates& point) {
    return std::cos(point.y * (std::numbers::pi / 180));
}

namespace detail {

// `degrees` brought into [-180, 180).
inline double wrapped(double degrees) {
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

// The distance from (px, py) to the piece from the origin to (bx, by), in one plane.
inline double distanceToPiece(double px, double py, double bx, double by) {
    const double length = bx * bx + by * by;
    const double along = length > 0 ? std::clamp((px * bx + py * by) / length, 0.0, 1.0) : 0.0;
    const double dx = px - along * bx;
    const double dy = py - along * by;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace detail

// How far `p` lies from the straight piece a–b in metres: in the local equirectangular plane at
// a's latitude, X(q) = wrap(λq − λa) · cos φa · K and Y(q) = (φq − φa) · K. `cosineA` is
// LatitudeCosine(a). Where a = b, the distance to a.
inline double GeographicDeviation(const Coordinates& p, const Coordinates& a, const Coordinates& b,
                                  double cosineA) {
    const double scaleX = cosineA * kMetresPerDegree;
    return detail::distanceToPiece(
        detail::wrapped(p.x - a.x) * scaleX, (p.y - a.y) * kMetresPerDegree,
        detail::wrapped(b.x - a.x) * scaleX, (b.y - a.y) * kMetresPerDegree);
}

// The same in the file's own units, in its plane.
inline double PlanarDeviation(const Coordinates& p, const Coordinates& a, const Coordinates& b) {
    return detail::distanceToPiece(p.x - a.x, p.y - a.y, b.x - a.x, b.y - a.y);
}

}  // namespace ostrivel::measure
