// Feeds arbitrary bytes to the GeoJSON reader and the document writer, as a run at a ratio
// does, and checks what must hold for every input: a document is refused with its place, or
// written again as one that reads back with the same segments and no more bytes.
//
// Input layout: byte 0 chooses the ratio (2 to 10), byte 1 the size of the pieces the sources
// hand out; the rest is the document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/geojson_document.h"
#include "format/geojson_mapgen_text.h"
#include "memory_stream.h"
#include "platform/convert_error.h"
#include "thinning/thin_mapgen.h"

namespace {

using namespace ostrivel;

// The segments the reader finds in `document`, or -1 where it refuses it.
long segmentsOf(std::string_view document) {
    MemorySource source(document);
    GeoJsonScanner scanner(source);
    long segments = 0;
    try {
        for (GeoJsonScanner::Event event = scanner.next(); event != GeoJsonScanner::Event::End;
             event = scanner.next()) {
            segments += event == GeoJsonScanner::Event::SegmentStart ? 1 : 0;
        }
    } catch (const EConvertError&) {
        return -1;
    }
    return segments;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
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

    MemorySource forText(document, piece);
    GeoJsonMapgenText text(forText);
    MemorySource again(document, piece);
    MemorySink written;
    GeoJsonDocumentWriter writer(again, written, true);
    TextReader reader(text);
    try {
        const ThinSummary summary =
            ThinMapgen(reader, nullptr, ratio, nullptr, '.', scan::BestInstructionSet(), &writer);
        check(writer.close());
        check(writer.positionsWritten() <= summary.pointsRead);
    } catch (const EConvertError& error) {
        check(error.lineNumber() > 0 && error.columnNumber() > 0);
        check(segmentsOf(document) == -1);
        return 0;
    }
    const long segments = segmentsOf(document);
    check(segments >= 0);
    check(written.bytes().size() <= document.size());
    check(segmentsOf(written.bytes()) == segments);
    return 0;
}
