#pragma once

#include <cstdint>
#include <vector>

#include "geojson_scanner.h"

namespace ostrivel {

// An event of a document's reading that its consumers take, with where it stands:
// a segment's start and whether it is a ring (and its polygon's shell), a position's place, a
// segment's end, the end; and where a MultiPolygon's polygons and a Feature's geometry start
// and end (GeoJsonScanner::ShapePlace).
struct DocumentEvent {
    GeoJsonScanner::Event event = GeoJsonScanner::Event::End;
    bool ring = false;
    bool shell = false;
    bool member = false;        // a LineString's coordinates, no element of an array
    bool onlySegments = false;  // a geometry's end: ShapePlace::onlySegments
    std::uint64_t begin = 0;
    std::uint64_t comma = GeoJsonPosition::kNoComma;
    std::uint64_t end = 0;
};

// The events that the run's reading has met and the writer of the document has not yet
// reached, in order: the writer takes them there instead of reading the document again. The run
// tells each before it tells the writer of it, so it holds an event or two.
class DocumentPlaces {
public:
    void push(const DocumentEvent& event) {
        if (next_ == events_.size()) {
            // All taken: the room is used again, so events cost no allocation.
            events_.clear();
            next_ = 0;
        }
        events_.push_back(event);
    }
    bool empty() const { return next_ == events_.size(); }
    DocumentEvent pop() { return events_[next_++]; }

private:
    std::vector<DocumentEvent> events_;  // told, taken up to next_
    std::size_t next_ = 0;
};

}  // namespace ostrivel
