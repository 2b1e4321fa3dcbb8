#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geojson_scanner.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// The segments of a GeoJSON document as Mapgen text, for the engine to read: a header for each
// segment, a line "x TAB y" for each of its positions, in document order. A number longer than
// a Mapgen field goes as the shortest text of its value, and a ring's last position as its
// first, which it equals; what is written of the document takes its text from the document.
class GeoJsonMapgenText : public RewindableSource {
public:
    explicit GeoJsonMapgenText(RewindableSource& document) : document_(document) {
        scanner_.emplace(document_);
    }

    std::size_t read(char* buffer, std::size_t size) override;
    std::error_code error() const override { return document_.error(); }
    bool rewind() override;

private:
    void produce();
    void hold(const GeoJsonPosition& position);

    RewindableSource& document_;
    std::optional<GeoJsonScanner> scanner_;
    std::string text_;           // made and not yet read
    std::size_t handedOut_ = 0;  // of text_
    std::string held_;           // the segment's latest line, written once it is known not last
    std::string ringFirst_;      // a ring's first line
    bool ended_ = false;
};

// A position of a document: where it stands and its text as the document holds it.
struct DocumentPosition {
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::string text;
};

// The position that line `mapgenLine` of the Mapgen text made of `document` (read from its
// start) stands for; none for a header or a line beyond the text.
std::optional<DocumentPosition> DocumentPositionAt(RewindableSource& document,
                                                   std::uint64_t mapgenLine);

// Turns each line number of the Mapgen text made of `document` (read from its start) that
// `lines` point at into the document's line of the same point or header; 0 stays 0.
void ToDocumentLines(RewindableSource& document, const std::vector<std::uint64_t*>& lines);

}  // namespace ostrivel
