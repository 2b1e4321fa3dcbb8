#pragma once

#include <cstdio>

#include "cli_options.h"

namespace ostrivel::cli {

// --survey: reads the input (`spooledInput` in its place when not null) and prints what every
// ratio would give; the exit status.
int RunSurvey(const CliOptions& options, std::FILE* spooledInput);

// --max-deviation D: surveys the input, then converts it at the largest ratio whose largest
// deviation is at most D, exactly as -r would; `spooledInput` is read in its place when not
// null. Nothing is written when even 1/2 strays further. The exit status.
int RunWithinDeviation(const CliOptions& options, std::FILE* spooledInput);

}  // namespace ostrivel::cli
