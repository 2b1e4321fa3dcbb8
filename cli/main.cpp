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
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "survey_command.h"

namespace ostrivel::cli {
namespace {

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
    // Prepared once for every reading of it: a distance reads it again to put points back, and
    // may try again in the file's units; a largest deviation surveys it, then converts it; a
    // least area reads it first for the rings to leave out.
    ScratchFile spool(nullptr, &std::fclose);
    const bool readsTwice = options.tolerance || options.maxDeviation || options.minArea;
    try {
        options.inputFormat = PreparedRequest(RequestFor(options), spool, readsTwice).inputFormat;
    } catch (const FileError& error) {
        PrintError(error.what());
        return kExitFailed;
    }
    if (options.action == CliOptions::Action::Survey) {
        return RunSurvey(options, spool.get());
    }
    return options.maxDeviation ? RunWithinDeviation(options, spool.get())
                                : RunConversion(options, nullptr, spool.get());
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
