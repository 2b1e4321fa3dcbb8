#include "survey_file.h"

#include <limits>

#include "convert_file.h"
#include "format/document_lines.h"
#include "platform/convert_error.h"
#include "platform/file_error.h"
#include "run_input.h"

namespace ostrivel {

namespace {

// One reading of the input. A first one measures in metres unless the first point is not
// geographic, or in both units when the input cannot be read again; a second one in the file's
// units.
SurveyResult surveyOnce(const SurveyRequest& request, ConversionView& view, bool first) {
    const bool standard = request.allowStandardStreams && request.inputPath == kStandardStreamName;
    RunInput input = OpenRunInput(request.inputPath, standard, InputKind::AnyReadable,
                                  request.spooledInput, request.inputFormat);
    const char separator = DecimalSeparatorOf(request.inputFormat, request.decimalSeparator);
    const bool readAgain = request.spooledInput != nullptr || input.size.has_value();
    const measure::SurveyUnits units = !first ? measure::SurveyUnits::FileUnits
                                       : readAgain
                                           ? measure::SurveyUnits::MetresUnlessTheFirstPointIsNot
                                           : measure::SurveyUnits::Both;
    TextReader reader(input.source());
    const ReaderProgress progress(reader, input);
    view.ShowInputOpened(progress);
    measure::RatioSurvey survey(separator, units);
    if (request.onlyWithin) {
        // A limit with a unit is no limit in the file's own units: the choice fails then.
        const double value = request.onlyWithin->value;
        survey.followOnlyWithin(
            value, request.onlyWithin->metres ? std::numeric_limits<double>::infinity() : value);
    }
    SurveyResult result;
    const auto showProgress = [&view](std::uint64_t lineCount) { view.ShowProgress(lineCount); };
    try {
        const InputPositions positions(input, reader, separator);
        result.summary = positions.source().read(survey, showProgress);
    } catch (...) {
        view.ShowPrompt();
        throw;
    }
    view.ShowPrompt();
    if (reader.error()) {
        throw FileError("Cannot read", input.name, reader.error());
    }
    if (input.changed()) {
        throw FileError("Cannot read", input.name, "it changed while it was read");
    }
    result.inputEnd = InputEndOf(reader, input, result.summary.lineCount);
    result.figures = survey.figures();
    if (input.geoJson != nullptr) {
        std::vector<std::uint64_t> lines;
        for (const measure::RatioFigures& ratio : result.figures.ratios) {
            lines.push_back(ratio.deviation.largestLine);
        }
        StreamCursor again(*input.stream);
        result.places = DocumentPlacesOf(again, input.geoJson->ringsAsTheyStand(), lines);
    }
    return result;
}

}  // namespace

SurveyResult SurveyFile(const SurveyRequest& request, ConversionView& view) {
    try {
        return surveyOnce(request, view, true);
    } catch (const measure::NeedsFileUnits&) {
        return surveyOnce(request, view, false);
    }
}

}  // namespace ostrivel
