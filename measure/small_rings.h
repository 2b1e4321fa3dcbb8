#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "measure/ring_area.h"
#include "measure/shared_point_digests.h"
#include "measure/shared_points.h"
#include "thinning/closed_ring.h"
#include "thinning/left_out_rings.h"
#include "thinning/point_sink.h"
#include "validity/vertex.h"

namespace ostrivel {

// Finds, as a reading goes, the closed rings that enclose less than `leastArea` (RingArea,
// square metres when `metres`, else the file's units squared): each segment's area is known
// at its end, so only the places of those below it are held, never a ring's points.
class SmallRings {
public:
    SmallRings(double leastArea, bool metres) : leastArea_(leastArea), area_(metres) {}

    // Every point of the reading in order, a closed ring's last too; then its segment's end
    // (segment 0, before the first header, too): whether it was a closed ring.
    void add(const validity::Vertex& at) { area_.add({at.x, at.y}); }
    void endSegment(bool ring);

    // Keeps the rings below the area that hold a position `shared` finds shared, read from its
    // start: leaving one out would open a hole in its neighbour. Then the rings to leave out.
    LeftOutRings keepShared(SharedPoints& shared);

private:
    double leastArea_;
    measure::RingArea area_;
    std::size_t segment_ = 0;
    std::uint64_t point_ = 0;  // the index of the segment's first point
    // The rings below the area, 12 bytes apiece: their segments marked, in order, and where
    // their points lie in the reading.
    LeftOutRings found_;
    std::vector<std::uint64_t> firsts_;
    std::vector<std::uint32_t> counts_;
};

// A reading that finds the small rings (SmallRings) and the shared positions
// (SharedPointDigests) of an input read at a ratio, which measures nothing else, its
// coordinates read here, in metres only while they are longitudes and latitudes
// (NotGeographicError otherwise). Scratch files go beside `scratchBeside`.
class SmallRingReading : public PointSink {
public:
    SmallRingReading(double leastArea, bool metres, char separator, std::string scratchBeside);

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override {}
    void startedSegment() override;
    void runEnds() override { segment_.runEnds(); }
    void ended() override { endSegment(); }

    // Once the reading has ended. Throws FileError when a scratch file cannot be made, written
    // or read.
    LeftOutRings leftOut();

private:
    void endSegment();

    SmallRings rings_;
    SharedPointDigests shared_;
    bool metres_;
    char separator_;
    SegmentEnds segment_;  // the segment under way, for the ring rule
};

}  // namespace ostrivel
