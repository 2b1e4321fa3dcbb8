#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "conversion_view.h"
#include "format/geojson_mapgen_text.h"
#include "format/input_format.h"
#include "platform/file_stream.h"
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
    // time alongside, and the engine reads its segments as Mapgen text; both null for Mapgen.
    std::unique_ptr<StreamCursor> cursor;
    std::unique_ptr<GeoJsonMapgenText> geoJson;

    // Whether the regular input is not as it was when it was opened; call before closing.
    bool changed() const { return version && stream->regularFileVersion() != version; }
    // The Mapgen text the engine reads.
    RewindableSource& text() const {
        return geoJson != nullptr ? static_cast<RewindableSource&>(*geoJson) : *stream;
    }
};

// Opens standard input (`standardStream`; `spooled`, when not null, is read in its place, being
// what was read from it before) or the file at `path`, to be read as `format`, a GeoJSON
// document's broken rings known ahead when not null; throws FileError.
RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled = nullptr, InputFormat format = InputFormat::Mapgen,
                      const RingsAsTheyStand* knownRings = nullptr);

// What the input at `path` (or standard input, or what was spooled of it) reads as: GeoJSON by
// the name's .geojson or .json, or by its first byte other than white space; throws FileError
// when it cannot be opened. Standard input that is not spooled is only looked at: what was read
// of it is read again by the run.
InputFormat InputFormatOf(const std::string& path, bool standardStream, std::FILE* spooled);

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

// How far a reader has read its input, for a view's progress.
class ReaderProgress : public InputProgress {
public:
    ReaderProgress(const TextReader& reader, const RunInput& input)
        : reader_(reader), input_(input) {}
    // Of the input itself, not the Mapgen text made of a GeoJSON document.
    std::uint64_t bytesRead() const override {
        return input_.cursor != nullptr ? input_.cursor->offset() : reader_.bytesRead();
    }
    std::optional<std::uint64_t> totalBytes() const override { return input_.size; }

private:
    const TextReader& reader_;
    const RunInput& input_;
};

}  // namespace ostrivel
