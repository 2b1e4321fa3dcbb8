#pragma once

#include "cli_options.h"

namespace ostrivel::cli {

// --survey: reads the input once and prints what every ratio would give; the exit status.
int RunSurvey(const CliOptions& options);

// --max-deviation D: surveys the input, then converts it at the largest ratio whose largest
// deviation is at most D, exactly as -r would; standard input is spooled to a scratch file to
// be read twice. Nothing is written when even 1/2 strays further. The exit status.
int RunWithinDeviation(const CliOptions& options);

}  // namespace ostrivel::cli
