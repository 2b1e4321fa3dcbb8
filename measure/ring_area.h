#pragma once

#include <cmath>
#include <cstdint>

#include "deviation.h"

namespace ostrivel::measure {

// The area a ring's points enclose, measured as the survey measures distances: in the local
// plane at its first point (GeographicPlane, square metres) or in the file's own (PlanarPlane,
// its units squared), by the shoelace rule, so that a ring is weighed as it is read, in
// constant room.
class RingArea {
public:
    explicit RingArea(bool metres) : metres_(metres) {}

    // The next point of the ring, its first again at its end.
    void add(const Coordinates& at) {
        if (points_++ == 0) {
            plane_ = metres_ ? GeographicPlane(at, LatitudeCosine(at)) : PlanarPlane(at);
            lastX_ = 0;
            lastY_ = 0;
            return;
        }
        const double x = plane_.x(at.x);
        const double y = plane_.y(at.y);
        twiceSigned_ += lastX_ * y - x * lastY_;
        lastX_ = x;
        lastY_ = y;
    }
    // Of the points added since the last restart.
    double area() const { return std::fabs(twiceSigned_) / 2; }
    std::uint64_t points() const { return points_; }
    // A new ring starts.
    void restart() {
        points_ = 0;
        twiceSigned_ = 0;
    }

private:
    bool metres_;
    Plane plane_;
    std::uint64_t points_ = 0;
    double lastX_ = 0;
    double lastY_ = 0;
    double twiceSigned_ = 0;
};

}  // namespace ostrivel::measure
