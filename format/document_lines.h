#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geojson_segments.h"
#include "input_place.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// What a run's reports name by the lines its reading of a document counts (a line for each
// segment and each position, as a Mapgen file of the same coastline holds them), found in the
// document by one more reading, for the few lines a report names: a place is counted out of the
// reader's buffer.

// A position of a document: where it stands and its text as the document holds it.
struct DocumentPosition {
    InputPlace place;
    std::string text;
};

// The position that line `line` of `document` (read from its start, passing over `rings`)
// stands for; none for a segment's line or a line beyond the last.
std::optional<DocumentPosition> DocumentPositionAt(RewindableSource& document,
                                                   const RingsAsTheyStand& rings,
                                                   std::uint64_t line);

// The places in `document` (read from its start, passing over `rings`) that `lines` stand for:
// a position's own, or a segment's first position's. Line 0 and lines beyond the last have none.
InputPlaces DocumentPlacesOf(RewindableSource& document, const RingsAsTheyStand& rings,
                             std::vector<std::uint64_t> lines);

}  // namespace ostrivel
