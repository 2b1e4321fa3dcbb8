#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "byte_stream.h"

namespace ostrivel {

// What tells whether a file was changed: two looks that differ mean it was.
struct FileVersion {
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};

// A file opened in binary mode: the text-mode rules are TextReader's and TextWriter's.
// Standard input and output are wrapped as well; they are flushed but not closed.
class FileStream : public RewindableSource, public ByteSink {
public:
    enum class Direction { Read, Write };

    FileStream(std::FILE* file, Direction direction, bool owned);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;
    bool write(const char* data, std::size_t size) override;
    bool close() override;
    std::error_code error() const override { return error_; }

    bool rewind() override;
    // Reads up to `size` bytes from `offset` on, wherever the stream stood; 0 at the end or
    // after a failure (see error()). Two readers can so share one file, each at its own place.
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size);

    // The size and last change of the regular file the stream is open on, as they are now;
    // none for pipes, devices and closed streams.
    std::optional<FileVersion> regularFileVersion() const;

    // Bytes to hand out before the file's own, once.
    void replayFirst(std::string bytes) { replay_ = std::move(bytes); }

private:
    bool fail();

    std::FILE* file_;
    // Bytes of standard input looked at before this stream took it over, read first.
    std::string replay_;
    Direction direction_;
    bool owned_;
    std::error_code error_;
};

// What kinds of file an input may be. Opening a FIFO without a writer blocks, which an
// interactive program must not do; a command line reads pipes as a matter of course.
enum class InputKind { AnyReadable, RegularFileOnly };

// Opens `path` for reading; throws FileError when it cannot be opened, is a folder, or (with
// RegularFileOnly) is no regular file.
std::unique_ptr<FileStream> OpenInputFile(const std::string& path,
                                          InputKind kind = InputKind::AnyReadable);

// Opens the null device on each of the standard streams' descriptors that is closed, so that no
// file the program opens takes a standard stream's place. Read-only, so that writing to a
// closed standard output or error still fails. Does nothing on Windows.
void KeepStandardStreamsTaken();

// Standard input read up to and including its first byte that is no white space (all of it
// when there is none), to tell the format: that byte, or none. What is read is handed back
// first by the next StandardInput().
std::optional<char> PeekStandardInput();
std::unique_ptr<FileStream> StandardInput();
// `file` read again from its start (a scratch file something was spooled to); not closed.
std::unique_ptr<FileStream> ReadFromStart(std::FILE* file);
std::unique_ptr<FileStream> StandardOutput();

// Size in bytes of the regular file at `path`; none for pipes, devices and the like.
std::optional<std::uint64_t> RegularFileSize(const std::string& path);

}  // namespace ostrivel
