#pragma once

#include <cstddef>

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

}  // namespace ostrivel::measure
