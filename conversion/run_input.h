#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "conversion_view.h"
#include "format/document_positions.h"
#include "format/formats.h"
#include "format/geojson_segments.h"
#include "platform/file_stream.h"
#include "platform/output_file.h"
#include "platform/standard_streams.h"
#include "platform/stream_cursor.h"
#include "platform/text_stream.h"

namespace ostrivel {

// The input of a run, open for reading, with what tells whether it changed while it was read.
struct RunInput {
    std::string name;  // as messages show it: the path, or "standard input"
    std::unique_ptr<FileStream> stream;
    std::optional<std::uint64_t> size;  // of a regular file
    // The regular input's size and last change when it was opened, to tell one that changed
    // while it was read (truncated, rewritten) from one read whole.
    std::optional<FileVersion> version;

    // A GeoJSON document is read through a cursor of its own, so that it can be read a second
    // time alongside, as segments; both null for Mapgen.
    std::unique_ptr<StreamCursor> cursor;
    std::unique_ptr<GeoJsonSegments> geoJson;

    // Whether the regular input is not as it was when it was opened; call before closing.
    bool changed() const { return version && stream->regularFileVersion() != version; }
    // What the run's reader reads: a Mapgen input's bytes; of a document, read by its segments,
    // only its error.
    RewindableSource& source() const {
        return cursor != nullptr ? static_cast<RewindableSource&>(*cursor) : *stream;
    }
};

// The input as messages name it: the path, or "standard input".
inline std::string InputNameOf(const std::string& path, bool standardStream) {
    return standardStream ? std::string(kStandardInputName) : path;
}

// Opens standard input (`standardStream`) or the file at `path`, to be read as `format`, a
// GeoJSON document's broken rings known ahead when not null; `spooled`, when not null, is read
// in its place, being what was read of it before. Throws FileError.
RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled = nullptr, Format format = Format::Mapgen,
                      const RingsAsTheyStand* knownRings = nullptr);

// An input as a run takes it, recognised by its name or its first byte that counts. One that
// can be read only once (standard input, a pipe, a FIFO, /dev/fd/N) is copied whole to a
// scratch file first when the run or the format's reader reads it twice, or when it is no
// standard input: only standard input's first bytes can be looked at and handed back.
struct PreparedInput {
    ScratchFile spool{nullptr, &std::fclose};  // null for an input read as it is
    Format format = Format::Mapgen;
};

// Prepares standard input (`standardStream`) or the file at `path` for a run that reads it
// twice when `readsTwice`; `spooled`, when not null, is what was spooled of it before, and is
// looked at only. A copy is kept beside `scratchBeside`. Throws FileError when the copy cannot
// be made; an input that cannot be opened is left for the run to say so.
PreparedInput PrepareInput(const std::string& path, bool standardStream, InputKind kind,
                           std::FILE* spooled, const std::string& scratchBeside, bool readsTwice);

// Where a run that writes to `outputPath` keeps its scratch files: beside it, or in the working
// folder when it is empty (the default beside the input) or standard output.
std::string ScratchBesideFor(const std::string& outputPath, bool standardOutput);

// What a run found of its input's end that the format's rules pass over without a word.
struct InputEnd {
    // A SUB byte ended the text: where, in raw bytes, and on which line.
    std::optional<std::uint64_t> substituteOffset;
    std::uint64_t substituteLine = 0;
    // The size of a regular input, to tell how much stood after it; none for a stream.
    std::optional<std::uint64_t> inputSize;
};

// What `reader` found of the end of `input`, read to line `lineCount`.
inline InputEnd InputEndOf(const TextReader& reader, const RunInput& input,
                           std::uint64_t lineCount) {
    return {reader.substituteOffset(), lineCount + 1, input.size};
}

// The positions of an open input as every consumer takes them: a document's segments (telling
// `places`, when not null, on the reading the output is written from), else the Mapgen text
// read first through the run's `reader`.
class InputPositions {
public:
    InputPositions(RunInput& input, TextReader& reader, char separator,
                   DocumentPlaces* places = nullptr) {
        if (input.geoJson != nullptr) {
            source_ = &document_.emplace(*input.geoJson, places);
        } else {
            source_ = &mapgen_.emplace(reader, *input.stream, separator);
        }
    }
    InputPositions(const InputPositions&) = delete;
    InputPositions& operator=(const InputPositions&) = delete;

    PositionSource& source() const { return *source_; }

private:
    std::optional<MapgenPositions> mapgen_;
    std::optional<DocumentPositions> document_;
    PositionSource* source_ = nullptr;
};

// How far a reader has read its input, for a view's progress.
class ReaderProgress : public InputProgress {
public:
    ReaderProgress(const TextReader& reader, const RunInput& input)
        : reader_(reader), input_(input) {}
    // Of the input itself, however its reader takes it.
    std::uint64_t bytesRead() const override {
        return input_.cursor != nullptr ? input_.cursor->offset() : reader_.bytesRead();
    }
    std::optional<std::uint64_t> totalBytes() const override { return input_.size; }

private:
    const TextReader& reader_;
    const RunInput& input_;
};

}  // namespace ostrivel
