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

// `degrees` brought into [-180, 180); most differences already are.
inline double wrapped(double degrees) {
    if (degrees >= -180 && degrees < 180) {
        return degrees;
    }
    return degrees - 360 * std::floor((degrees + 180) / 360);
}

// The straight piece from the origin to (x, y) of one plane, ready to measure many points
// against.
class Piece {
public:
    Piece(double x, double y) : x_(x), y_(y) {
        const double length = x * x + y * y;
        inverseLength_ = length > 0 ? 1 / length : 0;
    }
    // The distance from (px, py) to the piece: to the nearest of its points.
    double distanceTo(double px, double py) const {
        const double along = std::clamp((px * x_ + py * y_) * inverseLength_, 0.0, 1.0);
        const double dx = px - along * x_;
        const double dy = py - along * y_;
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    double x_;
    double y_;
    double inverseLength_;
};

}  // namespace detail

// The piece a–b in the local equirectangular plane at a's latitude, in metres:
// X(q) = wrap(λq − λa) · cos φa · K and Y(q) = (φq − φa) · K. `cosineA` is LatitudeCosine(a).
// Where a = b, distances are to a.
class GeographicPiece {
public:
    GeographicPiece(const Coordinates& a, const Coordinates& b, double cosineA)
        : a_(a),
          scaleX_(cosineA * kMetresPerDegree),
          piece_(detail::wrapped(b.x - a.x) * scaleX_, (b.y - a.y) * kMetresPerDegree) {}
    double distanceTo(const Coordinates& p) const {
        return piece_.distanceTo(detail::wrapped(p.x - a_.x) * scaleX_,
                                 (p.y - a_.y) * kMetresPerDegree);
    }

private:
    Coordinates a_;
    double scaleX_;
    detail::Piece piece_;
};

// The piece a–b in the file's own units, in its plane.
class PlanarPiece {
public:
    PlanarPiece(const Coordinates& a, const Coordinates& b) : a_(a), piece_(b.x - a.x, b.y - a.y) {}
    double distanceTo(const Coordinates& p) const {
        return piece_.distanceTo(p.x - a_.x, p.y - a_.y);
    }

private:
    Coordinates a_;
    detail::Piece piece_;
};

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
