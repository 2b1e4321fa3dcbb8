/*
 * Surveys an input, then either reports the figures or uses them to choose a conversion's ratio.
 * Both commands go through survey(), which has already printed the reason when it gives no result,
 * so they only return the failed status. RunWithinDeviation then brings the limit into the
 * survey's units, searches the ratios and hands the choice to RunConversion along with the same
 * spooled input.
 */
#include "survey_command.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "console_view.h"
#include "conversion/grouped_number.h"
#include "conversion/survey_file.h"
#include "convert_command.h"
#include "input_warnings.h"
#include "messages.h"
#include "place_text.h"
#include "platform/convert_error.h"
#include "platform/decimal_separator.h"
#include "platform/file_error.h"
#include "platform/native_path.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "survey_report.h"

namespace ostrivel::cli {
namespace {

// Surveys `request` with progress on a terminal; prints what stops it and gives none then.
// `fate` is what a stop leaves of the output a conversion would have written.
std::optional<SurveyResult> survey(const SurveyRequest& request, const std::string& fate) {
    ConsoleView view(kMinRatio, IsTerminal(stderr), TerminalTakesEscapes(stderr), std::cerr);
    try {
        return SurveyFile(request, view);
    } catch (const FileError& error) {
        // `fate` is appended without a separator, so it must bring its own; an empty one leaves
        // the message as it is.
        PrintError(error.what() + fate);
    } catch (const EConvertError& error) {
        ReportConvertError(InputName(request.inputPath), error, fate, request.decimalSeparator);
    }
    return std::nullopt;
}

SurveyRequest surveyRequestFor(const CliOptions& options) {
    SurveyRequest request;
    request.inputPath = WithNativeSeparators(options.input);
    request.decimalSeparator = LocaleDecimalSeparator();
    request.allowStandardStreams = true;
    request.inputFormat = options.inputFormat.value_or(Format::Mapgen);
    return request;
}

void printWarnings(const SurveyResult& result) {
    for (const std::string& warning : InputWarnings(result.summary, result.inputEnd)) {
        PrintError(warning);
    }
}

// The largest ratio whose largest deviation is at most `limit`; none when even 1/2 strays
// further.
std::optional<int> largestRatioWithin(const measure::SurveyFigures& figures, double limit) {
    // Going down from the top, the first fit is the largest, with no need for deviations to grow
    // with the ratio. With a limit of 800, deviations of 700 at 1/6 and 900 at 1/5 still give 1/6
    // if all larger ratios exceed the limit. A deviation equal to the limit fits.
    for (int ratio = kMaxRatio; ratio >= kMinRatio; --ratio) {
        if (figures.at(ratio).deviation.largest <= limit) {
            return ratio;
        }
    }
    return std::nullopt;
}

RatioChoice choiceOf(const measure::SurveyFigures& figures, const InputPlaces& places, int ratio) {
    const measure::DeviationFigures& deviation = figures.at(ratio).deviation;
    std::string said = "at 1/" + std::to_string(ratio);
    if (deviation.largestLine == 0) {
        return {said + " (no point left out)"};
    }
    return {said + " (largest deviation " + HumanDistance(deviation.largest, figures.geographic) +
            ", " + PlaceText(places.at(deviation.largestLine)) + ")"};
}

// What a failed choice leaves of the output a conversion would have written.
std::string fateOfOutput(const CliOptions& options) {
    const ConversionRequest request = RequestFor(options);
    // Standard output has no destination file whose state could be told.
    if (request.outputPath == kStandardStreamName) {
        return "";
    }
    return FateOfDestinationAt(OutputPathOf(request));
}

}  // namespace

int RunSurvey(const CliOptions& options, std::FILE* spooledInput) {
    SurveyRequest request = surveyRequestFor(options);
    request.spooledInput = spooledInput;
    // A plain survey writes no converted output, so its errors have no fate to add.
    const std::optional<SurveyResult> result = survey(request, "");
    if (!result) {
        return kExitFailed;
    }
    printWarnings(*result);
    // The JSON takes the input as it was given on the command line, while the table takes the name
    // that messages use.
    const std::string text = options.json
                                 ? SurveyJson(options.input, result->figures, result->places)
                                 : SurveyTable(InputName(WithNativeSeparators(options.input)),
                                               result->figures, result->places);
    return PrintToStandardOutput(text);
}

int RunWithinDeviation(const CliOptions& options, std::FILE* spooledInput) {
    SurveyRequest request = surveyRequestFor(options);
    request.onlyWithin = options.maxDeviation;
    request.spooledInput = spooledInput;
    // Worked out before the survey, because every failure from here up to the conversion adds it
    // to its message.
    const std::string fate = fateOfOutput(options);
    const std::optional<SurveyResult> result = survey(request, fate);
    if (!result) {
        return kExitFailed;
    }
    const measure::SurveyFigures& figures = result->figures;
    double limit = 0;
    try {
        // The limit can be converted only now: whether the input is geographic is known from the
        // survey's figures.
        limit = measure::LimitInSurveyUnits(*options.maxDeviation, figures.geographic);
    } catch (const std::invalid_argument& error) {
        PrintError(error.what() + fate);
        return kExitFailed;
    }
    const std::optional<int> ratio = largestRatioWithin(figures, limit);
    if (!ratio) {
        // Reached only when the deviation at kMinRatio is above the limit, so the message can name
        // the place that strays furthest there.
        const measure::DeviationFigures& two = figures.at(kMinRatio).deviation;
        PrintError("even 1/2 moves " + PlaceText(result->places.at(two.largestLine)) + " by " +
                   HumanDistance(two.largest, figures.geographic) + ", more than " +
                   HumanDistance(limit, figures.geographic) + fate);
        return kExitFailed;
    }
    // The options are const, so the ratio goes into a copy; RunConversion passes it on through its
    // ConsoleView. The survey's input warnings are not printed in this function, since a
    // successful conversion prints its own and they would appear twice.
    CliOptions chosen = options;
    chosen.ratio = *ratio;
    const RatioChoice choice = choiceOf(figures, result->places, *ratio);
    return RunConversion(chosen, &choice, spooledInput);
}

}  // namespace ostrivel::cli
