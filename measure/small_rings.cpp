/*
 * Feeds each point read to an area sum and to a finder of shared positions, and closes both at
 * every segment's end with the same ring flag, so that their point indices agree. Rings below the
 * least area are noted by segment, first index and count. Once the reading has ended, those
 * holding a shared position are taken off the list again.
 */
#include "small_rings.h"

#include <algorithm>
#include <limits>

#include "measure/coordinate_value.h"
#include "measure/tolerance_thinner.h"

namespace ostrivel {

void SmallRings::endSegment(bool ring) {
    const std::uint64_t count = area_.points();
    // A ring of exactly the least area stays.
    if (ring && area_.area() < leastArea_) {
        found_.leaveOut(segment_);
        firsts_.push_back(point_);
        // Counted in 32 bits, as everywhere a run holds a segment's points.
        counts_.push_back(static_cast<std::uint32_t>(
            std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max())));
    }
    area_.restart();
    // Advanced for every segment, ring or not, as the indices count the whole reading.
    point_ += count;
    ++segment_;
}

LeftOutRings SmallRings::keepShared(SharedPoints& shared) {
    std::size_t next = 0;
    // `next` moves only on marked segments, so firsts_[next] is always this segment's; the firsts
    // ascend, as nextFrom requires.
    for (std::size_t segment = 0; next < firsts_.size(); ++segment) {
        if (!found_.leavesOut(segment)) {
            continue;
        }
        // A ring with first 10 and count 5 spans 10 to 14: an answer of 12 keeps it, 15 or kNone
        // does not.
        if (shared.nextFrom(firsts_[next]) < firsts_[next] + counts_[next]) {
            found_.keep(segment);
        }
        ++next;
    }
    // Moves the list out, so this is good for one call.
    return std::move(found_);
}

SmallRingReading::SmallRingReading(double leastArea, bool metres, char separator,
                                   std::string scratchBeside)
    : rings_(leastArea, metres),
      shared_(std::move(scratchBeside)),
      metres_(metres),
      separator_(separator) {}

void SmallRingReading::readPoint(std::string_view line, std::size_t tab, bool plain,
                                 std::uint64_t /*textOffset*/, std::uint64_t lineNumber) {
    const measure::Coordinates at =
        measure::MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    if (metres_) {
        measure::RequireGeographic(at, line, lineNumber, "an area in square metres");
    }
    rings_.add({at.x, at.y});
    shared_.add({at.x, at.y});
    segment_.point(line);
}

void SmallRingReading::startedSegment() {
    // The segment before the header is closed first, while segment_ still describes it.
    endSegment();
    segment_.startSegment();
}

void SmallRingReading::endSegment() {
    const bool ring = segment_.closedRing();
    rings_.endSegment(ring);
    shared_.endSegment(ring);
}

LeftOutRings SmallRingReading::leftOut() {
    SharedPoints shared = shared_.finish();
    return rings_.keepShared(shared);
}

}  // namespace ostrivel
