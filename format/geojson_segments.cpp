#include "geojson_segments.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "measure/coordinate_value.h"
#include "thinning/closed_ring.h"

namespace ostrivel {
namespace {

// Puts `number` at `out`, which has room for kLongestFieldText bytes; where it ends.
char* putNumber(char* out, std::string_view number) {
    if (number.size() <= kLongestFieldText) {
        std::memcpy(out, number.data(), number.size());
        return out + number.size();
    }
    const double value = measure::CoordinateValue(number, '.', false).value_or(0);
    return std::to_chars(out, out + kLongestFieldText, value).ptr;
}

}  // namespace

GeoJsonSegments::GeoJsonSegments(RewindableSource& document, const RingsAsTheyStand* known)
    : document_(document) {
    if (known != nullptr) {
        rings_ = *known;
    }
    scanner_.emplace(document_, &rings_.ordinals, true);
}

const SegmentEvent& GeoJsonSegments::next() {
    if (nextReady_ == ready_.size()) {
        // All given: the room is used again, so events cost no allocation.
        ready_.clear();
        nextReady_ = 0;
        while (ready_.empty()) {
            produce();
        }
    }
    return ready_[nextReady_++];
}

bool GeoJsonSegments::rewind() {
    if (!document_.rewind()) {
        return false;
    }
    // Read again, it passes over every ring found too short, and meets the open ones again.
    scanner_.emplace(document_, &rings_.ordinals, true);
    openRings_.clear();
    ready_.clear();
    nextReady_ = 0;
    held_.reset();
    ringFirst_.reset();
    ringOnHold_ = false;
    onHold_.clear();
    return true;
}

RingsAsTheyStand GeoJsonSegments::allBrokenRings() const {
    RingsAsTheyStand all = rings_;
    all.ordinals.insert(all.ordinals.end(), openRings_.begin(), openRings_.end());
    std::sort(all.ordinals.begin(), all.ordinals.end());
    return all;
}

// Reads the document's next event and makes what it gives.
void GeoJsonSegments::produce() {
    const GeoJsonScanner::Event event = scanner_->next();
    switch (event) {
        case GeoJsonScanner::Event::SegmentStart: {
            ringOnHold_ = scanner_->inRing();
            positions_ = 0;
            emit({shapeEvent(event, true)});
            break;
        }
        case GeoJsonScanner::Event::PartStart:
        case GeoJsonScanner::Event::PartEnd:
        case GeoJsonScanner::Event::GeometryStart:
        case GeoJsonScanner::Event::GeometryEnd:
            ready_.push_back({shapeEvent(event, false)});
            break;
        case GeoJsonScanner::Event::PassedOver:
            ready_.push_back({shapeEvent(event, true)});
            break;
        case GeoJsonScanner::Event::Position:
            holdPosition();
            if (ringOnHold_ && ++positions_ == kRingPoints) {
                ready_.insert(ready_.end(), onHold_.begin(), onHold_.end());
                onHold_.clear();
                ringOnHold_ = false;
            }
            break;
        case GeoJsonScanner::Event::SegmentEnd:
            endSegment();
            break;
        case GeoJsonScanner::Event::End:
            ready_.push_back({{event, false}});
            break;
    }
}

// Where the scanner's segment, polygon or geometry stands; of a segment (`segment`), whether it
// is a ring and its polygon's shell.
DocumentEvent GeoJsonSegments::shapeEvent(GeoJsonScanner::Event event, bool segment) const {
    const GeoJsonScanner::ShapePlace& place = scanner_->shapePlace();
    return {event,
            segment && scanner_->inRing(),
            segment && scanner_->shell(),
            place.member,
            place.onlySegments,
            place.begin,
            place.comma,
            place.end};
}

void GeoJsonSegments::emit(const SegmentEvent& event) {
    if (ringOnHold_) {
        onHold_.push_back(event);
    } else {
        ready_.push_back(event);
    }
}

// The position read is held until it is known not to be its segment's last; the one held
// before is given.
void GeoJsonSegments::holdPosition() {
    if (held_) {
        emit(*held_);
    }
    const GeoJsonPosition& position = scanner_->position();
    SegmentEvent& made = held_.emplace();
    made.place = {GeoJsonScanner::Event::Position,
                  scanner_->inRing(),
                  false,
                  false,
                  false,
                  position.begin,
                  position.comma,
                  position.end};
    char* const start = made.text.data();
    char* end = putNumber(start, position.x);
    made.tab = static_cast<std::uint8_t>(end - start);
    *end++ = '\t';
    end = putNumber(end, position.y);
    made.size = static_cast<std::uint8_t>(end - start);
    if (scanner_->inRing() && !ringFirst_) {
        ringFirst_ = made;
    }
}

void GeoJsonSegments::endSegment() {
    const bool ring = scanner_->inRing();
    if (ringOnHold_) {
        // Fewer than four positions: no consumer hears of it.
        noteBroken(rings_.ordinals);
        onHold_.clear();
        ringOnHold_ = false;
    } else {
        if (ring && scanner_->ringBroken()) {
            noteBroken(openRings_);
        } else if (ring && held_ && ringFirst_) {
            held_->text = ringFirst_->text;
            held_->size = ringFirst_->size;
            held_->tab = ringFirst_->tab;
        }
        if (held_) {
            ready_.push_back(*held_);
        }
        ready_.push_back({{GeoJsonScanner::Event::SegmentEnd, ring, false, false, false, 0,
                           GeoJsonPosition::kNoComma, scanner_->shapePlace().end}});
    }
    held_.reset();
    ringFirst_.reset();
}

// The segment just ended is a ring that breaks the rules.
void GeoJsonSegments::noteBroken(std::vector<std::uint64_t>& ordinals) {
    const std::uint64_t ordinal = scanner_->segmentOrdinal();
    if (rings_.ordinals.empty() && openRings_.empty()) {
        rings_.firstLine = scanner_->lineOfSegmentEnd();
        rings_.firstColumn = scanner_->columnOfSegmentEnd();
    }
    ordinals.push_back(ordinal);
}

}  // namespace ostrivel
