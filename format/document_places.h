#pragma once

#include <cstdint>
#include <deque>
#include <vector>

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

// The events that the reading which makes the text has met and the run has not yet reached, in
// order: the writer of the document takes them there instead of reading the document again.
// It holds no more than the text read ahead of the run: a block of it, and a ring's first three
// positions while it is not known to have four.
class DocumentPlaces {
public:
    void push(const DocumentEvent& event) {
        if (holding_) {
            held_.push_back(event);
        } else {
            events_.push_back(event);
        }
    }
    // A ring's events are held from here until it is known to have four positions, or left
    // out, as its text is.
    void hold() { holding_ = true; }
    void release() {
        events_.insert(events_.end(), held_.begin(), held_.end());
        dropHeld();
    }
    void dropHeld() {
        held_.clear();
        holding_ = false;
    }
    void clear() {
        events_.clear();
        dropHeld();
    }
    bool empty() const { return events_.empty(); }
    DocumentEvent pop() {
        const DocumentEvent event = events_.front();
        events_.pop_front();
        return event;
    }

private:
    std::deque<DocumentEvent> events_;
    std::vector<DocumentEvent> held_;
    bool holding_ = false;
};

}  // namespace ostrivel
