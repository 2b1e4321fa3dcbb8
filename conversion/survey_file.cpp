#include "survey_file.h"

#include <cerrno>

#include "convert_file.h"
#include "platform/convert_error.h"
#include "platform/file_error.h"
#include "run_input.h"

namespace ostrivel {
namespace {

// Reads a source and writes what it reads to a spool file as well.
class SpoolingSource : public ByteSource {
public:
    SpoolingSource(ByteSource& source, std::FILE* spool) : source_(source), spool_(spool) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = source_.read(buffer, size);
        if (spool_ != nullptr && !spoolError_ && std::fwrite(buffer, 1, count, spool_) != count) {
            spoolError_ = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        }
        return count;
    }
    std::error_code error() const override { return source_.error(); }
    std::error_code spoolError() const {
        if (!spoolError_ && spool_ != nullptr && std::fflush(spool_) != 0) {
            return {errno != 0 ? errno : EIO, std::generic_category()};
        }
        return spoolError_;
    }

private:
    ByteSource& source_;
    std::FILE* spool_;
    std::error_code spoolError_;
};

}  // namespace

SurveyResult SurveyFile(const SurveyRequest& request, ConversionView& view) {
    const bool standard = request.allowStandardStreams && request.inputPath == kStandardStreamName;
    RunInput input = OpenRunInput(request.inputPath, standard, InputKind::AnyReadable);
    SpoolingSource source(*input.stream, request.spool);
    TextReader reader(source);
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
    if (const std::error_code error = source.spoolError()) {
        throw FileError("Cannot write", "a scratch copy of " + input.name, error);
    }
    result.inputEnd = InputEndOf(reader, input, result.summary.lineCount);
    result.figures = survey.figures();
    return result;
}

}  // namespace ostrivel
