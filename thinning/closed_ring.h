#pragma once

#include <cstdint>
#include <string>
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

// What the ring rule asks of the segment a reading is in, kept as the points come: whether a
// header started it, its points, and its first and last point lines. The last is held where the
// reader holds it, and copied out only when the reader is about to reuse it (runEnds).
class SegmentEnds {
public:
    void point(std::string_view line) {
        if (points_++ == 0) {
            first_.assign(line);
        }
        last_ = line;
    }
    // The reader is about to reuse the run its lines lie in.
    void runEnds() {
        if (last_.data() != lastCopy_.data()) {
            lastCopy_.assign(last_);
            last_ = lastCopy_;
        }
    }
    // A header: the next segment starts.
    void startSegment() {
        points_ = 0;
        afterHeader_ = true;
    }
    bool closedRing() const { return IsClosedRing(afterHeader_, points_, first_, last_); }
    std::uint64_t points() const { return points_; }

private:
    bool afterHeader_ = false;
    std::uint64_t points_ = 0;
    std::string first_;
    std::string_view last_;
    std::string lastCopy_;
};

}  // namespace ostrivel
