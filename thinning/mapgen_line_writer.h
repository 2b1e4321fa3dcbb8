#pragma once

#include <cstdint>
#include <string_view>

#include "mapgen_header.h"
#include "platform/text_stream.h"
#include "point_sink.h"

namespace ostrivel {

// Writes what a consumer that thins decides as Mapgen text, for a reading that does not write
// its input's own lines (a document's positions, a distance's kept points): a header for each
// segment and a point's line each time it is told written. Everything goes on to `next`.
class MapgenLineWriter : public PointSinkRelay {
public:
    MapgenLineWriter(TextWriter& writer, PointSink* next) : PointSinkRelay(next), writer_(writer) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override {
        line_ = line;
        PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
    }
    void wrotePoint() override {
        writer_.writeLine({line_});
        ++written_;
        PointSinkRelay::wrotePoint();
    }
    void startedSegment() override {
        writer_.writeLine({kSegmentHeader});
        PointSinkRelay::startedSegment();
    }

    std::uint64_t written() const { return written_; }

private:
    TextWriter& writer_;
    std::string_view line_;  // the point read last, valid until the next
    std::uint64_t written_ = 0;
};

}  // namespace ostrivel
