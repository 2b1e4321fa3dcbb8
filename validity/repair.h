#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "shared_borders.h"
#include "thinned_lines.h"

namespace ostrivel::validity {

// Where the points a thinning left out can be read again: a copy of the input's coordinates, or
// the input, read once more.
class LeftOutPoints {
public:
    virtual ~LeftOutPoints() = default;
    // Calls `take` with every point inside each span (sorted by segment and ordinal, none
    // overlapping), in the input's order.
    virtual void read(const std::vector<PieceSpan>& spans,
                      const std::function<void(std::size_t segment, std::uint32_t ordinal,
                                               const Vertex& at)>& take) = 0;
};

// The measure a thinning bounds: how far p lies from the piece a–b, and the bound.
class PieceMeasure {
public:
    virtual ~PieceMeasure() = default;
    virtual double distance(const Vertex& p, const Vertex& a, const Vertex& b) const = 0;
    virtual double bound() const = 0;
};

struct RepairSummary {
    std::uint64_t pointsPutBack = 0;
    std::uint64_t rounds = 0;  // of looking again
    std::uint64_t reads = 0;   // of what was left out, from the input or its copy
};

// Puts input points back until no simplified piece meets another where it may not, and every
// closed ring turns as it did with a non-zero area. A piece is split at the point it left out
// that lies farthest from it, and its halves again wherever a point they left out lies beyond
// the bound. Of two pieces that meet, the one that left out more points is split: it is the
// one that strayed from the shore, not the island or the bay it cut across, and splitting it
// brings back the points that part the two. A piece of a shared border (`borders`) is one piece
// with its copies: never a fault with them, split with them, at the same points, measured the
// same either way along it.
RepairSummary Repair(ThinnedLines& lines, LeftOutPoints& input, const PieceMeasure& measure,
                     const SharedBorders& borders = {});

}  // namespace ostrivel::validity
