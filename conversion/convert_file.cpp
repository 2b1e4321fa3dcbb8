#include "convert_file.h"

#include <memory>
#include <optional>

#include "../platform/convert_error.h"
#include "../platform/file_error.h"
#include "../platform/same_file.h"
#include "output_path.h"

namespace ostrivel {
namespace {

struct OpenFile {
    std::string name;  // as messages show it
    std::unique_ptr<FileStream> stream;
};

struct OpenFiles {
    OpenFile input;
    OpenFile output;
    std::optional<std::uint64_t> inputSize;
};

class ReaderProgress : public InputProgress {
public:
    ReaderProgress(const TextReader& reader, std::optional<std::uint64_t> size)
        : reader_(reader), size_(size) {}
    std::uint64_t bytesRead() const override { return reader_.bytesRead(); }
    std::optional<std::uint64_t> totalBytes() const override { return size_; }

private:
    const TextReader& reader_;
    std::optional<std::uint64_t> size_;
};

bool isStandardStream(const ConversionRequest& request, const std::string& path) {
    return request.allowStandardStreams && path == kStandardStreamName;
}

OpenFile openInput(const ConversionRequest& request) {
    if (isStandardStream(request, request.inputPath)) {
        return {"standard input", StandardInput()};
    }
    return {request.inputPath, OpenInputFile(request.inputPath, request.inputKind)};
}

OpenFile openOutput(const ConversionRequest& request, const std::string& outputPath) {
    if (isStandardStream(request, outputPath)) {
        return {"standard output", StandardOutput()};
    }
    return {outputPath, CreateOutputFile(outputPath)};
}

// Puts the view back and closes both files; tells the view of any read or write failure.
bool finishRun(OpenFiles& files, TextReader& reader, TextWriter& writer, ConversionView& view) {
    view.SetControlsEnabled(true);
    files.input.stream->close();
    view.ShowPrompt();
    const bool written = writer.close();
    bool ok = true;
    if (reader.error()) {
        view.ShowError(FileError("Cannot read", files.input.name, reader.error()).what());
        ok = false;
    }
    if (!written) {
        view.ShowError(FileError("Cannot write", files.output.name, writer.error()).what());
        ok = false;
    }
    return ok;
}

// Thins the open input into the open output; false when reading or writing failed.
bool runThinning(OpenFiles& files, ConversionView& view, char decimalSeparator,
                 ThinSummary& summary) {
    TextReader reader(*files.input.stream);
    TextWriter writer(*files.output.stream);
    const ReaderProgress progress(reader, files.inputSize);
    view.ShowInputOpened(progress);
    view.SetControlsEnabled(false);
    try {
        const auto showProgress = [&view](std::uint64_t lineCount) {
            view.ShowProgress(lineCount);
        };
        summary = ThinMapgen(reader, &writer, view.RatioPosition(), showProgress, decimalSeparator);
    } catch (const EConvertError&) {
        finishRun(files, reader, writer, view);
        throw;
    }
    return finishRun(files, reader, writer, view);
}

}  // namespace

ConversionResult ConvertFile(const ConversionRequest& request, ConversionView& view) {
    ConversionResult result;
    result.outputPath =
        request.outputPath.empty() ? OutputPathFor(request.inputPath) : request.outputPath;
    const bool namesFiles = !isStandardStream(request, request.inputPath) &&
                            !isStandardStream(request, result.outputPath);
    if (namesFiles && IsSameFile(result.outputPath, request.inputPath)) {
        view.ShowError(kSameFileMessage);
        result.outcome = ConversionOutcome::SameFile;
        return result;
    }
    OpenFiles files;
    try {
        files.input = openInput(request);
        files.output = openOutput(request, result.outputPath);
    } catch (const FileError& error) {
        view.ShowError(error.what());
        return result;
    }
    if (!isStandardStream(request, request.inputPath)) {
        files.inputSize = RegularFileSize(request.inputPath);
    }
    const bool complete = runThinning(files, view, request.decimalSeparator, result.summary);
    result.outcome = complete ? ConversionOutcome::Converted : ConversionOutcome::Failed;
    return result;
}

ConversionResult ConvertFile(const std::string& path, ConversionView& view, char decimalSeparator) {
    ConversionRequest request;
    request.inputPath = path;
    request.decimalSeparator = decimalSeparator;
    return ConvertFile(request, view);
}

}  // namespace ostrivel
