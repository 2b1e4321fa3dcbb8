#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "point_sink.h"

namespace ostrivel {

// The closed rings a run leaves out for enclosing less than the least area asked for, a bit a
// segment (segment 0 before the first header, then one a header), found by a reading before
// the one written from; and how many below the area were kept, for sharing a position with
// another segment.
class LeftOutRings {
public:
    void leaveOut(std::size_t segment) {
        if (segment >= bits_.size()) {
            bits_.resize(segment + 1);
        }
        bits_[segment] = true;
        ++count_;
    }
    // A ring noted before that is kept after all.
    void keep(std::size_t segment) {
        bits_[segment] = false;
        --count_;
        ++keptShared_;
    }
    bool leavesOut(std::size_t segment) const { return segment < bits_.size() && bits_[segment]; }
    std::uint64_t count() const { return count_; }
    std::uint64_t keptShared() const { return keptShared_; }

private:
    std::vector<bool> bits_;
    std::uint64_t count_ = 0;
    std::uint64_t keptShared_ = 0;
};

// Passes on what it is told of every segment but those `rings` leaves out, of which it passes
// on nothing, not even that they start: what follows it sees the input without them.
class RingFilter : public PointSinkRelay {
public:
    RingFilter(const LeftOutRings& rings, PointSink* next) : PointSinkRelay(next), rings_(rings) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override {
        if (!leaving_) {
            PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
        }
    }
    void wrotePoint() override {
        if (!leaving_) {
            PointSinkRelay::wrotePoint();
        }
    }
    void startedSegment() override {
        leaving_ = rings_.leavesOut(++segment_);
        if (!leaving_) {
            PointSinkRelay::startedSegment();
        }
    }

private:
    const LeftOutRings& rings_;
    std::size_t segment_ = 0;
    bool leaving_ = false;
};

}  // namespace ostrivel
