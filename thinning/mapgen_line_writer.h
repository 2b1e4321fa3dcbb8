#pragma once

#include <cstdint>
#include <string_view>

#include "left_out_rings.h"
#include "mapgen_header.h"
#include "platform/text_stream.h"
#include "point_sink.h"
#include "position_source.h"

namespace ostrivel {

// Writes what a consumer that thins decides as Mapgen text, for a reading that does not write
// its input's own lines (a document's positions, a distance's kept points): a header for each
// segment and a point's line each time it is told written, but for the rings `leftOut` (when
// not null) leaves out. Everything goes on to `next`, what follows telling those apart. With
// `holesOf`, the holes the reading of it tells get kHoleHeader, for a format sink.
class MapgenLineWriter : public PointSinkRelay {
public:
    MapgenLineWriter(TextWriter& writer, PointSink* next, const LeftOutRings* leftOut = nullptr,
                     const PositionSource* holesOf = nullptr)
        : PointSinkRelay(next), writer_(writer), leftOut_(leftOut), holesOf_(holesOf) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override {
        line_ = line;
        PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
    }
    void wrotePoint() override {
        if (!leaving_) {
            writer_.writeLine({line_});
            ++written_;
        }
        PointSinkRelay::wrotePoint();
    }
    void startedSegment() override {
        leaving_ = leftOut_ != nullptr && leftOut_->leavesOut(++segment_);
        if (!leaving_) {
            const bool hole = holesOf_ != nullptr && holesOf_->startedHole();
            writer_.writeLine({hole ? kHoleHeader : kSegmentHeader});
        }
        PointSinkRelay::startedSegment();
    }

    std::uint64_t written() const { return written_; }

private:
    TextWriter& writer_;
    const LeftOutRings* leftOut_;
    const PositionSource* holesOf_;
    std::size_t segment_ = 0;
    bool leaving_ = false;
    std::string_view line_;  // the point read last, valid until the next
    std::uint64_t written_ = 0;
};

}  // namespace ostrivel
