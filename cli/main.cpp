#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../conversion/convert_file.h"
#include "../platform/convert_error.h"
#include "../platform/decimal_separator.h"
#include "../platform/terminal.h"
#include "cli_options.h"
#include "console_view.h"

namespace ostrivel::cli {
namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void printError(const std::string& message) {
    std::cerr << kProgramName << ": " << message << '\n';
}

ConversionRequest requestFor(const CliOptions& options) {
    ConversionRequest request;
    request.allowStandardStreams = true;
    request.decimalSeparator = LocaleDecimalSeparator();
    request.inputPath = options.input;
    if (options.input != kStandardStreamName) {
        // The output goes beside the input, so the input's folder must be known.
        request.inputPath = std::filesystem::absolute(options.input).string();
    }
    request.outputPath = options.output;
    if (options.output.empty() && options.input == kStandardStreamName) {
        request.outputPath = kStandardStreamName;
    }
    return request;
}

void printSummary(const ConversionResult& result) {
    const ThinSummary& summary = result.summary;
    std::cerr << kProgramName << ": kept " << summary.pointsWritten << " of " << summary.pointsRead
              << " points in " << summary.segments << " segments, wrote "
              << (result.outputPath == kStandardStreamName ? "standard output" : result.outputPath)
              << '\n';
}

// The errors the run showed its view, printed once it is over.
void printViewErrors(const ConsoleView& view) {
    for (const std::string& error : view.errors()) {
        printError(error);
    }
}

int reportOutcome(const CliOptions& options, const ConversionResult& result,
                  const ConsoleView& view) {
    printViewErrors(view);
    if (result.outcome == ConversionOutcome::SameFile) {
        printError("the output \"" + result.outputPath + "\" is the input itself; use -o");
    }
    if (result.outcome != ConversionOutcome::Converted) {
        return kExitFailed;
    }
    if (!options.quiet) {
        printSummary(result);
    }
    return kExitConverted;
}

int convert(const CliOptions& options) {
    const ConversionRequest request = requestFor(options);
    ConsoleView view(options.ratio, IsTerminal(stderr), std::cerr);
    try {
        return reportOutcome(options, ConvertFile(request, view), view);
    } catch (const EConvertError& error) {
        printViewErrors(view);
        const std::string input =
            options.input == kStandardStreamName ? "standard input" : request.inputPath;
        printError(input + ":" + std::to_string(error.lineNumber()) + ": " + error.what());
        return kExitFailed;
    }
}

int run(const std::vector<std::string>& arguments) {
    CliOptions options;
    try {
        options = ParseCliOptions(arguments);
    } catch (const UsageError& error) {
        printError(error.what());
        std::cerr << "Try '" << kProgramName << " --help' for more information.\n";
        return kExitUsage;
    }
    switch (options.action) {
        case CliOptions::Action::ShowHelp:
            std::cout << UsageText();
            return kExitConverted;
        case CliOptions::Action::ShowVersion:
            std::cout << kProgramName << ' ' << kVersion << '\n';
            return kExitConverted;
        case CliOptions::Action::Convert:
            break;
    }
    return convert(options);
}

}  // namespace
}  // namespace ostrivel::cli

int main(int argc, char** argv) {
    // The decimal separator that numbers may use is the user's.
    std::setlocale(LC_ALL, "");
    try {
        return ostrivel::cli::run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        ostrivel::cli::printError(error.what());
        return 1;
    }
}
