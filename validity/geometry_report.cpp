/*
 * Turns the thinned lines into counts in two passes, the first finding rings left too short, the
 * second reducing faults between pieces to distinct pairs of segments and sorting these by kind.
 */
#include "geometry_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fault_finder.h"
#include "piece_tree.h"

namespace ostrivel::validity {
namespace {

constexpr std::size_t kRingPoints = 4;

// Counts one more of a kind, noting its line when it is the first in the input's order.
void count(std::uint64_t& number, std::uint64_t& firstLine, std::uint64_t line) {
    ++number;
    // A first line of 0 means none yet, so the first call must not take the minimum with it.
    firstLine = number == 1 ? line : std::min(firstLine, line);
}

}  // namespace

GeometryReport Examine(const ThinnedLines& lines, const SharedBorders& borders) {
    GeometryReport report;
    std::vector<bool> collapsed(lines.segmentCount());
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const Segment segment = lines.segment(s);
        if (segment.ring && lines.segmentEnd(s) - segment.firstKept < kRingPoints) {
            collapsed[s] = true;
            count(report.ringsCollapsed, report.firstCollapsedLine, lines.firstLine(s));
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> meeting;
    // FindFaults joins its helper thread before visiting, so the callback appends without a lock.
    FindFaults(lines, PieceTree(lines), [&](std::size_t i, std::size_t j) {
        if (!borders.onePiece(lines.spanOf(i), lines.spanOf(j))) {
            meeting.emplace_back(lines.segmentOf(i), lines.segmentOf(j));
        }
    });
    // Two segments that cross at five places give five equal pairs; sorted together, they count
    // once.
    std::sort(meeting.begin(), meeting.end());
    meeting.erase(std::unique(meeting.begin(), meeting.end()), meeting.end());
    for (const auto& [a, b] : meeting) {
        if (a != b) {
            count(report.segmentPairsMeeting, report.firstMeetingLine, lines.firstLine(a));
        } else if (!lines.segment(a).ring) {
            count(report.linesCrossingThemselves, report.firstLineCrossingLine, lines.firstLine(a));
        } else if (!collapsed[a]) {
            // A collapsed ring already counted above is left out here.
            count(report.ringsCrossingThemselves, report.firstCrossingLine, lines.firstLine(a));
        }
    }
    return report;
}

}  // namespace ostrivel::validity
