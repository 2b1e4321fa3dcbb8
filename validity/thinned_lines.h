#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "chunked_array.h"
#include "narrow_counts.h"
#include "vertex.h"

namespace ostrivel::validity {

// The input points strictly between two kept ones of a segment, by their ordinals.
struct PieceSpan {
    std::size_t segment = 0;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool operator==(const PieceSpan&) const = default;
};

// A segment of the thinned output, as ThinnedLines tells it.
struct Segment {
    std::uint64_t firstKept = 0;  // where its kept points start among all
    std::uint32_t inputPoints = 0;
    bool ring = false;
    // The input ring's turn: 1 counterclockwise, -1 clockwise, 0 none (no area, or no ring).
    std::int8_t orientation = 0;
};

// The points a thinning kept, segment by segment, each with its place among the segment's
// input points (its ordinal): what the validity check looks at and the repair puts points back
// into. A piece runs from a kept point to the next of its segment; it is simplified when it
// leaves out input points between them. About 20 bytes a kept point and 6 a segment: a
// segment's places are kept as offsets from those of its block of kSegmentsPerBlock, in two
// bytes as its count of points is, and its first line as what it lies beyond the least it
// could be, so a file of many tiny segments costs little more than its points.
// Where the input's points may be kept in order as they are read, to be read back instead of
// the input (see ThinnedLines::spoolTo).
class PointSpool {
public:
    virtual ~PointSpool() = default;
    virtual void add(const Vertex& at) = 0;
    // The segment whose points were added has ended.
    virtual void segmentEnded(bool /*ring*/) {}
};

class ThinnedLines {
public:
    ThinnedLines();

    // Every point read from now on goes to `spool` too.
    void spoolTo(PointSpool* spool) { spool_ = spool; }

    // Building, in the input's order: the points before the first header are segment 0.
    // A header: the next segment starts.
    void startSegment();
    // A point read, its input line, and whether the thinning kept it.
    void point(const Vertex& at, std::uint64_t lineNumber, bool kept);
    // The segment under way is a closed ring.
    void markRing();
    // The input has ended.
    void finish();
    struct KeptPoint {
        std::uint32_t ordinal;
        Vertex at;
    };
    // Rewrites the kept points in place, every segment in order: each taken out, then put back
    // as it was or with other points, the takes as far ahead of the puts as the caller likes.
    // Memory holds only what the points put back displace before it is taken, not a second
    // copy of the lines.
    class Rewrite {
    public:
        explicit Rewrite(ThinnedLines& lines) : lines_(lines), oldSize_(lines.points_.size()) {}
        // Appends the next segment's kept points as they were to `kept`.
        void take(std::vector<KeptPoint>& kept);
        // Puts back the next segment, taken already, with [begin, end) (ordinals ascending,
        // its first and last among them).
        void put(const KeptPoint* begin, const KeptPoint* end);
        // Once every segment is put back.
        void finish();

    private:
        KeptPoint takeOld();
        void place(const KeptPoint& point);

        ThinnedLines& lines_;
        std::size_t oldSize_;
        std::size_t takeNext_ = 0;  // the segment to take
        std::size_t putNext_ = 0;   // the segment to put back
        std::size_t read_ = 0;      // the next old point still in its place
        std::size_t write_ = 0;     // where the next point put back goes
        std::uint64_t oldBase_ = 0;
        std::uint64_t newBase_ = 0;
        std::deque<KeptPoint> displaced_;  // old points moved out of the way, in order
    };

    static constexpr std::size_t kSegmentsPerBlock = 64;

    std::size_t segmentCount() const { return inputPoints_.size(); }
    Segment segment(std::size_t s) const;
    std::uint64_t firstKept(std::size_t s) const {
        // (Its block's first kept point, and the segment's beyond it.)
        return blocks_[s / kSegmentsPerBlock].firstKept + keptOffsets_[s];
    }
    // Where its input points start among all the input's.
    std::uint64_t firstPoint(std::size_t s) const;
    // The input line of its first point, for reports.
    std::uint64_t firstLine(std::size_t s) const;
    std::size_t pointCount() const { return points_.size(); }
    // One past the last kept point of segment s.
    std::size_t segmentEnd(std::size_t s) const;
    // The segment that kept point i belongs to.
    std::size_t segmentOf(std::size_t i) const;
    const Vertex& at(std::size_t i) const { return points_[i]; }
    std::uint32_t ordinal(std::size_t i) const { return ordinals_[i]; }
    // Whether points i and i + 1 make a piece: both of one segment.
    bool isPiece(std::size_t i) const { return i + 1 < points_.size() && !endsSegment_[i]; }
    // The input points piece i spans.
    PieceSpan spanOf(std::size_t i) const { return {segmentOf(i), ordinals_[i], ordinals_[i + 1]}; }
    // How many input points piece i leaves out.
    std::uint32_t leftOut(std::size_t i) const { return ordinals_[i + 1] - ordinals_[i] - 1; }
    bool simplified(std::size_t i) const { return leftOut(i) > 0; }
    // The turn of segment s's kept points as a ring, as Segment::orientation.
    int keptOrientation(std::size_t s) const;

    // Puts input point `ordinal` of segment s back, at `at`; it joins at the next merge.
    void putBack(std::size_t s, std::uint32_t ordinal, const Vertex& at);
    // Merges the points put back in.
    void mergePutBack();

private:
    struct PutBack {
        std::size_t segment;
        std::uint32_t ordinal;
        Vertex at;
    };
    // The places of a block's first segment.
    struct Block {
        std::uint64_t firstKept;
        std::uint64_t firstPoint;
        std::uint64_t firstLine;
    };
    // A segment's first line is the line after the previous segment's first and its points,
    // and a header, at least; beyond that by this much, or by more, told in exactLines_.
    static constexpr std::uint8_t kLinesBeyondMore = 255;
    static constexpr std::uint8_t kRingShape = 1;
    static constexpr std::uint8_t kTurnsLeft = 2;
    static constexpr std::uint8_t kTurnsRight = 4;

    void newSegment();
    void placeFirstLine(std::uint64_t line);
    void endSegment();
    std::uint64_t leastFirstLine() const;
    void shiftFirstKept();

    ChunkedArray<Vertex> points_;
    ChunkedArray<std::uint32_t> ordinals_;
    std::vector<bool> endsSegment_;  // the last kept point of its segment
    std::vector<Block> blocks_;
    NarrowCounts keptOffsets_;  // firstKept beyond its block's
    NarrowCounts inputPoints_;
    ChunkedArray<std::uint8_t> linesBeyond_;
    ChunkedArray<std::uint8_t> shapes_;                              // ring and turn bits
    std::vector<std::pair<std::size_t, std::uint64_t>> exactLines_;  // segment, first line
    std::vector<PutBack> putBack_;
    PointSpool* spool_ = nullptr;
    std::uint64_t pointsRead_ = 0;
    // The segment under way, and the first line of the one before.
    std::uint32_t ordinal_ = 0;
    std::uint64_t firstLine_ = 0;
    std::uint64_t previousFirstLine_ = 0;
    Vertex first_;
    Vertex previous_;
    double doubleArea_ = 0;  // of the input points, seen from the first
};

}  // namespace ostrivel::validity
