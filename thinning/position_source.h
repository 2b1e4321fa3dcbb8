#pragma once

#include <optional>

#include "platform/byte_stream.h"
#include "platform/text_stream.h"
#include "point_sink.h"
#include "thin_mapgen.h"

namespace ostrivel {

// An input's segments and positions as every consumer takes them, whatever its format: each
// reading tells a point sink that a segment starts, of each position read, and of the end, with
// a line for each segment and each position. The Mapgen reader and the GeoJSON segments both
// produce it; the distance thinner, the repair's readings and the kept points' writer consume
// it, so no format is turned into another to reach them.
class PositionSource {
public:
    virtual ~PositionSource() = default;

    // Tells `points` of the input from where it stands to its end, and `onLine` (when set) of
    // each line's number; what was read. What it may tell `points` as written means nothing
    // (a consumer that thins decides that). Throws EConvertError at the first bad field.
    virtual ThinSummary read(PointSink& points, const LineHook& onLine) = 0;
    // Back to the start, to be read again; false when it cannot be (its error then tells why).
    virtual bool rewind() = 0;
    // The next reading is the one the output is written from: a format whose writer follows the
    // input's own text learns there where each position stands.
    virtual void writingNext() {}
    // Whether the segment the reading started last is a polygon's hole, which only a format
    // of polygons knows.
    virtual bool startedHole() const { return false; }
};

// A Mapgen input as positions: read first through the run's own reader (which the run asks of
// its progress and errors), then afresh from its start after each rewind.
class MapgenPositions : public PositionSource {
public:
    MapgenPositions(TextReader& first, RewindableSource& input, char separator)
        : first_(first), input_(input), separator_(separator) {}

    ThinSummary read(PointSink& points, const LineHook& onLine) override;
    bool rewind() override;

private:
    TextReader& first_;
    RewindableSource& input_;
    char separator_;
    std::optional<TextReader> again_;
};

}  // namespace ostrivel
