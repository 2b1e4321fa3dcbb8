#pragma once

#include <cstdint>
#include <deque>

#include "geojson_scanner.h"

namespace ostrivel {

// An event of a document's reading that the Mapgen text made of it holds, with where it stands:
// a segment's start and whether it is a ring, a position's place, a segment's end, the end.
struct DocumentEvent {
    GeoJsonScanner::Event event = GeoJsonScanner::Event::End;
    bool ring = false;
    std::uint64_t begin = 0;
    std::uint64_t comma = GeoJsonPosition::kNoComma;
    std::uint64_t end = 0;
};

// The events that the run's reading has met and the writer of the document has not yet
// reached, in order: the writer takes them there instead of reading the document again. The run
// tells each before it tells the writer of it, so it holds an event or two.
class DocumentPlaces {
public:
    void push(const DocumentEvent& event) { events_.push_back(event); }
    void clear() { events_.clear(); }
    bool empty() const { return events_.empty(); }
    DocumentEvent pop() {
        const DocumentEvent event = events_.front();
        events_.pop_front();
        return event;
    }

private:
    std::deque<DocumentEvent> events_;
};

}  // namespace ostrivel
