/*
 * Turns the segment events of a GeoJSON document into Mapgen text and finds the way back from a
 * line of that text to its place in the document. Reading pulls one event at a time into a small
 * pending string, from which the caller's buffer is filled. The two lookups keep no index: they
 * rewind the document, scan it anew and count lines just as the text was made, one for a segment's
 * start, one for a position and none for a segment's end. They must therefore pass over the same
 * rings as the text did, or the numbers drift apart.
 */
#include "geojson_mapgen_text.h"

#include <algorithm>
#include <cstring>

#include "thinning/mapgen_header.h"

namespace ostrivel {

std::size_t GeoJsonMapgenText::read(char* buffer, std::size_t size) {
    // One event may add no text, so events are taken until the request is covered or they run out.
    // A count below `size` thus comes only at the end.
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
    // The segments go first: if they cannot rewind, the pending text and the end mark stay as they
    // were.
    if (!segments_.rewind()) {
        return false;
    }
    text_.clear();
    handedOut_ = 0;
    ended_ = false;
    return true;
}

// Makes the text of the next event.
void GeoJsonMapgenText::produce() {
    const SegmentEvent& event = segments_.next();
    switch (event.place.event) {
        case GeoJsonScanner::Event::SegmentStart:
            text_.append(kSegmentHeader);
            text_.push_back('\n');
            break;
        case GeoJsonScanner::Event::Position:
            text_.append(event.line());
            text_.push_back('\n');
            break;
        case GeoJsonScanner::Event::SegmentEnd:
            break;
        case GeoJsonScanner::Event::End:
            ended_ = true;
            break;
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
        // The text is copied because the scanner's view ends with the scanner.
        return DocumentPosition{
            {scanner.lineOfPosition(), scanner.columnOfPosition(), scanner.feature()},
            std::string(scanner.position().text)};
    }
}

InputPlaces DocumentPlacesOf(RewindableSource& document, const RingsAsTheyStand& rings,
                             std::vector<std::uint64_t> mapgenLines) {
    InputPlaces places;
    std::erase(mapgenLines, 0);
    // Sorted and without duplicates, the lines can be met in one forward pass.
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
    // Headers may still wait for a position after the last line asked for is counted.
    while (next != mapgenLines.end() || !headers.empty()) {
        const GeoJsonScanner::Event event = scanner.next();
        if (event == GeoJsonScanner::Event::End) {
            break;
        }
        // A place is counted out of the buffer: only for the few lines asked for.
        if (event == GeoJsonScanner::Event::Position && !headers.empty()) {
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
