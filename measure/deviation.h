#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

namespace detail {

// The polynomial in z with these coefficients, the highest power first, by Horner's rule.
inline double polynomial(std::initializer_list<double> highestFirst, double z) {
    double sum = 0;
    for (const double coefficient : highestFirst) {
        sum = sum * z + coefficient;
    }
    return sum;
}

// Taylor series to the 17th or 18th power, on [-π/4, π/4], where each next term is below 1e-17.
inline double cosineNearZero(double r) {
    return polynomial({1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0,
                       -1.0 / 3628800.0, 1.0 / 40320.0, -1.0 / 720.0, 1.0 / 24.0, -1.0 / 2.0, 1.0},
                      r * r);
}

inline double sineNearZero(double r) {
    return polynomial(
               {1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0,
                -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0, 1.0},
               r * r) *
           r;
}

// `degrees` brought into [-180, 180); most differences already are.
inline double wrapped(double degrees) {
    if (degrees >= -180 && degrees < 180) {
        return degrees;
    }
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

}  // namespace detail

// The cosine of a point's latitude, which the local plane at that point narrows longitudes by.
// Worked out here rather than by the C library's cosine, which took a tenth of a survey: within
// two ulps of the true value at every latitude, nearer the poles as the sine of the angle to the
// pole, which 90 - |φ| gives exactly. Beyond ±90 (a file that is not geographic) the library's.
inline double LatitudeCosine(const Coordinates& point) {
    constexpr double kRadiansPerDegree = std::numbers::pi / 180;
    const double latitude = std::fabs(point.y);
    if (latitude <= 45) {
        return detail::cosineNearZero(latitude * kRadiansPerDegree);
    }
    if (latitude <= 90) {
        return detail::sineNearZero((90 - latitude) * kRadiansPerDegree);
    }
    return std::cos(point.y * kRadiansPerDegree);
}

// A plane of the measure: where a point lies seen from the origin, X = shift(x − x0) · scaleX and
// Y = (y − y0) · scaleY, shift wrapping longitudes or leaving file units as they are.
struct Plane {
    double originX = 0;
    double originY = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool wraps = false;

    double x(double px) const {
        const double shift = px - originX;
        return (wraps ? detail::wrapped(shift) : shift) * scaleX;
    }
    double y(double py) const { return (py - originY) * scaleY; }
};

// The straight piece from a plane's origin to one of its points, ready to measure many points
// against: what the distance's every rule needs, so that points one at a time
// (distanceTo) and many at once (piece_distances.h) are measured alike.
class Piece {
public:
    Piece(const Plane& plane, const Coordinates& end)
        : plane_(plane), x_(plane.x(end.x)), y_(plane.y(end.y)) {
        const double length = x_ * x_ + y_ * y_;
        inverseLength_ = length > 0 ? 1 / length : 0;
    }
    const Plane& plane() const { return plane_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double inverseLength() const { return inverseLength_; }

    // The distance from `p` to the piece: to the nearest of its points.
    double distanceTo(const Coordinates& p) const {
        return distanceInPlane(plane_.x(p.x), plane_.y(p.y));
    }
    double distanceInPlane(double px, double py) const {
        const double along = std::clamp((px * x_ + py * y_) * inverseLength_, 0.0, 1.0);
        const double dx = px - along * x_;
        const double dy = py - along * y_;
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    Plane plane_;
    double x_;
    double y_;
    double inverseLength_;
};

// The local equirectangular plane at a's latitude, in metres: X(q) = wrap(λq − λa) · cos φa · K
// and Y(q) = (φq − φa) · K. `cosineA` is LatitudeCosine(a).
inline Plane GeographicPlane(const Coordinates& a, double cosineA) {
    return {a.x, a.y, cosineA * kMetresPerDegree, kMetresPerDegree, true};
}

// The file's own plane, in its units, with a at its origin.
inline Plane PlanarPlane(const Coordinates& a) {
    return {a.x, a.y, 1, 1, false};
}

// The piece a–b in metres; where a = b, distances are to a.
inline Piece GeographicPiece(const Coordinates& a, const Coordinates& b, double cosineA) {
    return {GeographicPlane(a, cosineA), b};
}

// The piece a–b in the file's own units.
inline Piece PlanarPiece(const Coordinates& a, const Coordinates& b) {
    return {PlanarPlane(a), b};
}

// How far `p` lies from the straight piece a–b in metres (GeographicPiece).
inline double GeographicDeviation(const Coordinates& p, const Coordinates& a, const Coordinates& b,
                                  double cosineA) {
    return GeographicPiece(a, b, cosineA).distanceTo(p);
}

// The same in the file's own units.
inline double PlanarDeviation(const Coordinates& p, const Coordinates& a, const Coordinates& b) {
    return PlanarPiece(a, b).distanceTo(p);
}

}  // namespace ostrivel::measure
