#include "convert_command.h"

#include <iostream>
#include <memory>
#include <vector>

#include "console_view.h"
#include "conversion/grouped_number.h"
#include "geometry_lines.h"
#include "input_warnings.h"
#include "measure/tolerance_thinner.h"
#include "messages.h"
#include "platform/convert_error.h"
#include "platform/decimal_separator.h"
#include "platform/file_dir.h"
#include "platform/file_error.h"
#include "platform/file_stream.h"
#include "platform/native_path.h"
#include "platform/same_file.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "preview/preview_file.h"
#include "survey_report.h"

namespace ostrivel::cli {

ConversionRequest RequestFor(const CliOptions& options) {
    ConversionRequest request;
    request.allowStandardStreams = true;
    request.decimalSeparator = LocaleDecimalSeparator();
    // Windows takes '/' as well as '\'; the folder rule takes the system's own.
    request.inputPath = WithNativeSeparators(options.input);
    request.checkGeometry = options.check;
    request.inputFormat = options.inputFormat;
    request.outputPath = WithNativeSeparators(options.output);
    // Named by --to, else by the output's extension, else the input's own.
    request.format = options.format;
    if (!request.format && !options.output.empty()) {
        request.format = FormatOfFileName(options.output);
    }
    if (options.output.empty() && options.input == kStandardStreamName) {
        request.outputPath = std::string(kStandardStreamName);
    }
    return request;
}

namespace {

std::string outputName(const ConversionResult& result) {
    return result.outputPath == kStandardStreamName ? kStandardOutputName : result.outputPath;
}

// `count` and its noun, singular for one: "1 segment", "160 segments".
std::string counted(std::uint64_t count, const char* one, const char* many) {
    return GroupedThousands(count) + (count == 1 ? one : many);
}

// What a least area left out: ", 12 rings below 100 km² left out (3 kept, sharing a point)".
std::string leftOutText(const ConversionRequest& request, const LeftOutRings& rings) {
    if (!request.leastArea) {
        return "";
    }
    std::string text = ", ";
    text += counted(rings.count(), " ring", " rings");
    text += " below ";
    text += HumanArea(request.leastArea->value, request.leastArea->metres);
    text += " left out";
    if (rings.keptShared() > 0) {
        text += " (";
        text += GroupedThousands(rings.keptShared());
        text += " kept, sharing a point)";
    }
    return text;
}

bool printSummary(const ConversionRequest& request, const ConversionResult& result,
                  const RatioChoice* choice) {
    const ThinSummary& summary = result.summary;
    // Every summary groups its thousands, as the survey and the warnings do. Built step by
    // step: a long chain of + trips a false warning of GCC 12.
    std::string line = "kept ";
    line += GroupedThousands(summary.pointsWritten);
    line += " of ";
    line += counted(summary.pointsRead, " point", " points");
    line += " in ";
    line += counted(summary.segments, " segment", " segments");
    if (result.ringsKeptWhole > 0) {
        line += " (";
        line += counted(result.ringsKeptWhole, " ring", " rings");
        line += " kept whole)";
    }
    if (choice != nullptr) {
        line += ' ';
        line += choice->summary;
    }
    line += leftOutText(request, result.leftOut);
    line += ", wrote ";
    line += outputName(result);
    return PrintError(line);
}

// The errors the run showed its view, printed once it is over.
void printViewErrors(const ConsoleView& view) {
    for (const std::string& error : view.errors()) {
        PrintError(error);
    }
}

int reportOutcome(const CliOptions& options, const ConversionRequest& request,
                  const ConversionResult& result, const ConsoleView& view,
                  const RatioChoice* choice) {
    printViewErrors(view);
    if (result.outcome == ConversionOutcome::SameFile) {
        PrintError("the output \"" + outputName(result) + "\" is the input itself; use -o");
    }
    if (result.outcome != ConversionOutcome::Converted) {
        return kExitFailed;
    }
    for (const std::string& warning : InputWarnings(result.summary, result.inputEnd)) {
        PrintError(warning);
    }
    const bool document = request.inputFormat == Format::GeoJson &&
                          request.format.value_or(Format::GeoJson) == Format::GeoJson;
    if (const auto warning = BrokenRingsWarning(result.ringsAsTheyStand, document)) {
        PrintError(*warning);
    }
    if (!options.quiet && !printSummary(request, result, choice)) {
        return kExitFailed;
    }
    if (result.geometry) {
        for (const std::string& line : GeometryLines(*result.geometry, result.places)) {
            PrintError(line);
        }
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
    const std::string output = OutputPathOf(request);
    return same(output, StandardStream::Output) ? "output" : nullptr;
}

// The input's file name as the picture's title shows it.
std::string inputTitle(const ConversionRequest& request) {
    if (request.inputPath == kStandardStreamName) {
        return kStandardInputName;
    }
    return std::string(FileNameOf(request.inputPath));
}

// How the run chooses its points, as the picture's title and the summary say it.
std::string thinningOf(const CliOptions& options, const ConversionRequest& request) {
    if (request.tolerance) {
        return "within " + HumanDistance(request.tolerance->value, request.tolerance->metres);
    }
    return "1/" + std::to_string(options.ratio);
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
    // Standard input or a pipe can be read once only: the picture then takes the run's points;
    // so does a GeoJSON document, which the picture cannot read.
    if (request.inputPath != kStandardStreamName && RegularFileSize(request.inputPath) &&
        request.inputFormat == Format::Mapgen) {
        input.path = request.inputPath;
    }
    input.thinning = thinningOf(options, request);
    input.separator = request.decimalSeparator;
    return std::make_unique<preview::PreviewFile>(path, std::move(input));
}

// A tolerance without a unit met a file that is not geographic: it is in the file's units.
struct MeasureInFileUnits {};

// One conversion; `inMetres` when a tolerance and a least area are measured in metres and
// square metres, and `retry` when a file that turns out not to be geographic should be tried
// again in its own units.
int convertOnce(const CliOptions& options, const RatioChoice* choice, std::FILE* spooledInput,
                bool inMetres, bool retry) {
    ConversionRequest request = RequestFor(options);
    request.spooledInput = spooledInput;
    if (options.tolerance) {
        request.tolerance = ToleranceRequest{options.tolerance->value, inMetres};
    }
    if (options.minArea) {
        try {
            request.leastArea =
                LeastAreaRequest{measure::LimitInSurveyUnits(*options.minArea, inMetres), inMetres};
        } catch (const std::invalid_argument& error) {
            const std::string output = OutputPathOf(request);
            PrintError(error.what() +
                       (output == kStandardStreamName ? "" : FateOfDestinationAt(output)));
            return kExitFailed;
        }
    }
    std::unique_ptr<preview::PreviewFile> picture;
    try {
        picture = openPreview(options, request);
    } catch (const FileError& error) {
        PrintError(error.what());
        return kExitFailed;
    }
    request.companion = picture.get();
    const RatioChoice within{thinningOf(options, request)};
    ConsoleView view(options.ratio, IsTerminal(stderr), TerminalTakesEscapes(stderr), std::cerr);
    try {
        return reportOutcome(options, request, ConvertFile(request, view), view,
                             request.tolerance ? &within : choice);
    } catch (const measure::NotGeographicError& error) {
        if (retry) {
            throw MeasureInFileUnits{};
        }
        printViewErrors(view);
        return ReportConvertError(InputName(request.inputPath), error, error.destinationFate(),
                                  '.');
    } catch (const EConvertError& error) {
        printViewErrors(view);
        return ReportConvertError(InputName(request.inputPath), error, error.destinationFate(),
                                  request.decimalSeparator);
    }
}

}  // namespace

int RunConversion(const CliOptions& options, const RatioChoice* choice, std::FILE* spooledInput) {
    // A distance or area without a unit is tried in metres and, at the first point beyond
    // geographic ranges, again in the file's units.
    // The tolerance sets the unit where there is one, else the least area.
    const bool unitless = options.tolerance ? !options.tolerance->metres
                          : options.minArea ? !options.minArea->squareMetres
                                            : false;
    try {
        return convertOnce(options, choice, spooledInput, true, unitless);
    } catch (const MeasureInFileUnits&) {
        return convertOnce(options, choice, spooledInput, false, false);
    }
}

std::string InputName(const std::string& inputPath) {
    return InputNameOf(inputPath, inputPath == kStandardStreamName);
}

}  // namespace ostrivel::cli
