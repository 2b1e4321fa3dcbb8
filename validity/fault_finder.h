#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "piece_tree.h"
#include "thinned_lines.h"

namespace ostrivel::validity {

// Called with each fault: pieces i < j that meet where they may not.
using FaultVisitor = std::function<void(std::size_t i, std::size_t j)>;

// Whether the pieces a0–a1 and b0–b1 meet where they may not: one of them simplified, and
// they cross, touch or overlap anywhere but at a point that is an end of both. Such a point
// was a point of both lines in the input (every kept point is an input point): consecutive
// pieces, a ring's ends, tiles cut at their edges. Two pieces that both kept every input point
// meet, if at all, as the input did, which stays as it is.
bool MeetWrongly(const Vertex& a0, const Vertex& a1, bool aSimplified, const Vertex& b0,
                 const Vertex& b1, bool bSimplified);

// The same for pieces i and j of the lines.
bool IsFault(const ThinnedLines& lines, std::size_t i, std::size_t j);

// Every fault of the lines, once, in order.
void FindFaults(const ThinnedLines& lines, const PieceTree& tree, const FaultVisitor& visit);

}  // namespace ostrivel::validity
