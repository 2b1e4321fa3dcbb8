#pragma once

#include <cstdio>
#include <string>

#include "cli_options.h"
#include "conversion/convert_file.h"

namespace ostrivel::cli {

// The ratio a run was given by --max-deviation, as its summary tells it: "at 1/5 (largest
// deviation 773 m, line 122)".
struct RatioChoice {
    std::string summary;
};

// The request a conversion with `options` makes.
ConversionRequest RequestFor(const CliOptions& options);

// The input as messages name it.
std::string InputName(const std::string& inputPath);

// Converts as `options` say, with its picture; `choice` when the ratio was chosen by a largest
// deviation, and `spooledInput` read in place of the input when not null. Prints what
// happened; the exit status.
int RunConversion(const CliOptions& options, const RatioChoice* choice = nullptr,
                  std::FILE* spooledInput = nullptr);

}  // namespace ostrivel::cli
