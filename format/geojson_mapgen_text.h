#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document_places.h"
#include "geojson_scanner.h"
#include "input_place.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// The rings of a document that break RFC 7946's rules for rings (fewer than four positions, or
// not closed), which no thinning or validity rule can keep a ring: copied as they stand, no
// segment for the engine.
struct RingsAsTheyStand {
    std::vector<std::uint64_t> ordinals;  // among the document's segments, ascending
    // Where the first of them ends in the document.
    std::uint64_t firstLine = 0;
    std::uint64_t firstColumn = 0;
};

// The segments of a GeoJSON document as Mapgen text, for the engine to read: a header for each
// segment, a line "x TAB y" for each of its positions, in document order. A number longer than
// a Mapgen field goes as the shortest text of its value, and a ring's last position as its
// first, which it equals; what is written of the document takes its text from the document.
// A ring of fewer than four positions is no segment of the text (its first three are held
// until a fourth comes), nor is one of `known`; a ring that turns out not to be closed only at
// its end has been read as a segment, and is told by openRingsRead().
class GeoJsonMapgenText : public RewindableSource {
public:
    explicit GeoJsonMapgenText(RewindableSource& document, const RingsAsTheyStand* known = nullptr)
        : document_(document) {
        if (known != nullptr) {
            rings_ = *known;
        }
        scanner_.emplace(document_, GeoJsonScanner::Checks::All, &rings_.ordinals);
    }

    std::size_t read(char* buffer, std::size_t size) override;
    std::error_code error() const override { return document_.error(); }
    bool rewind() override;

    // The rings passed over so far; others of the document pass over the same.
    const RingsAsTheyStand& ringsAsTheyStand() const { return rings_; }
    // All the rings that break the rules, those read as segments among them, once the text has
    // ended: what a run that must copy them as they stand knows ahead when it starts again.
    RingsAsTheyStand allBrokenRings() const;
    // How many rings not closed were read as segments.
    std::size_t openRingsRead() const { return openRings_.size(); }
    // Records in `places` where each event the text holds stands in the document, for a writer
    // that follows the run; none when null.
    void recordPlacesIn(DocumentPlaces* places) { places_ = places; }

private:
    void produce();
    void hold(const GeoJsonPosition& position);
    void endSegment();
    void noteBroken(std::vector<std::uint64_t>& ordinals);
    void record(GeoJsonScanner::Event event);
    std::string& made() { return ringOnHold_ ? onHold_ : text_; }

    RewindableSource& document_;
    RingsAsTheyStand rings_;
    std::vector<std::uint64_t> openRings_;  // not closed, read as segments
    std::optional<GeoJsonScanner> scanner_;
    DocumentPlaces* places_ = nullptr;
    std::string text_;           // made and not yet read
    std::size_t handedOut_ = 0;  // of text_
    std::string held_;           // the segment's latest line, written once it is known not last
    std::string ringFirst_;      // a ring's first line
    bool ringOnHold_ = false;    // a ring not yet known to have four positions
    std::string onHold_;         // its header and lines before held_
    std::uint64_t positions_ = 0;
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
