#include "geojson_mapgen_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "measure/coordinate_value.h"
#include "thinning/closed_ring.h"
#include "thinning/mapgen_header.h"

namespace ostrivel {
namespace {

// Longer numbers would not fit a Mapgen field.
constexpr std::size_t kLongestFieldText = 32;

void appendNumber(std::string& line, std::string_view number) {
    if (number.size() <= kLongestFieldText) {
        line.append(number);
        return;
    }
    const double value = measure::CoordinateValue(number, '.', false).value_or(0);
    char shortest[kLongestFieldText];
    const std::to_chars_result result = std::to_chars(shortest, shortest + sizeof shortest, value);
    line.append(shortest, result.ptr);
}

}  // namespace

std::size_t GeoJsonMapgenText::read(char* buffer, std::size_t size) {
    while (text_.size() - handedOut_ < size && !ended_) {
        produce();
    }
    const std::size_t count = std::min(size, text_.size() - handedOut_);
    std::memcpy(buffer, text_.data() + handedOut_, count);
    handedOut_ += count;
    // What is handed out goes, so the text never holds much more than one read's worth.
    text_.erase(0, handedOut_);
    handedOut_ = 0;
    return count;
}

bool GeoJsonMapgenText::rewind() {
    if (!document_.rewind()) {
        return false;
    }
    // Read again, it passes over every ring found too short, and meets the open ones again.
    scanner_.emplace(document_, GeoJsonScanner::Checks::All, &rings_.ordinals);
    openRings_.clear();
    text_.clear();
    handedOut_ = 0;
    held_.clear();
    ringFirst_.clear();
    ringOnHold_ = false;
    onHold_.clear();
    ended_ = false;
    if (places_ != nullptr) {
        places_->clear();
    }
    return true;
}

RingsAsTheyStand GeoJsonMapgenText::allBrokenRings() const {
    RingsAsTheyStand all = rings_;
    all.ordinals.insert(all.ordinals.end(), openRings_.begin(), openRings_.end());
    std::sort(all.ordinals.begin(), all.ordinals.end());
    return all;
}

// Makes the text of the document's next event.
void GeoJsonMapgenText::produce() {
    const GeoJsonScanner::Event event = scanner_->next();
    switch (event) {
        case GeoJsonScanner::Event::SegmentStart:
            ringOnHold_ = scanner_->inRing();
            if (ringOnHold_ && places_ != nullptr) {
                places_->hold();
            }
            record(event);
            positions_ = 0;
            made().append(kSegmentHeader);
            made().push_back('\n');
            break;
        case GeoJsonScanner::Event::Position:
            record(event);
            hold(scanner_->position());
            if (ringOnHold_ && ++positions_ == kRingPoints) {
                text_.append(onHold_);
                onHold_.clear();
                ringOnHold_ = false;
                if (places_ != nullptr) {
                    places_->release();
                }
            }
            break;
        case GeoJsonScanner::Event::SegmentEnd:
            if (ringOnHold_ && places_ != nullptr) {
                places_->dropHeld();  // as its text: the writer copies it as it stands
            } else {
                record(event);
            }
            endSegment();
            break;
        case GeoJsonScanner::Event::End:
            record(event);
            ended_ = true;
            break;
    }
}

void GeoJsonMapgenText::record(GeoJsonScanner::Event event) {
    if (places_ == nullptr) {
        return;
    }
    DocumentEvent recorded{event, scanner_->inRing()};
    if (event == GeoJsonScanner::Event::Position) {
        const GeoJsonPosition& position = scanner_->position();
        recorded.begin = position.begin;
        recorded.comma = position.comma;
        recorded.end = position.end;
    }
    places_->push(recorded);
}

void GeoJsonMapgenText::endSegment() {
    if (ringOnHold_) {
        // Fewer than four positions: the engine never hears of it.
        noteBroken(rings_.ordinals);
        onHold_.clear();
        ringOnHold_ = false;
    } else if (scanner_->inRing() && scanner_->ringBroken()) {
        noteBroken(openRings_);
        text_.append(held_);
    } else {
        text_.append(scanner_->inRing() && !held_.empty() ? ringFirst_ : held_);
    }
    held_.clear();
    ringFirst_.clear();
}

// The segment just ended is a ring that breaks the rules.
void GeoJsonMapgenText::noteBroken(std::vector<std::uint64_t>& ordinals) {
    const std::uint64_t ordinal = scanner_->segmentOrdinal();
    if (rings_.ordinals.empty() && openRings_.empty()) {
        rings_.firstLine = scanner_->lineOfSegmentEnd();
        rings_.firstColumn = scanner_->columnOfSegmentEnd();
    }
    ordinals.push_back(ordinal);
}

void GeoJsonMapgenText::hold(const GeoJsonPosition& position) {
    made().append(held_);
    held_.clear();
    appendNumber(held_, position.x);
    held_.push_back('\t');
    appendNumber(held_, position.y);
    held_.push_back('\n');
    if (scanner_->inRing() && ringFirst_.empty()) {
        ringFirst_ = held_;
    }
}

std::optional<DocumentPosition> DocumentPositionAt(RewindableSource& document,
                                                   const RingsAsTheyStand& rings,
                                                   std::uint64_t mapgenLine) {
    if (mapgenLine == 0 || !document.rewind()) {
        return std::nullopt;
    }
    GeoJsonScanner scanner(document, GeoJsonScanner::Checks::All, &rings.ordinals);
    // A header and a position are a line each of the made text.
    for (std::uint64_t line = 0;;) {
        const GeoJsonScanner::Event event = scanner.next();
        if (event == GeoJsonScanner::Event::End) {
            return std::nullopt;
        }
        if (event == GeoJsonScanner::Event::SegmentEnd || ++line < mapgenLine) {
            continue;
        }
        if (event != GeoJsonScanner::Event::Position) {
            return std::nullopt;
        }
        return DocumentPosition{
            {scanner.lineOfPosition(), scanner.columnOfPosition(), scanner.feature()},
            std::string(scanner.position().text)};
    }
}

InputPlaces DocumentPlacesOf(RewindableSource& document, const RingsAsTheyStand& rings,
                             std::vector<std::uint64_t> mapgenLines) {
    InputPlaces places;
    std::erase(mapgenLines, 0);
    std::sort(mapgenLines.begin(), mapgenLines.end());
    mapgenLines.erase(std::unique(mapgenLines.begin(), mapgenLines.end()), mapgenLines.end());
    if (mapgenLines.empty() || !document.rewind()) {
        return places;
    }
    GeoJsonScanner scanner(document, GeoJsonScanner::Checks::All, &rings.ordinals);
    std::uint64_t mapgenLine = 0;
    // A header stands for its segment, which starts where its first position does.
    std::vector<std::uint64_t> headers;
    auto next = mapgenLines.begin();
    while (next != mapgenLines.end() || !headers.empty()) {
        const GeoJsonScanner::Event event = scanner.next();
        if (event == GeoJsonScanner::Event::End) {
            break;
        }
        if (event == GeoJsonScanner::Event::Position) {
            const InputPlace place{scanner.lineOfPosition(), scanner.columnOfPosition(),
                                   scanner.feature()};
            for (const std::uint64_t header : headers) {
                places.add(header, place);
            }
            headers.clear();
        }
        if (event == GeoJsonScanner::Event::SegmentEnd) {
            continue;
        }
        ++mapgenLine;
        for (; next != mapgenLines.end() && *next <= mapgenLine; ++next) {
            if (event == GeoJsonScanner::Event::Position) {
                places.add(*next, {scanner.lineOfPosition(), scanner.columnOfPosition(),
                                   scanner.feature()});
            } else {
                headers.push_back(*next);
            }
        }
    }
    return places;
}

}  // namespace ostrivel
