#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "document_places.h"
#include "geojson_scanner.h"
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

// A number of a position's point takes at most this much; a longer one goes as the shortest
// text of its value, which fits a Mapgen field.
inline constexpr std::size_t kLongestFieldText = 32;

// One event of a document's segments as every consumer takes it: where it stands (`place`),
// and of a position its point as a Mapgen line, "x TAB y" (line(), the TAB at `tab`), held in
// place, since there is one for every position.
struct SegmentEvent {
    DocumentEvent place;
    std::array<char, 2 * kLongestFieldText + 1> text{};
    std::uint8_t size = 0;
    std::uint8_t tab = 0;
    std::string_view line() const { return {text.data(), size}; }
};

// The segments of a GeoJSON document, read as a stream, as events: a segment starts, its
// positions, it ends, the document ends. A position's point takes its first two numbers, a
// number longer than a Mapgen field as the shortest text of its value, and a ring's last
// position is its first's, which it equals. A ring of fewer than four positions is no segment
// (its first three are held until a fourth comes), nor is one of `known`; a ring that turns out
// not to be closed only at its end has been given as a segment, and is told by openRingsRead().
class GeoJsonSegments {
public:
    explicit GeoJsonSegments(RewindableSource& document, const RingsAsTheyStand* known = nullptr);

    // The next event; valid until the next call.
    const SegmentEvent& next();
    // Reads the document again from its start, passing over every ring found too short.
    bool rewind();

    // The rings passed over so far; others of the document pass over the same.
    const RingsAsTheyStand& ringsAsTheyStand() const { return rings_; }
    // All the rings that break the rules, those given as segments among them, once the
    // document has ended: what a run that must copy them as they stand knows ahead when it
    // starts again.
    RingsAsTheyStand allBrokenRings() const;
    // How many rings not closed were given as segments.
    std::size_t openRingsRead() const { return openRings_.size(); }
    std::error_code error() const { return document_.error(); }

private:
    void produce();
    DocumentEvent shapeEvent(GeoJsonScanner::Event event, bool segment) const;
    void emit(const SegmentEvent& event);
    void holdPosition();
    void endSegment();
    void noteBroken(std::vector<std::uint64_t>& ordinals);

    RewindableSource& document_;
    RingsAsTheyStand rings_;
    std::vector<std::uint64_t> openRings_;  // not closed, given as segments
    std::optional<GeoJsonScanner> scanner_;
    std::vector<SegmentEvent> ready_;  // made, given from nextReady_ on
    std::size_t nextReady_ = 0;
    std::optional<SegmentEvent> held_;       // the segment's latest position, given once not last
    std::optional<SegmentEvent> ringFirst_;  // a ring's first position
    bool ringOnHold_ = false;                // a ring not yet known to have four positions
    std::vector<SegmentEvent> onHold_;       // its events before held_
    std::uint64_t positions_ = 0;
};

}  // namespace ostrivel
