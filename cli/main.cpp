#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli_options.h"
#include "conversion/convert_file.h"
#include "convert_command.h"
#include "messages.h"
#include "platform/command_line.h"
#include "platform/file_error.h"
#include "platform/file_stream.h"
#include "platform/native_path.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "survey_command.h"

namespace ostrivel::cli {
namespace {

// Whether the input reads as GeoJSON: by its name, or its first byte other than white space.
bool lookAtInput(const CliOptions& options) {
    const std::string path = WithNativeSeparators(options.input);
    try {
        return InputFormatOf(path, path == kStandardStreamName, nullptr) == InputFormat::GeoJson;
    } catch (const FileError&) {
        return false;  // the run opens it again, and says why it cannot
    }
}

int run(const std::vector<std::string>& arguments) {
    CliOptions options;
    try {
        options = ParseCliOptions(arguments);
    } catch (const UsageError& error) {
        PrintError(error.what());
        PrintLine(std::string("Try '") + kProgramName + " --help' for more information.");
        return kExitUsage;
    }
    switch (options.action) {
        case CliOptions::Action::ShowHelp:
            return PrintToStandardOutput(UsageText());
        case CliOptions::Action::ShowVersion:
            return PrintToStandardOutput(std::string(kProgramName) + ' ' + kVersion + '\n');
        case CliOptions::Action::Survey:
        case CliOptions::Action::Convert:
            break;
    }
    options.geoJsonInput = lookAtInput(options);
    if (options.action == CliOptions::Action::Survey) {
        return RunSurvey(options);
    }
    return options.maxDeviation ? RunWithinDeviation(options) : RunConversion(options);
}

int runGuarded(int argc, char** argv) {
    KeepStandardStreamsTaken();
    // The decimal separator that numbers may use is the user's.
    std::setlocale(LC_ALL, "");
    RemoveTemporaryOutputOnInterrupt(kProgramName);
    try {
        return run(CommandLineArguments(argc, argv));
    } catch (const std::exception& error) {
        PrintError(error.what());
        return kExitFailed;
    }
}

}  // namespace
}  // namespace ostrivel::cli

int main(int argc, char** argv) {
    return ostrivel::cli::runGuarded(argc, argv);
}
