#pragma once

#include <cstdio>
#include <string>

#include "cli_options.h"
#include "conversion/convert_file.h"
#include "platform/output_file.h"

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
// deviation, and `spooledInput` read in place of standard input when not null. Prints what
// happened; the exit status.
int RunConversion(const CliOptions& options, const RatioChoice* choice = nullptr,
                  std::FILE* spooledInput = nullptr);

// Standard input copied whole to a scratch file beside `output` (the working folder for none or
// standard output), to be read twice; throws FileError.
ScratchFile SpoolStandardInput(const std::string& output);

// The same into `spool` when the run reads its input twice and that input is standard input;
// false, after saying why, when it cannot be.
bool SpoolIfReadTwice(const CliOptions& options, bool readTwice, ScratchFile& spool);

}  // namespace ostrivel::cli
