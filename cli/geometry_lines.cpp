/*
 * Turns the counts of a geometry report into warning lines in a fixed order, or into a single
 * all-clear line when there is nothing to warn of. A count of zero adds no line, and its first
 * line is then never looked up in the places.
 */
#include "geometry_lines.h"

#include <cstdint>

#include "conversion/grouped_number.h"
#include "place_text.h"

namespace ostrivel::cli {
namespace {

std::string warning(std::uint64_t count, const char* one, const char* many,
                    const InputPlace& first) {
    std::string line = "warning: ";
    line += GroupedThousands(count);
    line += count == 1 ? one : many;
    line += ", the first in the segment at ";
    line += PlaceText(first);
    return line;
}

}  // namespace

std::vector<std::string> GeometryLines(const validity::GeometryReport& report,
                                       const InputPlaces& places) {
    std::vector<std::string> lines;
    if (report.ringsCollapsed > 0) {
        lines.push_back(warning(report.ringsCollapsed,
                                " closed ring is left with fewer than 4 points",
                                " closed rings are left with fewer than 4 points",
                                places.at(report.firstCollapsedLine)));
    }
    if (report.ringsCrossingThemselves > 0) {
        lines.push_back(warning(report.ringsCrossingThemselves, " closed ring crosses itself",
                                " closed rings cross themselves",
                                places.at(report.firstCrossingLine)));
    }
    if (report.linesCrossingThemselves > 0) {
        lines.push_back(warning(report.linesCrossingThemselves, " open line crosses itself",
                                " open lines cross themselves",
                                places.at(report.firstLineCrossingLine)));
    }
    if (report.segmentPairsMeeting > 0) {
        lines.push_back(warning(report.segmentPairsMeeting,
                                " pair of segments meets where the input's do not",
                                " pairs of segments meet where the input's do not",
                                places.at(report.firstMeetingLine)));
    }
    // Built here because the ending that warning() adds speaks of a segment.
    if (report.sharedPointsParted > 0) {
        // A point's own line, not its segment's.
        std::string line = "warning: " + GroupedThousands(report.sharedPointsParted);
        line += report.sharedPointsParted == 1
                    ? " shared point is kept on one side of its border only"
                    : " shared points are kept on one side of their border only";
        line += ", the first at " + PlaceText(places.at(report.firstPartedLine));
        lines.push_back(line);
    }
    // Tests the lines and not single counts, so one warning of whatever kind, parted points
    // included, keeps the all-clear out, and the result is never empty.
    if (lines.empty()) {
        lines.emplace_back(
            "check: no closed ring collapsed or crossing itself, no open line crossing itself, no "
            "segments meeting anew");
    }
    return lines;
}

}  // namespace ostrivel::cli
