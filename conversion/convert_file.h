#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "conversion_view.h"
#include "format/formats.h"
#include "format/geojson_segments.h"
#include "format/input_place.h"
#include "platform/convert_error.h"
#include "platform/file_stream.h"
#include "run_companion.h"
#include "run_input.h"
#include "thinning/left_out_rings.h"
#include "thinning/thin_mapgen.h"
#include "validity/geometry_report.h"
#include "validity/repair.h"

namespace ostrivel {

// Refusal shown when the output would be the input itself.
inline constexpr const char* kSameFileMessage = "Same File Name";

// Names standard input or output when a request allows it.
inline constexpr const char* kStandardStreamName = "-";

// A distance to thin to, instead of a ratio.
struct ToleranceRequest {
    double value = 0;
    bool metres = true;  // in metres, which needs a geographic file; else in the file's units
};

// A least area: closed rings that enclose less are left out.
struct LeastAreaRequest {
    double value = 0;
    bool metres = true;  // in square metres, which needs a geographic file; else in units squared
};

struct ConversionRequest {
    std::string inputPath;
    // Where to write; empty for the format's coastline file beside the input.
    std::string outputPath;
    // What to write; none for the input's own.
    std::optional<Format> format;
    // Thin to this distance instead of the view's ratio; none for a ratio.
    std::optional<ToleranceRequest> tolerance;
    // Leave out the closed rings below this area that share no position; measured as the
    // tolerance is, when there is one.
    std::optional<LeastAreaRequest> leastArea;
    char decimalSeparator = '.';
    InputKind inputKind = InputKind::AnyReadable;
    // What the input is read as; none for what its name or first byte says. GeoJSON is written
    // back as the same document, thinned, unless another format is asked.
    std::optional<Format> inputFormat;
    // Whether kStandardStreamName stands for standard input (as input) or output (as output).
    bool allowStandardStreams = false;
    // Read in place of the input when not null: what was read of it before, spooled. An input
    // that can be read only once is spooled by the run otherwise.
    std::FILE* spooledInput = nullptr;
    // Made from the run's points and kept with its output; none when null.
    RunCompanion* companion = nullptr;
    // Look at the geometry written: rings collapsed or crossing themselves, new intersections.
    bool checkGeometry = false;
    // A GeoJSON input's rings known to break the rules, from a run before; none when null.
    const RingsAsTheyStand* ringsAsTheyStand = nullptr;
};

enum class ConversionOutcome {
    Converted,  // the whole input was read and the output written
    SameFile,   // refused: the output would have been the input
    Failed,     // a file could not be opened, read or written; the view was told why
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Failed;
    std::string outputPath;
    ThinSummary summary;
    // Of a GeoJSON document written again: rings written whole, as the ratio would have left
    // fewer than four positions of them.
    std::uint64_t ringsKeptWhole = 0;
    InputEnd inputEnd;
    // What was put back to keep the geometry valid, thinning to a distance.
    validity::RepairSummary repair;
    // When the request asked for it; its lines are those the engine read, standing for places.
    std::optional<validity::GeometryReport> geometry;
    InputPlaces places;
    // A GeoJSON input's rings that break the rules: copied as they stand into the document,
    // left out of another format.
    RingsAsTheyStand ringsAsTheyStand;
    // The rings below the least area asked for, left out.
    LeftOutRings leftOut;
};

// One whole conversion, shown through `view`. The output is written aside and takes the place
// of the old one only when the run is over: a run that cannot open, read or write leaves the
// old output as it was. An invalid number restores the view, leaves the old output as it was
// too (a stream keeps what it was sent before it) and passes the EConvertError on, with the
// destination's fate. A GeoJSON ring found not to be closed only at its end has the run start
// again, knowing it.
ConversionResult ConvertFile(const ConversionRequest& request, ConversionView& view);

// Where `request` writes: its output path, or the format's coastline file beside the input; the
// format must be known.
std::string OutputPathOf(const ConversionRequest& request);

// `request` with its input prepared (PrepareInput) for a run that reads it twice when
// `readsTwice`, any copy kept in `spool`, and the output's format the input's own unless asked.
// Throws FileError.
ConversionRequest PreparedRequest(const ConversionRequest& request, ScratchFile& spool,
                                  bool readsTwice);

}  // namespace ostrivel
