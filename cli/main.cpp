#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_options.h"
#include "convert_command.h"
#include "messages.h"
#include "platform/command_line.h"
#include "platform/file_stream.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "survey_command.h"

namespace ostrivel::cli {
namespace {

// Help and version go to standard output; a failure to write them is a failure to run.
int printToStandardOutput(const std::string& text) {
    if (WriteText(stdout, text)) {
        return kExitConverted;
    }
    PrintError(std::string("cannot write to standard output: ") + std::strerror(errno));
    return kExitFailed;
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
            return printToStandardOutput(UsageText());
        case CliOptions::Action::ShowVersion:
            return printToStandardOutput(std::string(kProgramName) + ' ' + kVersion + '\n');
        case CliOptions::Action::Survey:
            return RunSurvey(options);
        case CliOptions::Action::Convert:
            break;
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
