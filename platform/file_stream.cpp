/*
 * Wraps stdio files as byte sources and sinks with a sticky error: the first failure is kept, and
 * later reads, writes and seeks return at once. Standard streams are wrapped unowned, so they stay
 * open after the wrapper is gone. Telling the format of standard input goes through shared state:
 * PeekStandardInput stores the bytes it consumes in a static string, and the next StandardInput
 * moves them into its stream, which hands them out before the file's own.
 */
#include "file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "file_error.h"
#include "json_start.h"
#include "native_path.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace ostrivel {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FileStream> wrap(std::FILE* file, FileStream::Direction direction, bool owned) {
    // Our own blocks are large; stdio's buffer would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::make_unique<FileStream>(file, direction, owned);
}

void setBinaryMode([[maybe_unused]] std::FILE* file) {
#ifdef _WIN32
    // In text mode the Windows runtime would translate line ends and take a Ctrl-Z byte for the
    // end.
    _setmode(_fileno(file), _O_BINARY);
#endif
}

// Has to run before the open, which would already block on a FIFO. Links are followed, so a link
// to a folder is refused as a folder.
void refuseUnreadableKind(const std::string& path, InputKind kind) {
    std::error_code ec;
    const fs::file_status status = fs::status(NativePath(path), ec);
    if (ec) {
        return;  // opening will tell why
    }
    if (fs::is_directory(status)) {
        throw FileError("Cannot read", path, std::make_error_code(std::errc::is_a_directory));
    }
    if (kind == InputKind::RegularFileOnly && !fs::is_regular_file(status)) {
        throw FileError("Cannot read", path, "Not a regular file");
    }
}

}  // namespace

FileStream::FileStream(std::FILE* file, Direction direction, bool owned)
    : file_(file), direction_(direction), owned_(owned) {}

// Closing here cannot report a failure, so a writer has to call close() itself to learn of one.
FileStream::~FileStream() {
    if (file_ != nullptr && owned_) {
        std::fclose(file_);
    }
}

// Keeps the first reason only; the constant false lets callers return the result directly.
bool FileStream::fail() {
    if (!error_) {
        error_ = LastSystemError();
    }
    return false;
}

std::size_t FileStream::read(char* buffer, std::size_t size) {
    if (file_ == nullptr || error_) {
        return 0;
    }
    // Replayed bytes are handed out alone even when more is asked for: with 3 left and a size of
    // 100, this call gives 3 and the next one goes to the file. A short count is therefore not the
    // end.
    if (!replay_.empty()) {
        const std::size_t count = std::min(size, replay_.size());
        std::memcpy(buffer, replay_.data(), count);
        replay_.erase(0, count);
        return count;
    }
    // Zeroed so that an older failure is not reported as this one's reason.
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, file_);
    // Bytes that arrived before an error are still returned; the error is recorded only by a read
    // that gets none.
    if (count == 0 && std::ferror(file_)) {
        fail();
    }
    return count;
}

bool FileStream::rewind() {
    if (file_ == nullptr || error_) {
        return false;
    }
    errno = 0;
    if (std::fseek(file_, 0, SEEK_SET) != 0) {
        return fail();
    }
    return true;
}

std::size_t FileStream::readAt(std::uint64_t offset, char* buffer, std::size_t size) {
    if (file_ == nullptr || error_) {
        return 0;
    }
    errno = 0;
#ifdef _WIN32
    // fseek takes a long, which has 32 bits on Windows, so offsets from 2 GiB on need this call.
    const bool placed = _fseeki64(file_, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    const bool placed = fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    if (!placed) {
        fail();
        return 0;
    }
    // The seek moved the stream's one position, so a plain read() afterwards goes on behind these
    // bytes.
    return read(buffer, size);
}

bool FileStream::write(const char* data, std::size_t size) {
    if (file_ == nullptr || error_) {
        return false;
    }
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) {
        return fail();
    }
    return true;
}

bool FileStream::close() {
    // A repeated close gives the same answer as the first.
    if (file_ == nullptr) {
        return !error_;
    }
    std::FILE* file = file_;
    // Cleared first, so that neither a later call nor the destructor touches a closed FILE.
    file_ = nullptr;
    errno = 0;
    // An unowned stream is not closed below, so its pending bytes have to be pushed out here.
    if (direction_ == Direction::Write && std::fflush(file) != 0) {
        fail();
    }
    // Runs even after a failed flush, to release the file; fail() then keeps the flush's reason.
    if (owned_ && std::fclose(file) != 0) {
        fail();
    }
    return !error_;
}

// Asks the open descriptor and not a path, so the answer stays about this file even if its name
// now leads to another.
std::optional<FileVersion> FileStream::regularFileVersion() const {
    if (file_ == nullptr) {
        return std::nullopt;
    }
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
#ifdef _WIN32
    struct _stat64 status {};
    if (_fstat64(_fileno(file_), &status) != 0 || (status.st_mode & _S_IFREG) == 0) {
        return std::nullopt;
    }
    // Whole seconds, scaled to the common unit: 5 s becomes 5'000'000'000.
    return FileVersion{static_cast<std::uint64_t>(status.st_size),
                       static_cast<std::int64_t>(status.st_mtime) * kNanosecondsPerSecond};
#else
    struct stat status {};
    if (::fstat(::fileno(file_), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileVersion{static_cast<std::uint64_t>(status.st_size),
                       static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                           status.st_mtim.tv_nsec};
#endif
}

std::unique_ptr<FileStream> OpenInputFile(const std::string& path, InputKind kind) {
    refuseUnreadableKind(path, kind);
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        throw FileError("Cannot open", path, LastSystemError());
    }
    return wrap(file, FileStream::Direction::Read, true);
}

void KeepStandardStreamsTaken() {
#ifndef _WIN32
    // Goes upwards from 0, so the lower descriptors are already taken when a closed one is
    // reached.
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free descriptor: this one.
            ::open("/dev/null", O_RDONLY);
        }
    }
#endif
}

namespace {

// What PeekStandardInput read, for the stream that reads standard input next.
std::string& peekedStandardInput() {
    static std::string peeked;
    return peeked;
}

// Standard input is set up once: stdio allows a buffer change only before the first read.
void prepareStandardInput() {
    static const bool prepared = [] {
        setBinaryMode(stdin);
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        return true;
    }();
    static_cast<void>(prepared);
}

}  // namespace

std::optional<char> PeekStandardInput() {
    prepareStandardInput();
    std::string& peeked = peekedStandardInput();
    FirstByteThatCounts first;
    for (int byte = 0; (byte = std::getc(stdin)) != EOF;) {
        // Stored before it is judged, so the deciding byte is replayed too: two spaces and "{"
        // leave three bytes here.
        peeked.push_back(static_cast<char>(byte));
        if (first.isIt(static_cast<char>(byte))) {
            return static_cast<char>(byte);
        }
    }
    return std::nullopt;
}

std::unique_ptr<FileStream> StandardInput() {
    prepareStandardInput();
    // Not made through wrap(), because the buffer is already set and a peek may have read from
    // stdin since.
    auto stream = std::make_unique<FileStream>(stdin, FileStream::Direction::Read, false);
    stream->replayFirst(std::move(peekedStandardInput()));
    // A moved-from string has unspecified content; clearing it keeps a later stream from replaying
    // anything twice.
    peekedStandardInput().clear();
    return stream;
}

std::unique_ptr<FileStream> ReadFromStart(std::FILE* file) {
    // Also clears the end-of-file and error marks, and gives the repositioning stdio demands
    // between writing and reading.
    std::rewind(file);
    return wrap(file, FileStream::Direction::Read, false);
}

std::unique_ptr<FileStream> StandardOutput() {
    setBinaryMode(stdout);
    return wrap(stdout, FileStream::Direction::Write, false);
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path) {
    std::error_code ec;
    const fs::path native = NativePath(path);
    // The error_code overloads keep a missing file from throwing; it just has no size.
    if (!fs::is_regular_file(native, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(native, ec);
    if (ec) {
        return std::nullopt;
    }
    return size;
}

}  // namespace ostrivel
