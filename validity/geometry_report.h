#pragma once

#include <cstdint>

#include "shared_borders.h"
#include "thinned_lines.h"

namespace ostrivel::validity {

// What a thinning did to the geometry, each kind with the input line of the first segment
// where it happens (0 when none).
struct GeometryReport {
    // Closed rings left with fewer than four points: collapsed into a line or a point.
    std::uint64_t ringsCollapsed = 0;
    std::uint64_t firstCollapsedLine = 0;
    // Closed rings of four points or more whose own pieces meet where they may not.
    std::uint64_t ringsCrossingThemselves = 0;
    std::uint64_t firstCrossingLine = 0;
    // Open lines whose own pieces meet where they may not.
    std::uint64_t linesCrossingThemselves = 0;
    std::uint64_t firstLineCrossingLine = 0;
    // Pairs of segments whose pieces meet where they may not: new intersections.
    std::uint64_t segmentPairsMeeting = 0;
    std::uint64_t firstMeetingLine = 0;
    // Positions that several rings or lines hold, kept by some of them and not by others: the
    // thinning parted their border. The line of the first such position, not its segment's.
    std::uint64_t sharedPointsParted = 0;
    std::uint64_t firstPartedLine = 0;
};

// Looks at every piece of the lines, by the rule of IsFault; a piece of a shared border meets
// its copies as one piece.
GeometryReport Examine(const ThinnedLines& lines, const SharedBorders& borders = {});

}  // namespace ostrivel::validity
