#pragma once

#include <memory>
#include <optional>
#include <string>

#include "measure/shared_points.h"
#include "platform/byte_stream.h"
#include "platform/text_stream.h"
#include "thinning/left_out_rings.h"
#include "thinning/point_sink.h"
#include "thinning/position_source.h"
#include "thinning/thin_mapgen.h"
#include "validity/geometry_report.h"
#include "validity/repair.h"

namespace ostrivel {

// What the writing of a run to a distance leaves out and tells. With `leastArea` (in square
// metres or the file's units squared, as the tolerance), the closed rings that enclose less
// and share no position (SmallRings) are thinned with the rest, so that every other keeps the
// same points, and go into `leftOut` before the reading that writes: their lines are not
// written, and what follows `points` tells them apart. With `holeHeaders`, a polygon's hole
// is written with kHoleHeader, for a format that takes it.
struct WrittenSegments {
    std::optional<double> leastArea;
    LeftOutRings* leftOut = nullptr;
    bool holeHeaders = false;
};

// What thinning to a distance did besides thinning.
struct ValidThinning {
    ThinSummary summary;
    validity::RepairSummary repair;
    std::optional<validity::GeometryReport> geometry;  // when asked for
};

// Thins `input` to within `tolerance` (metres, or the file's units) into valid geometry and
// writes it to `writer`: first as ToleranceThinner does, then putting input points back
// (validity::Repair) until no simplified piece meets another where it may not and every ring
// keeps its turn. The points left out are read again from `input`, from its start, and so is
// what is written: only the input's own point lines go out. `points`, when not null, is told of
// the points of the written text; `examine` looks at the result once more for a report. With
// `scratchBeside`, the input's coordinates are kept in a scratch file in that file's folder as
// they are read, and what was left out is read back from there (the input only where that
// cannot be). `written` says what the writing leaves out and tells. Throws EConvertError at the
// first bad field, before anything is written.
ValidThinning ThinToValidTolerance(PositionSource& input, TextWriter& writer, double tolerance,
                                   bool metres, char separator, const LineHook& onLine,
                                   PointSink* points, bool examine,
                                   const std::string& scratchBeside = {},
                                   const WrittenSegments& written = {});

// The geometry that a ratio leaves, by the same rule: `points` of a run at that ratio are told
// here, and passed on to `next` when not null. The shared positions that the ratio keeps on
// one side of their border only are found too, their copies sorted in a scratch file beside
// `scratchBeside` when they do not fit in memory.
class GeometryCheck : public PointSinkRelay {
public:
    GeometryCheck(char separator, PointSink* next, const std::string& scratchBeside);
    ~GeometryCheck() override;
    GeometryCheck(const GeometryCheck&) = delete;
    GeometryCheck& operator=(const GeometryCheck&) = delete;

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override;
    void startedSegment() override;
    void ended() override;

    // Once the run has ended. Throws FileError when the scratch file cannot be made or written.
    validity::GeometryReport report();

private:
    class Lines;
    std::unique_ptr<Lines> lines_;
    SharedPointFinder shared_;
    char separator_;
};

}  // namespace ostrivel
