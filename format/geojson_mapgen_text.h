#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geojson_scanner.h"
#include "geojson_segments.h"
#include "input_place.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// The segments of a GeoJSON document as Mapgen text, for the engine to read: a header for each
// segment, its point line for each of its positions (GeoJsonSegments), in document order; what
// is written of the document takes its text from the document.
class GeoJsonMapgenText : public RewindableSource {
public:
    explicit GeoJsonMapgenText(RewindableSource& document, const RingsAsTheyStand* known = nullptr)
        : segments_(document, known) {}

    std::size_t read(char* buffer, std::size_t size) override;
    std::error_code error() const override { return segments_.error(); }
    bool rewind() override;

    // The segments the text is made of, for a consumer that takes them as they are instead.
    GeoJsonSegments& segments() { return segments_; }
    const RingsAsTheyStand& ringsAsTheyStand() const { return segments_.ringsAsTheyStand(); }
    RingsAsTheyStand allBrokenRings() const { return segments_.allBrokenRings(); }
    std::size_t openRingsRead() const { return segments_.openRingsRead(); }

private:
    void produce();

    GeoJsonSegments segments_;
    std::string text_;           // made and not yet read
    std::size_t handedOut_ = 0;  // of text_
    bool ended_ = false;
};

// A position of a document: where it stands and its text as the document holds it.
struct DocumentPosition {
    InputPlace place;
    std::string text;
};

// The position that line `mapgenLine` of the Mapgen text made of `document` (read from its
// start, passing over `rings`) stands for; none for a header or a line beyond the text.
std::optional<DocumentPosition> DocumentPositionAt(RewindableSource& document,
                                                   const RingsAsTheyStand& rings,
                                                   std::uint64_t mapgenLine);

// The places in `document` (read from its start, passing over `rings`) that lines of the
// Mapgen text made of it stand for: a position's own, or a header's segment's first. Line 0 and
// lines beyond the text have none.
InputPlaces DocumentPlacesOf(RewindableSource& document, const RingsAsTheyStand& rings,
                             std::vector<std::uint64_t> mapgenLines);

}  // namespace ostrivel
