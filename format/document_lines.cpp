/*
 * Turns counted line numbers back into places by scanning the document again from its start,
 * counting one line for each segment start and each position. One function stops at a single line
 * and also returns its text; the other resolves a whole list in one pass, which it can do because
 * it sorts the list first. Both leave the document wherever the scan stopped, and answer with
 * nothing when it cannot be rewound.
 */
#include "document_lines.h"

#include <algorithm>

namespace ostrivel {

std::optional<DocumentPosition> DocumentPositionAt(RewindableSource& document,
                                                   const RingsAsTheyStand& rings,
                                                   std::uint64_t line) {
    if (line == 0 || !document.rewind()) {
        return std::nullopt;
    }
    GeoJsonScanner scanner(document, &rings.ordinals);
    // A segment and a position are a line each.
    for (std::uint64_t counted = 0;;) {
        const GeoJsonScanner::Event event = scanner.next();
        if (event == GeoJsonScanner::Event::End) {
            return std::nullopt;
        }
        if (event == GeoJsonScanner::Event::SegmentEnd || ++counted < line) {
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
                             std::vector<std::uint64_t> lines) {
    InputPlaces places;
    // A 0 left in would satisfy the `<=` test below at the first counted line and be given a
    // place.
    std::erase(lines, 0);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    if (lines.empty() || !document.rewind()) {
        return places;
    }
    GeoJsonScanner scanner(document, &rings.ordinals);
    std::uint64_t counted = 0;
    // A segment's line stands for where its first position is.
    std::vector<std::uint64_t> headers;
    auto next = lines.begin();
    while (next != lines.end() || !headers.empty()) {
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
        ++counted;
        for (; next != lines.end() && *next <= counted; ++next) {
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
