#pragma once

namespace ostrivel::validity {

// A point of a line as the file gives it: x its first field, y its last. Intersections are
// judged in these coordinates, as a GIS reading the file judges them.
struct Vertex {
    double x = 0;
    double y = 0;
    bool operator==(const Vertex&) const = default;
};

// Whether a comes before b by value, x first: an order that does not depend on the direction
// a line runs in.
inline bool Lesser(const Vertex& a, const Vertex& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

}  // namespace ostrivel::validity
