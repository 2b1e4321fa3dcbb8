#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "conversion_view.h"
#include "format/input_place.h"
#include "measure/distance_limit.h"
#include "measure/ratio_survey.h"
#include "run_input.h"
#include "thinning/thin_mapgen.h"

namespace ostrivel {

struct SurveyRequest {
    std::string inputPath;
    char decimalSeparator = '.';
    // Whether kStandardStreamName stands for standard input.
    bool allowStandardStreams = false;
    // Read in place of the input when not null: what was read of it before, spooled.
    std::FILE* spooledInput = nullptr;
    Format inputFormat = Format::Mapgen;
    // Only the ratios whose largest deviation stays within this are wanted (--max-deviation):
    // the others are followed no further than where they stray beyond it, and their figures
    // are left as they stood there; 1/2's are whole still.
    std::optional<measure::DistanceLimit> onlyWithin;
};

struct SurveyResult {
    ThinSummary summary;
    InputEnd inputEnd;
    measure::SurveyFigures figures;
    // What the figures' lines, those the engine read, stand for in the input.
    InputPlaces places;
};

// Reads the input, validating it as a conversion does and writing nothing, and works out what a
// conversion at every ratio would give, showing progress through `view`. Once, nearly always: a
// file whose points leave the geographic range only after its first one is read again. Throws
// FileError when the input cannot be opened or read, or changed while it was read, and
// EConvertError at a bad number or a coordinate beyond a double's range.
SurveyResult SurveyFile(const SurveyRequest& request, ConversionView& view);

}  // namespace ostrivel
