#pragma once

#include "vertex.h"

namespace ostrivel::validity {

// How two straight pieces of line, a0–a1 and b0–b1, meet.
enum class Contact {
    Apart,
    // Only at a point that is an end of both: as two pieces of a line meet, or two lines cut
    // where they touch in the input.
    AtSharedEnd,
    // Anywhere else, or along a stretch: they cross, touch or overlap.
    Elsewhere,
};

Contact ContactOf(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1);

}  // namespace ostrivel::validity
