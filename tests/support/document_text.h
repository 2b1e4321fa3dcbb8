#pragma once

// A document's positions written out as Mapgen text, to compare what readers tell with a file.

#include <cstddef>
#include <string>

#include "format/document_positions.h"
#include "memory_stream.h"
#include "thinning/mapgen_header.h"

namespace ostrivel {

// A header for each segment and a line for each position, each ending in LF.
class MapgenTextRecord : public PointSink {
public:
    void readPoint(std::string_view line, std::size_t /*tab*/, bool /*plain*/,
                   std::uint64_t /*textOffset*/, std::uint64_t /*lineNumber*/) override {
        text.append(line).push_back('\n');
    }
    void wrotePoint() override {}
    void startedSegment() override { text.append(kSegmentHeader).push_back('\n'); }
    void ended() override {}

    std::string text;
};

// The Mapgen text of `document`'s segments, read in pieces of `pieceSize` bytes. Throws
// EConvertError as the reading does.
inline std::string MapgenTextOfDocument(const std::string& document,
                                        std::size_t pieceSize = static_cast<std::size_t>(-1)) {
    MemorySource source(document, pieceSize);
    GeoJsonSegments segments(source);
    DocumentPositions positions(segments);
    MapgenTextRecord record;
    positions.read(record, nullptr);
    return record.text;
}

}  // namespace ostrivel
