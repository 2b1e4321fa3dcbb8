#pragma once

namespace ostrivel::validity {

// A point of a line as the file gives it: x its first field, y its last. Intersections are
// judged in these coordinates, as a GIS reading the file judges them.
struct Vertex {
    double x = 0;
    double y = 0;
    bool operator==(const Vertex&) const = default;
};

}  // namespace ostrivel::validity
