/*
 * Serves a GeoJSON document as Mapgen lines, made only as they are asked for. A read pulls scanner
 * events through produce into a text buffer until the request is met, while hold keeps the newest
 * position back one step. Rewinding starts the document over with a new scanner.
 */
#include "geojson_mapgen_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "conversion/mapgen_header.h"

namespace ostrivel {
namespace {

// Longer numbers would not fit a Mapgen field.
constexpr std::size_t kLongestFieldText = 32;

void appendNumber(std::string& line, std::string_view number) {
    if (number.size() <= kLongestFieldText) {
        line.append(number);
        return;
    }
    // The shortest text that gives the same double back takes at most 24 characters, so it always
    // fits the array.
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    char shortest[kLongestFieldText];
    const std::to_chars_result result = std::to_chars(shortest, shortest + sizeof shortest, value);
    line.append(shortest, result.ptr);
}

}  // namespace

std::size_t GeoJsonMapgenText::read(char* buffer, std::size_t size) {
    // One event may add no text, so this loops; a count below `size` means the document has ended.
    while (text_.size() - handedOut_ < size && !ended_) {
        produce();
    }
    const std::size_t count = std::min(size, text_.size() - handedOut_);
    std::memcpy(buffer, text_.data() + handedOut_, count);
    handedOut_ += count;
    if (handedOut_ == text_.size()) {
        text_.clear();
        handedOut_ = 0;
    }
    return count;
}

bool GeoJsonMapgenText::rewind() {
    if (!document_.rewind()) {
        return false;
    }
    scanner_.emplace(document_);
    text_.clear();
    handedOut_ = 0;
    held_.clear();
    ended_ = false;
    return true;
}

// Makes the text of the document's next event.
void GeoJsonMapgenText::produce() {
    switch (scanner_->next()) {
        case GeoJsonScanner::Event::SegmentStart:
            text_.append(kSegmentHeader);
            text_.push_back('\n');
            break;
        case GeoJsonScanner::Event::Position:
            hold(scanner_->position());
            break;
        case GeoJsonScanner::Event::SegmentEnd:
            // A ring ends with the very text of its first line: begun at 1 and closed at 1.0, it
            // is written with 1 both times, so the two lines compare equal.
            text_.append(scanner_->inRing() && !held_.empty() ? ringFirst_ : held_);
            held_.clear();
            ringFirst_.clear();
            break;
        case GeoJsonScanner::Event::End:
            ended_ = true;
            break;
    }
}

void GeoJsonMapgenText::hold(const GeoJsonPosition& position) {
    text_.append(held_);
    held_.clear();
    appendNumber(held_, position.x);
    held_.push_back('\t');
    appendNumber(held_, position.y);
    held_.push_back('\n');
    if (scanner_->inRing() && ringFirst_.empty()) {
        ringFirst_ = held_;
    }
}

}  // namespace ostrivel
