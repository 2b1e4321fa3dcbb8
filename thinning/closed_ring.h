#pragma once

#include <cstdint>
#include <string_view>

namespace ostrivel {

// A closed ring keeps at least this many points, or it collapses into a line.
inline constexpr std::uint64_t kRingPoints = 4;

// Whether a segment is a closed ring, an island or a lake: one that a header started (the
// points before the first header are sampled, not bounded by their ends, so never one), of at
// least kRingPoints points, whose first and last point lines are the same text. Asked of the
// points read or of the points written, as the caller needs.
inline bool IsClosedRing(bool afterHeader, std::uint64_t points, std::string_view firstLine,
                         std::string_view lastLine) {
    return afterHeader && points >= kRingPoints && firstLine == lastLine;
}

}  // namespace ostrivel
