#include "convert_file.h"

#include <memory>
#include <optional>
#include <vector>

#include "format/document_lines.h"
#include "format/document_positions.h"
#include "format/format_sink.h"
#include "format/geojson_document.h"
#include "format/value_check.h"
#include "measure/small_rings.h"
#include "measure/valid_thinning.h"
#include "platform/convert_error.h"
#include "platform/file_dir.h"
#include "platform/file_error.h"
#include "platform/output_file.h"
#include "platform/same_file.h"
#include "platform/standard_streams.h"
#include "run_input.h"
#include "thinning/field_buffer.h"
#include "thinning/mapgen_line_writer.h"
#include "thinning/ratio_thinning.h"
#include "thinning/thinning_ratio.h"

namespace ostrivel {
namespace {

// A GeoJSON ring not closed shows it only at its end, when the run has read it as a segment:
// the run stops, having changed nothing, and starts again knowing `rings`.
class OpenRingsFound : public EConvertError {
public:
    explicit OpenRingsFound(RingsAsTheyStand found)
        : EConvertError("a ring not closed was read as a segment", ""), rings(std::move(found)) {}
    RingsAsTheyStand rings;
};

struct OpenFiles {
    RunInput input;
    std::unique_ptr<OutputFile> output;
    // What the run's Mapgen text goes through to become another format; null for Mapgen.
    std::unique_ptr<ByteSink> format;
    // A GeoJSON document written again, thinned, from one more reading of it, which copies,
    // told where positions stand by the run's reading the output is written from; then what
    // the run writes as Mapgen text goes nowhere.
    DocumentPlaces documentPlaces;
    std::unique_ptr<StreamCursor> documentCopied;
    std::unique_ptr<GeoJsonDocumentWriter> document;
    // Where a reading of the document tells its places: only its writer takes them.
    DocumentPlaces* writerPlaces() { return document != nullptr ? &documentPlaces : nullptr; }
    ByteSink& sink() const {
        if (document != nullptr) {
            return *document;
        }
        return format != nullptr ? *format : *output;
    }
};

bool isStandardStream(const ConversionRequest& request, const std::string& path) {
    return request.allowStandardStreams && path == kStandardStreamName;
}

// What a run that stops before it opens its output says of it.
std::string fateBeforeOpening(const ConversionRequest& request) {
    const std::string output = OutputPathOf(request);
    return isStandardStream(request, output) ? "" : FateOfDestinationAt(output);
}

// Whether writing `outputPath` would destroy the input, by name or by what a standard stream
// is open on.
bool outputIsInput(const ConversionRequest& request, const std::string& outputPath) {
    const bool inputIsStream = isStandardStream(request, request.inputPath);
    const bool outputIsStream = isStandardStream(request, outputPath);
    if (inputIsStream && outputIsStream) {
        return StandardStreamsShareAFile();
    }
    if (inputIsStream) {
        return IsSameFile(outputPath, StandardStream::Input);
    }
    if (outputIsStream) {
        return IsSameFile(request.inputPath, StandardStream::Output);
    }
    return IsSameFile(outputPath, request.inputPath);
}

std::unique_ptr<OutputFile> openOutput(const ConversionRequest& request,
                                       const std::string& outputPath) {
    if (isStandardStream(request, outputPath)) {
        return StandardOutputFile();
    }
    return CreateOutputFile(outputPath);
}

// Why the run's output cannot stand: a read or write failure, or a failed replacement.
std::vector<std::string> runFailures(const OpenFiles& files, const TextReader& reader,
                                     bool inputChanged, const TextWriter& writer, bool written) {
    std::vector<std::string> failures;
    if (reader.error()) {
        failures.emplace_back(FileError("Cannot read", files.input.name, reader.error()).what());
    } else if (inputChanged) {
        failures.emplace_back(
            FileError("Cannot read", files.input.name, "it changed while it was read").what());
    }
    if (!written) {
        failures.emplace_back(
            FileError("Cannot write", files.output->name(), writer.error()).what());
    }
    return failures;
}

// Completes the companion of a run whose output can stand; the failure when it cannot.
std::vector<std::string> finishCompanion(RunCompanion* companion, const ThinSummary& summary) {
    try {
        if (companion != nullptr) {
            companion->finish(summary);
        }
        return {};
    } catch (const FileError& error) {
        return {error.what()};
    }
}

// Throws away what the run wrote aside; a stream keeps what it was sent.
void discardRun(OpenFiles& files, RunCompanion* companion) {
    if (companion != nullptr) {
        companion->discard();
    }
    files.output->discard();
}

// Puts the run's files in place, the companion first: when it cannot be, nothing has changed
// yet. The failure, ending with what is left of both, when one cannot be.
std::vector<std::string> commitRun(OpenFiles& files, RunCompanion* companion) {
    // All of the run's files are put in place, or none: an interrupt waits for the end.
    const InterruptsHeld held;
    PauseForTest("commit");
    const std::string outputFate = files.output->fateOfDestination();
    if (companion != nullptr) {
        try {
            companion->commit();
        } catch (const FileError& error) {
            return {error.what() + outputFate};
        }
    }
    if (files.output->commit()) {
        return {};
    }
    std::string failure =
        FileError("Cannot replace", files.output->name(), files.output->error()).what();
    failure += outputFate;
    if (companion != nullptr) {
        failure += "; " + DestinationWritten(companion->name());
    }
    return {failure};
}

// Puts the view back and closes both files. The output replaces the old one only when the
// whole input was read and everything written; otherwise the old one stays and the view is
// told why. `converted` is null for a run that stopped at a bad number: what it wrote before
// is no whole coastline, and it is thrown away with the companion.
bool finishRun(OpenFiles& files, TextReader& reader, TextWriter& writer, ConversionView& view,
               RunCompanion* companion, const ThinSummary* converted) {
    PauseForTest("end-of-input");
    view.SetControlsEnabled(true);
    const bool inputChanged = files.input.changed();
    files.input.stream->close();
    view.ShowPrompt();
    const bool written = writer.close();
    std::vector<std::string> failures = runFailures(files, reader, inputChanged, writer, written);
    if (converted == nullptr) {
        discardRun(files, companion);
        return false;
    }
    if (failures.empty()) {
        failures = finishCompanion(companion, *converted);
    }
    if (failures.empty()) {
        failures = commitRun(files, companion);
        if (failures.empty()) {
            return true;
        }
    } else {
        failures.back() += files.output->fateOfDestination();
    }
    discardRun(files, companion);
    for (const std::string& failure : failures) {
        view.ShowError(failure);
    }
    return false;
}

// Whether the run tells its output's writer which segments are holes: a format that takes them,
// from one that has them.
bool takesHoles(const ConversionRequest& request) {
    return request.inputFormat == Format::GeoJson && FactsOf(*request.format).takesHoles;
}

// The run itself: at the view's ratio, the engine reading, validating and writing, with
// `check` told of its points when asked; or to the request's tolerance, into valid geometry,
// the input read again for that.
void thin(TextReader& reader, OpenFiles& files, TextWriter& writer,
          const ConversionRequest& request, ConversionView& view, const LineHook& showProgress,
          PointSink* points, GeometryCheck* check, ConversionResult& result) {
    const char separator = request.decimalSeparator;
    if (request.tolerance) {
        // The coordinates read are kept beside the output, which may be written there.
        const std::string scratchBeside =
            ScratchBesideFor(result.outputPath, isStandardStream(request, result.outputPath));
        const InputPositions input(files.input, reader, separator, files.writerPlaces());
        WrittenSegments written{std::nullopt, &result.leftOut, takesHoles(request)};
        if (request.leastArea) {
            written.leastArea = request.leastArea->value;
        }
        ValidThinning thinned = ThinToValidTolerance(
            input.source(), writer, request.tolerance->value, request.tolerance->metres, separator,
            showProgress, points, request.checkGeometry, scratchBeside, written);
        result.summary = thinned.summary;
        result.repair = thinned.repair;
        result.geometry = thinned.geometry;
        return;
    }
    result.summary = ThinMapgen(reader, &writer, view.RatioPosition(), showProgress, separator,
                                scan::BestInstructionSet(), points);
    if (check != nullptr) {
        result.geometry = check->report();
    }
}

// The rings below the request's least area that share no position, from a reading of their
// own before the one written from.
LeftOutRings findSmallRings(PositionSource& positions, const ConversionRequest& request,
                            const std::string& scratchBeside, const LineHook& showProgress) {
    SmallRingReading reading(request.leastArea->value, request.leastArea->metres,
                             request.decimalSeparator, scratchBeside);
    positions.read(reading, showProgress);
    LeftOutRings rings = reading.leftOut();
    if (!positions.rewind()) {
        // The run's reader reports why.
        return {};
    }
    return rings;
}

// At a ratio from the input's positions, with no text between: a document's segments, or any
// input that leaves small rings out, found by a reading before. Into the document written
// again or, for another format, its Mapgen text.
void thinPositionsAtRatio(TextReader& reader, OpenFiles& files, TextWriter& writer,
                          const ConversionRequest& request, int ratio, const LineHook& showProgress,
                          PointSink* points, ConversionResult& result) {
    const InputPositions input(files.input, reader, request.decimalSeparator, files.writerPlaces());
    PositionSource& positions = input.source();
    if (request.leastArea) {
        result.leftOut = findSmallRings(
            positions, request,
            ScratchBesideFor(result.outputPath, isStandardStream(request, result.outputPath)),
            showProgress);
    }
    std::optional<MapgenLineWriter> lines;
    PointSink& written = files.document != nullptr
                             ? *points
                             : lines.emplace(writer, points, &result.leftOut,
                                             takesHoles(request) ? &positions : nullptr);
    RatioThinning thinning(ratio, written);
    positions.writingNext();
    result.summary = positions.read(thinning, showProgress);
    result.summary.pointsWritten = lines ? lines->written() : thinning.pointsWritten();
}

// The places in a GeoJSON input that lines its reading counted stand for.
InputPlaces reportPlaces(const OpenFiles& files, const std::vector<std::uint64_t>& lines) {
    StreamCursor again(*files.input.stream);
    return DocumentPlacesOf(again, files.input.geoJson->ringsAsTheyStand(), lines);
}

// An error of the measure at a line a GeoJSON input's reading counted, told at the
// position's place in the document, the text it quotes of the line as the document holds it.
void toDocumentPlace(const OpenFiles& files, EConvertError& error) {
    StreamCursor again(*files.input.stream);
    const std::optional<DocumentPosition> position =
        DocumentPositionAt(again, files.input.geoJson->ringsAsTheyStand(), error.lineNumber());
    if (!position) {
        const InputPlace place = reportPlaces(files, {error.lineNumber()}).at(error.lineNumber());
        error.setLineNumber(place.line);
        error.setColumnNumber(place.column);
        error.setFeature(place.feature);
        return;
    }
    std::string message = error.what();
    const std::string quoted = "'" + error.fieldText() + "'";
    if (const std::size_t at = message.find(quoted); at != std::string::npos) {
        message.replace(at, quoted.size(), "'" + CutForMessage(position->text) + "'");
        error.setMessage(message);
    }
    error.setLineNumber(position->place.line);
    error.setColumnNumber(position->place.column);
    error.setFeature(position->place.feature);
}

// Thins the open input into the open output; false when reading or writing failed. An invalid
// number leaves the old output as it was and passes on, saying so.
bool runThinning(OpenFiles& files, ConversionView& view, const ConversionRequest& request,
                 ConversionResult& result) {
    ThinSummary& summary = result.summary;
    TextReader reader(files.input.source());
    TextWriter writer(files.sink());
    const ReaderProgress progress(reader, files.input);
    view.ShowInputOpened(progress);
    view.SetControlsEnabled(false);
    RunCompanion* const companion = request.companion;
    try {
        const LineHook showProgress = [&view](std::uint64_t lineCount) {
            view.ShowProgress(lineCount);
        };
        PointSink* points = companion != nullptr ? companion->points() : nullptr;
        // At a ratio, the geometry written, as a document writes it: after its own choices.
        std::optional<GeometryCheck> check;
        if (request.checkGeometry && !request.tolerance) {
            points = &check.emplace(
                request.decimalSeparator, points,
                ScratchBesideFor(result.outputPath, isStandardStream(request, result.outputPath)));
        }
        // A format of doubles cannot take every value the number rule accepts.
        std::optional<FormatValueCheck> valueCheck;
        if (files.document == nullptr && request.format != Format::Mapgen) {
            valueCheck.emplace(std::string(FactsOf(*request.format).displayName),
                               request.decimalSeparator, points);
            points = &*valueCheck;
        }
        // What follows the output's writer sees only what it wrote.
        std::optional<RingFilter> written;
        if (request.leastArea && files.document == nullptr) {
            points = &written.emplace(result.leftOut, points);
        }
        if (files.document != nullptr) {
            files.document->passOnTo(points);
            files.document->leaveOut(&result.leftOut);
            points = files.document.get();
        }
        if ((files.input.geoJson != nullptr || request.leastArea) && !request.tolerance) {
            thinPositionsAtRatio(reader, files, writer, request, view.RatioPosition(), showProgress,
                                 points, result);
            if (check) {
                result.geometry = check->report();
            }
        } else {
            thin(reader, files, writer, request, view, showProgress, points,
                 check ? &*check : nullptr, result);
        }
        if (files.input.geoJson != nullptr) {
            if (files.input.geoJson->openRingsRead() > 0) {
                throw OpenRingsFound(files.input.geoJson->allBrokenRings());
            }
            result.ringsAsTheyStand = files.input.geoJson->ringsAsTheyStand();
        }
        if (files.document != nullptr) {
            summary.pointsWritten = files.document->positionsWritten();
            result.ringsKeptWhole = files.document->ringsKeptWhole();
        }
        if (result.geometry && files.input.geoJson != nullptr) {
            const validity::GeometryReport& report = *result.geometry;
            result.places =
                reportPlaces(files, {report.firstCollapsedLine, report.firstCrossingLine,
                                     report.firstLineCrossingLine, report.firstMeetingLine,
                                     report.firstPartedLine});
        }
    } catch (const OpenRingsFound&) {
        finishRun(files, reader, writer, view, companion, nullptr);
        throw;
    } catch (const FileError& error) {
        // A scratch file the check needs could not be made or written.
        finishRun(files, reader, writer, view, companion, nullptr);
        view.ShowError(error.what() + files.output->fateOfDestination());
        return false;
    } catch (EConvertError& error) {
        // A document's own errors tell their place; the measure's, a line its reading counted.
        if (files.input.geoJson != nullptr && error.columnNumber() == 0) {
            toDocumentPlace(files, error);
        }
        finishRun(files, reader, writer, view, companion, nullptr);
        error.setDestinationFate(files.output->fateOfDestination());
        throw;
    }
    result.inputEnd = InputEndOf(reader, files.input, summary.lineCount);
    return finishRun(files, reader, writer, view, companion, &summary);
}

// A GeoJSON document's rings that break the rules, all of them, from a reading of its own.
RingsAsTheyStand brokenRingsOf(const RunInput& input) {
    StreamCursor cursor(*input.stream);
    GeoJsonSegments segments(cursor);
    while (segments.next().place.event != GeoJsonScanner::Event::End) {
    }
    return segments.allBrokenRings();
}

// Where a GeoJSON document goes when it is written again, thinned, as the same document: told
// where each position stands by the reading it is written from. A ratio may leave a ring fewer
// than four positions, which it is written whole for; a distance's repair holds every ring to
// four already.
void openDocument(OpenFiles& files, const ConversionRequest& request) {
    files.documentCopied = std::make_unique<StreamCursor>(*files.input.stream);
    files.document = std::make_unique<GeoJsonDocumentWriter>(
        files.documentPlaces, *files.documentCopied, *files.output, !request.tolerance);
}

// The conversion of a prepared request.
ConversionResult convertPrepared(const ConversionRequest& request, ConversionView& view) {
    ConversionResult result;
    result.outputPath = OutputPathOf(request);
    if (outputIsInput(request, result.outputPath)) {
        view.ShowError(kSameFileMessage);
        result.outcome = ConversionOutcome::SameFile;
        return result;
    }
    OpenFiles files;
    const bool direct = isStandardStream(request, result.outputPath);
    try {
        files.input = OpenRunInput(request.inputPath, isStandardStream(request, request.inputPath),
                                   request.inputKind, request.spooledInput, *request.inputFormat,
                                   request.ringsAsTheyStand);
    } catch (const FileError& error) {
        view.ShowError(error.what() + fateBeforeOpening(request));
        return result;
    }
    try {
        files.output = openOutput(request, result.outputPath);
        // A run that finds a ring not closed starts again, and what a stream was sent cannot
        // be taken back: for one, the rings are found by a reading before.
        if (files.input.geoJson != nullptr && request.ringsAsTheyStand == nullptr &&
            !files.output->writesAside()) {
            const RingsAsTheyStand found = brokenRingsOf(files.input);
            files.input.geoJson = std::make_unique<GeoJsonSegments>(*files.input.cursor, &found);
        }
        if (request.inputFormat == Format::GeoJson && request.format == Format::GeoJson) {
            openDocument(files, request);
        } else {
            files.format = FormatSinkFor(*request.format, *files.output, request.decimalSeparator,
                                         ScratchBesideFor(result.outputPath, direct));
        }
    } catch (const FileError& error) {
        view.ShowError(error.what());
        return result;
    }
    const bool complete = runThinning(files, view, request, result);
    result.outcome = complete ? ConversionOutcome::Converted : ConversionOutcome::Failed;
    return result;
}

// The same, started again once when it finds a ring not closed; a second find means the input
// changed under it.
ConversionResult convertKnowingRings(const ConversionRequest& request, ConversionView& view) {
    try {
        return convertPrepared(request, view);
    } catch (const OpenRingsFound& found) {
        if (request.ringsAsTheyStand != nullptr) {
            const FileError changed(
                "Cannot read",
                InputNameOf(request.inputPath, isStandardStream(request, request.inputPath)),
                "it changed while it was read");
            view.ShowError(changed.what() + fateBeforeOpening(request));
            return {};
        }
        ConversionRequest knowing = request;
        knowing.ringsAsTheyStand = &found.rings;
        return convertPrepared(knowing, view);
    }
}

}  // namespace

ConversionRequest PreparedRequest(const ConversionRequest& request, ScratchFile& spool,
                                  bool readsTwice) {
    ConversionRequest prepared = request;
    if (!prepared.inputFormat) {
        const bool standardOutput = isStandardStream(request, request.outputPath);
        PreparedInput input = PrepareInput(
            request.inputPath, isStandardStream(request, request.inputPath), request.inputKind,
            request.spooledInput, ScratchBesideFor(request.outputPath, standardOutput), readsTwice);
        if (input.spool) {
            spool = std::move(input.spool);
            prepared.spooledInput = spool.get();
        }
        prepared.inputFormat = input.format;
    }
    if (!prepared.format) {
        prepared.format = prepared.inputFormat;
    }
    prepared.decimalSeparator = DecimalSeparatorOf(*prepared.inputFormat, request.decimalSeparator);
    return prepared;
}

ConversionResult ConvertFile(const ConversionRequest& request, ConversionView& view) {
    ScratchFile spool(nullptr, &std::fclose);
    ConversionRequest prepared;
    try {
        // Thinning to a distance reads its input again to put points back, and a least area
        // reads it first to find the rings to leave out.
        prepared = PreparedRequest(request, spool,
                                   request.tolerance.has_value() || request.leastArea.has_value());
    } catch (const FileError& error) {
        view.ShowError(error.what() + fateBeforeOpening(request));
        return {};
    }
    return convertKnowingRings(prepared, view);
}

std::string OutputPathOf(const ConversionRequest& request) {
    if (!request.outputPath.empty()) {
        return request.outputPath;
    }
    const Format format = request.format.value_or(request.inputFormat.value_or(Format::Mapgen));
    return OutputPathFor(request.inputPath, std::string(FactsOf(format).outputName));
}

}  // namespace ostrivel
