#include "small_rings.h"

#include "measure/coordinate_value.h"
#include "measure/tolerance_thinner.h"
#include "thinning/closed_ring.h"

namespace ostrivel {

void SmallRings::endSegment(bool ring) {
    const std::uint64_t end = point_ + area_.points();
    if (ring && area_.area() < leastArea_) {
        found_.push_back({segment_, point_, end});
    }
    area_.restart();
    point_ = end;
    ++segment_;
}

LeftOutRings SmallRings::keepShared(SharedPoints& shared) {
    LeftOutRings rings;
    for (const Found& ring : found_) {
        rings.leaveOut(ring.segment);
        if (shared.nextFrom(ring.first) < ring.end) {
            rings.keep(ring.segment);
        }
    }
    return rings;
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
    if (points_++ == 0) {
        firstLine_.assign(line);
    }
    lastLine_.assign(line);
}

void SmallRingReading::startedSegment() {
    endSegment();
    afterHeader_ = true;
}

void SmallRingReading::endSegment() {
    const bool ring = IsClosedRing(afterHeader_, points_, firstLine_, lastLine_);
    rings_.endSegment(ring);
    shared_.endSegment(ring);
    points_ = 0;
}

LeftOutRings SmallRingReading::leftOut() {
    SharedPoints shared = shared_.finish();
    return rings_.keepShared(shared);
}

}  // namespace ostrivel
