#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "coordinate_text.h"

namespace ostrivel::preview {

// The longer side of the map, in pixels.
inline constexpr double kMapPixels = 1600;

// The bounding box of the points seen so far, in millionths of a degree, and the equirectangular
// view fitted to it: horizontal distances shrunk by the cosine of the middle latitude.
class ViewBox {
public:
    // Takes in a point; true when the box grew.
    bool extend(std::int64_t x, std::int64_t y) {
        if (empty()) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            return true;
        }
        if (x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_) {
            return false;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
        return true;
    }

    bool empty() const { return minX_ > maxX_; }
    std::int64_t minX() const { return minX_; }
    std::int64_t maxX() const { return maxX_; }
    std::int64_t minY() const { return minY_; }
    std::int64_t maxY() const { return maxY_; }

    // cos of the middle latitude: how much narrower a degree of longitude is drawn.
    double widthFactor() const {
        const double middle = (static_cast<double>(minY_) + static_cast<double>(maxY_)) / 2;
        const double factor = std::cos(middle / kUnitsPerDegree * 3.14159265358979323846 / 180);
        return std::max(factor, 0.01);  // near a pole the view would have no width
    }
    // The map's size in units of latitude (x already narrowed).
    double width() const { return static_cast<double>(maxX_ - minX_) * widthFactor(); }
    double height() const { return static_cast<double>(maxY_ - minY_); }
    // Pixels per unit of latitude; 0 while the box has no extent.
    double scale() const {
        const double longer = std::max(width(), height());
        return longer > 0 ? kMapPixels / longer : 0;
    }

private:
    std::int64_t minX_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxX_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t minY_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxY_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace ostrivel::preview
