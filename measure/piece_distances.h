#pragma once

#include <cstddef>
#include <cstdint>

#include "deviation.h"
#include "scan/instruction_set.h"

namespace ostrivel::measure {

// Points a kernel measures at once at most: `xs`, `ys` and `distances` hold `count` rounded up
// to a multiple of this, the points past `count` measured too and their distances left unused.
inline constexpr std::size_t kPieceLanes = 4;

// Writes the distances of the points (xs[i], ys[i]) from `piece` into `distances`, for i below
// `count`: as Piece::distanceTo gives them, to the last bit, several at once.
using DistancesKernel = void (*)(const Piece& piece, const double* xs, const double* ys,
                                 std::size_t count, double* distances);

// The kernel that uses the instructions of `set`, which the processor must run.
DistancesKernel PieceDistancesFor(scan::InstructionSet set);

// Points left out between two kept points: those in slots `from` up to `b`, measured against
// the piece from slot `a` to slot `b` (a = b where no point was kept before them).
struct Gap {
    std::uint16_t a;
    std::uint16_t b;
    std::uint16_t from;
};

// The points the gaps' slots name, with room for a kernel's last whole lanes past the last.
struct BlockPoints {
    const double* x;
    const double* y;
    const double* cosine;  // of each latitude, for metres
};

// Writes the distances of the points of `count` gaps, one gap after another, into `distances`
// (room for kPieceLanes more): from a GeographicPiece when `metres`, else a PlanarPiece, each as
// Piece::distanceTo gives it, to the last bit.
using GapsKernel = void (*)(const BlockPoints& points, const Gap* gaps, std::size_t count,
                            bool metres, double* distances);

// The gaps' kernel that uses the instructions of `set`, which the processor must run.
GapsKernel GapDistancesFor(scan::InstructionSet set);

}  // namespace ostrivel::measure
