#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "conversion_view.h"
#include "platform/file_stream.h"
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

    // Whether the regular input is not as it was when it was opened; call before closing.
    bool changed() const { return version && stream->regularFileVersion() != version; }
};

// Opens standard input (`standardStream`; `spooled`, when not null, is read in its place, being
// what was read from it before) or the file at `path`; throws FileError.
RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled = nullptr);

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
    ReaderProgress(const TextReader& reader, std::optional<std::uint64_t> size)
        : reader_(reader), size_(size) {}
    std::uint64_t bytesRead() const override { return reader_.bytesRead(); }
    std::optional<std::uint64_t> totalBytes() const override { return size_; }

private:
    const TextReader& reader_;
    std::optional<std::uint64_t> size_;
};

}  // namespace ostrivel
