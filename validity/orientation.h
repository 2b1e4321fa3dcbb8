#pragma once

#include "vertex.h"

namespace ostrivel::validity {

// Which side of the line through a and b the point c lies on: 1 to the left (a, b, c turn
// counterclockwise), -1 to the right, 0 on it. Exact for every finite input: a crossing that
// rounding would invent or hide is what a validity check must not get wrong.
int Orientation(const Vertex& a, const Vertex& b, const Vertex& c);

}  // namespace ostrivel::validity
