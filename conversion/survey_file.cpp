#include "survey_file.h"

#include "convert_file.h"
#include "platform/convert_error.h"
#include "platform/file_error.h"
#include "run_input.h"

namespace ostrivel {

SurveyResult SurveyFile(const SurveyRequest& request, ConversionView& view) {
    const bool standard = request.allowStandardStreams && request.inputPath == kStandardStreamName;
    RunInput input =
        OpenRunInput(request.inputPath, standard, InputKind::AnyReadable, request.spooledInput);
    TextReader reader(*input.stream);
    const ReaderProgress progress(reader, input.size);
    view.ShowInputOpened(progress);
    measure::RatioSurvey survey(request.decimalSeparator);
    SurveyResult result;
    const auto showProgress = [&view](std::uint64_t lineCount) { view.ShowProgress(lineCount); };
    try {
        result.summary = ThinMapgen(reader, nullptr, kMinRatio, showProgress,
                                    request.decimalSeparator, scan::BestInstructionSet(), &survey);
    } catch (const EConvertError&) {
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
    return result;
}

}  // namespace ostrivel
