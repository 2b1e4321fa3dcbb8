#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli_options.h"
#include "console_view.h"
#include "conversion/convert_file.h"
#include "conversion/output_path.h"
#include "input_warnings.h"
#include "platform/command_line.h"
#include "platform/convert_error.h"
#include "platform/decimal_separator.h"
#include "platform/file_dir.h"
#include "platform/file_error.h"
#include "platform/file_stream.h"
#include "platform/native_path.h"
#include "platform/output_file.h"
#include "platform/same_file.h"
#include "platform/terminal.h"
#include "preview/preview_file.h"
#include "visible_text.h"

namespace ostrivel::cli {
namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// One line on standard error; false when it could not be written. On a terminal, control
// bytes that came from a file are shown, not obeyed.
bool printLine(const std::string& line) {
    return WriteText(stderr, (IsTerminal(stderr) ? VisibleControlBytes(line) : line) + "\n");
}

bool printError(const std::string& message) {
    return printLine(std::string(kProgramName) + ": " + message);
}

ConversionRequest requestFor(const CliOptions& options) {
    ConversionRequest request;
    request.allowStandardStreams = true;
    request.decimalSeparator = LocaleDecimalSeparator();
    // Windows takes '/' as well as '\'; the folder rule takes the system's own.
    request.inputPath = WithNativeSeparators(options.input);
    request.outputPath = WithNativeSeparators(options.output);
    if (options.output.empty() && options.input == kStandardStreamName) {
        request.outputPath = kStandardStreamName;
    } else if (options.output.empty() &&
               ExtractFileDir(request.inputPath, PathSyntax::Native()).empty()) {
        // A bare name lies in the working folder, and so does its output.
        request.outputPath = kOutputFileName;
    }
    return request;
}

std::string outputName(const ConversionResult& result) {
    return result.outputPath == kStandardStreamName ? "standard output" : result.outputPath;
}

bool printSummary(const ConversionResult& result) {
    const ThinSummary& summary = result.summary;
    const std::string destination = outputName(result);
    return printError("kept " + std::to_string(summary.pointsWritten) + " of " +
                      std::to_string(summary.pointsRead) + " points in " +
                      std::to_string(summary.segments) + " segments, wrote " + destination);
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
        printError("the output \"" + outputName(result) + "\" is the input itself; use -o");
    }
    if (result.outcome != ConversionOutcome::Converted) {
        return kExitFailed;
    }
    for (const std::string& warning : InputWarnings(result)) {
        printError(warning);
    }
    if (!options.quiet && !printSummary(result)) {
        return kExitFailed;
    }
    return kExitConverted;
}

// Whether the picture would be written over the input or the output, by name or by what a
// standard stream is open on.
const char* previewClash(const ConversionRequest& request, const std::string& preview) {
    const auto same = [&preview](const std::string& path, StandardStream stream) {
        return path == kStandardStreamName ? IsSameFile(preview, stream)
                                           : IsSameFile(preview, path);
    };
    if (same(request.inputPath, StandardStream::Input)) {
        return "input";
    }
    const std::string output =
        request.outputPath.empty() ? OutputPathFor(request.inputPath) : request.outputPath;
    return same(output, StandardStream::Output) ? "output" : nullptr;
}

// The input's file name as the picture's title shows it.
std::string inputTitle(const ConversionRequest& request) {
    if (request.inputPath == kStandardStreamName) {
        return "standard input";
    }
    std::string name =
        request.inputPath.substr(ExtractFileDir(request.inputPath, PathSyntax::Native()).size());
    name.erase(0, name.find_first_not_of("/\\"));
    return name;
}

// The picture of `--preview`, or null; throws FileError when it cannot be made.
std::unique_ptr<preview::PreviewFile> openPreview(const CliOptions& options,
                                                  const ConversionRequest& request) {
    if (options.preview.empty()) {
        return nullptr;
    }
    const std::string path = WithNativeSeparators(options.preview);
    if (const char* clash = previewClash(request, path)) {
        throw FileError("Cannot create", path, std::string("it is the ") + clash + " itself");
    }
    preview::PreviewInput input;
    input.title = inputTitle(request);
    // Standard input or a pipe can be read once only: the picture then takes the run's points.
    if (request.inputPath != kStandardStreamName && RegularFileSize(request.inputPath)) {
        input.path = request.inputPath;
    }
    input.ratio = options.ratio;
    input.separator = request.decimalSeparator;
    return std::make_unique<preview::PreviewFile>(path, std::move(input));
}

int convert(const CliOptions& options) {
    ConversionRequest request = requestFor(options);
    std::unique_ptr<preview::PreviewFile> picture;
    try {
        picture = openPreview(options, request);
    } catch (const FileError& error) {
        printError(error.what());
        return kExitFailed;
    }
    request.companion = picture.get();
    ConsoleView view(options.ratio, IsTerminal(stderr), TerminalTakesEscapes(stderr), std::cerr);
    try {
        return reportOutcome(options, ConvertFile(request, view), view);
    } catch (const EConvertError& error) {
        printViewErrors(view);
        const std::string input =
            request.inputPath == kStandardStreamName ? "standard input" : request.inputPath;
        printError(input + ":" + std::to_string(error.lineNumber()) + ": " + error.what() +
                   error.destinationFate());
        if (const auto hint = DecimalSeparatorHint(error.fieldText(), request.decimalSeparator)) {
            printError(*hint);
        }
        return kExitFailed;
    }
}

// Help and version go to standard output; a failure to write them is a failure to run.
int printToStandardOutput(const std::string& text) {
    if (WriteText(stdout, text)) {
        return kExitConverted;
    }
    printError(std::string("cannot write to standard output: ") + std::strerror(errno));
    return kExitFailed;
}

int run(const std::vector<std::string>& arguments) {
    CliOptions options;
    try {
        options = ParseCliOptions(arguments);
    } catch (const UsageError& error) {
        printError(error.what());
        printLine(std::string("Try '") + kProgramName + " --help' for more information.");
        return kExitUsage;
    }
    switch (options.action) {
        case CliOptions::Action::ShowHelp:
            return printToStandardOutput(UsageText());
        case CliOptions::Action::ShowVersion:
            return printToStandardOutput(std::string(kProgramName) + ' ' + kVersion + '\n');
        case CliOptions::Action::Convert:
            break;
    }
    return convert(options);
}

int runGuarded(int argc, char** argv) {
    KeepStandardStreamsTaken();
    // The decimal separator that numbers may use is the user's.
    std::setlocale(LC_ALL, "");
    RemoveTemporaryOutputOnInterrupt(kProgramName);
    try {
        return run(CommandLineArguments(argc, argv));
    } catch (const std::exception& error) {
        printError(error.what());
        return kExitFailed;
    }
}

}  // namespace
}  // namespace ostrivel::cli

int main(int argc, char** argv) {
    return ostrivel::cli::runGuarded(argc, argv);
}
