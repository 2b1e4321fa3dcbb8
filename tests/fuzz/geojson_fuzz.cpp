// Feeds arbitrary bytes to the GeoJSON reader and the document writer, as a run at a ratio
// and one to a distance do, and checks what must hold for every input: a document is refused
// with its place, or written again as one that holds the same bytes outside its position
// arrays, and in each segment positions of the input's, in order, with its ends, a ring
// keeping four; the same however the reads fall; and with segments left out, a document still.
//
// Input layout: byte 0 chooses the ratio (2 to 10), byte 1 the size of the pieces the sources
// hand out; the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/document_positions.h"
#include "format/geojson_document.h"
#include "measure/valid_thinning.h"
#include "memory_stream.h"
#include "platform/convert_error.h"
#include "thinning/ratio_thinning.h"

namespace {

using namespace ostrivel;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A document as the reader tells it: every byte outside the positions of the arrays it thins
// and the separators before them, and the positions of each segment, as the document holds
// them (by where they stand) and as the reader hands them out.
struct Reading {
    std::string outside;
    std::vector<std::vector<std::string>> segments;
    std::vector<bool> rings;
};

// None where the reader refuses it.
std::optional<Reading> read(std::string_view document, const RingsAsTheyStand& passOver,
                            std::size_t piece) {
    MemorySource source(document, piece);
    Reading reading;
    GeoJsonScanner scanner(source, &passOver.ordinals);
    std::uint64_t outsideFrom = 0;
    try {
        for (GeoJsonScanner::Event event = scanner.next(); event != GeoJsonScanner::Event::End;
             event = scanner.next()) {
            if (event == GeoJsonScanner::Event::SegmentStart) {
                reading.segments.emplace_back();
                reading.rings.push_back(scanner.inRing());
            } else if (event == GeoJsonScanner::Event::Position) {
                const GeoJsonPosition& position = scanner.position();
                check(position.begin <= position.textBegin && position.textBegin < position.end);
                const std::string_view text =
                    document.substr(position.textBegin, position.end - position.textBegin);
                check(text == position.text);
                reading.outside.append(document.substr(outsideFrom, position.begin - outsideFrom));
                outsideFrom = position.end;
                reading.segments.back().emplace_back(text);
            }
        }
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    reading.outside.append(document.substr(outsideFrom));
    return reading;
}

// What a run wrote of `document`, or the error it stopped at.
struct Written {
    std::string bytes;
    std::optional<EConvertError> error;
    RingsAsTheyStand passedOver;
};

// As a run does it: one that read a ring not closed as a segment starts again, knowing it.
Written thin(std::string_view document, std::size_t piece, int ratio, bool tolerance,
             const RingsAsTheyStand* known = nullptr, const LeftOutRings* leftOut = nullptr) {
    MemorySource read(document, piece);
    GeoJsonSegments segments(read, known);
    DocumentPlaces places;
    DocumentPositions positions(segments, &places);
    MemorySource copied(document, piece);
    MemorySink out;
    GeoJsonDocumentWriter writer(places, copied, out, !tolerance);
    writer.leaveOut(leftOut);
    Written written;
    try {
        if (tolerance) {
            TextWriter dropped(writer);
            ThinToValidTolerance(positions, dropped, 0.5, false, '.', nullptr, &writer, false);
            check(dropped.close());
        } else {
            RatioThinning thinning(ratio, writer);
            positions.writingNext();
            const ThinSummary summary = positions.read(thinning, nullptr);
            check(writer.close());
            check(writer.positionsWritten() <= summary.pointsRead);
        }
    } catch (const EConvertError& error) {
        written.error = error;
    }
    if (!written.error && segments.openRingsRead() > 0) {
        check(known == nullptr);
        const RingsAsTheyStand all = segments.allBrokenRings();
        return thin(document, piece, ratio, tolerance, &all, leftOut);
    }
    written.bytes = out.bytes();
    written.passedOver = segments.ringsAsTheyStand();
    return written;
}

// Each segment written holds positions of the one read, in order, with its ends; a ring keeps
// four or is whole.
void checkSegments(const Reading& in, const Reading& out) {
    check(out.segments.size() == in.segments.size());
    for (std::size_t s = 0; s < in.segments.size(); ++s) {
        const auto& read = in.segments[s];
        const auto& kept = out.segments[s];
        std::size_t next = 0;
        for (const std::string& position : kept) {
            while (next < read.size() && read[next] != position) {
                ++next;
            }
            check(next < read.size());
            ++next;
        }
        if (!read.empty()) {
            check(!kept.empty() && kept.front() == read.front() && kept.back() == read.back());
        }
        check(!in.rings[s] || kept.size() >= 4 || kept.size() == read.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int ratio = 2 + data[0] % 9;
    const std::size_t piece = 1 + data[1] % 64;
    const std::string_view document(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Written first = thin(document, piece, ratio, false);
    // The same however the reads fall.
    const Written whole = thin(document, static_cast<std::size_t>(-1), ratio, false);
    check(whole.bytes == first.bytes && whole.error.has_value() == first.error.has_value());
    const std::optional<Reading> in = read(document, first.passedOver, piece);
    if (first.error) {
        check(first.error->lineNumber() > 0 && first.error->columnNumber() > 0);
        check(!in);
        return 0;
    }
    check(in.has_value());
    check(first.bytes.size() <= document.size());
    const std::optional<Reading> out = read(first.bytes, first.passedOver, piece);
    check(out.has_value());
    check(out->outside == in->outside);
    checkSegments(*in, *out);
    // With a third of its segments left out (by byte 0), what is left is a document still,
    // which reads to no more segments.
    LeftOutRings leftOut;
    for (std::size_t s = 1; s <= in->segments.size(); ++s) {
        if ((s + data[0]) % 3 == 0) {
            leftOut.leaveOut(s);
        }
    }
    const Written fewer = thin(document, piece, ratio, false, nullptr, &leftOut);
    check(!fewer.error);
    // (Read with no ring passed over: the output's segments are not numbered as the input's.)
    const std::optional<Reading> fewerOut = read(fewer.bytes, {}, piece);
    check(fewerOut.has_value() &&
          fewerOut->segments.size() <= read(document, {}, piece)->segments.size());
    // To a distance, in valid geometry, on documents small enough to thin quickly.
    if (out->segments.size() > 2000) {
        return 0;
    }
    const Written valid = thin(document, piece, ratio, true);
    check(!valid.error);
    const std::optional<Reading> validOut = read(valid.bytes, valid.passedOver, piece);
    check(validOut.has_value() && validOut->outside == in->outside);
    checkSegments(*in, *validOut);
    return 0;
}
