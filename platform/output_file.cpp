/*
 * Writes a run's output to a temporary file and moves it into place on commit, or writes straight
 * through when there is no regular file to replace. CreateOutputFile picks the way; the caller
 * then writes and commits, and the destructor discards what was not committed. A fixed array of
 * slots, shared by the whole process, tells the interrupt handler which temporary files to remove
 * and what to say of each destination. The handler may run between any two steps, so the slots'
 * pointers are atomic and the order in which they change matters.
 */
#include "output_file.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>

#include "file_error.h"
#include "native_path.h"
#include "output_file_system.h"
#include "standard_streams.h"

namespace ostrivel {
namespace {

using detail::OutputDestination;

std::unique_ptr<FileStream> writerFor(std::FILE* file) {
    // Our own blocks are large; stdio's buffer would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::make_unique<FileStream>(file, FileStream::Direction::Write, true);
}

std::string randomSuffix() {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t rest = generator() ^ counter.fetch_add(1);
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    constexpr std::size_t kLength = 8;
    std::string suffix;
    // Eight base-36 digits, lowest first, take about 41 of the 64 bits: a rest of 71 gives
    // "z1000000".
    while (suffix.size() < kLength) {
        suffix += kDigits[rest % 36];
        rest /= 36;
    }
    return suffix;
}

// The temporary files an interrupt must remove and what it leaves of their destinations. The
// texts are written while a slot is free (both pointers null) and only read once published.
struct TemporarySlot {
    std::atomic<const char*> temporary{nullptr};
    std::atomic<const char*> note{nullptr};
    std::string path;
    std::string noteIfInterrupted;
    // Built at publishing time, so that marking a file as moved only swaps a pointer.
    std::string noteIfMoved;
};
std::array<TemporarySlot, detail::kTemporarySlots> temporarySlots;
std::string programName = "ostrivel";

// The temporary goes first, so a handler running in between finds nothing to remove; the null note
// is what lets PublishTemporaryFile take the slot again.
void freeSlot(TemporarySlot& slot) {
    slot.temporary.store(nullptr);
    slot.note.store(nullptr);
}

}  // namespace

std::string DestinationFate(const std::string& name, bool exists) {
    return "\"" + name + "\"" + (exists ? " is left as it was" : " was not created");
}

std::string DestinationWritten(const std::string& name) {
    return "\"" + name + "\" was written";
}

std::string FateOfDestinationAt(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw for a failed lookup, which would hide the
    // failure being reported.
    const bool exists = std::filesystem::exists(NativePath(path), ec) && !ec;
    return "; " + DestinationFate(path, exists);
}

void detail::PublishTemporaryFile(const std::string& path, const std::string& destinationName,
                                  bool destinationExists) {
    for (TemporarySlot& slot : temporarySlots) {
        if (slot.temporary.load() == nullptr) {
            freeSlot(slot);  // an output an earlier run put in place
        }
    }
    for (TemporarySlot& slot : temporarySlots) {
        if (slot.note.load() == nullptr) {
            slot.path = path;
            slot.noteIfInterrupted = DestinationFate(destinationName, destinationExists);
            slot.noteIfMoved = DestinationWritten(destinationName);
            // The note goes in before the temporary, so a handler that finds a file to remove also
            // finds what to say of its destination.
            slot.note.store(slot.noteIfInterrupted.c_str());
            slot.temporary.store(slot.path.c_str());
            return;
        }
    }
}

void detail::MarkTemporaryFileMoved(const std::string& path) {
    for (TemporarySlot& slot : temporarySlots) {
        // A freed slot keeps its old path text, so the path alone does not show that the slot is
        // in use.
        if (slot.temporary.load() != nullptr && slot.path == path) {
            // The file has already left its temporary name here. A handler running between the two
            // stores reports it as written, and its removal of the old name finds nothing.
            slot.note.store(slot.noteIfMoved.c_str());
            slot.temporary.store(nullptr);
        }
    }
}

void detail::WithdrawTemporaryFile(const std::string& path) {
    for (TemporarySlot& slot : temporarySlots) {
        if (slot.temporary.load() != nullptr && slot.path == path) {
            freeSlot(slot);
        }
    }
}

const char* detail::PendingTemporaryFile(std::size_t slot) {
    return temporarySlots[slot].temporary.load();
}

const char* detail::DestinationNote(std::size_t slot) {
    return temporarySlots[slot].note.load();
}

const char* detail::InterruptedProgramName() {
    return programName.c_str();
}

std::string detail::TemporaryName(const std::string& folder, const std::string& base) {
    return folder + "." + base + "." + randomSuffix() + ".tmp";
}

OutputFile::OutputFile(std::string name, std::unique_ptr<FileStream> stream)
    : name_(std::move(name)), stream_(std::move(stream)) {}

OutputFile::OutputFile(std::string name, std::unique_ptr<FileStream> stream, std::string temporary,
                       std::string destination, bool destinationExisted)
    : name_(std::move(name)),
      stream_(std::move(stream)),
      temporary_(std::move(temporary)),
      destination_(std::move(destination)),
      destinationExisted_(destinationExisted),
      writesAside_(true) {}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::write(const char* data, std::size_t size) {
    return stream_->write(data, size);
}

bool OutputFile::close() {
    return stream_->close();
}

std::error_code OutputFile::error() const {
    // A move is tried only after the stream closed without error, so a failed move shows in
    // replaceError_ alone.
    return replaceError_ ? replaceError_ : stream_->error();
}

std::string OutputFile::fateOfDestination() const {
    return writesAside_ ? "; " + DestinationFate(name_, destinationExisted_) : "";
}

bool OutputFile::commit() {
    // Closing comes before the move because a write error may show only then, and a short file
    // must not replace a whole one.
    if (!close()) {
        discard();
        return false;
    }
    // Output written directly has no temporary file, so a good close is all its commit needs.
    if (temporary_.empty()) {
        return true;
    }
    replaceError_ = detail::MoveFileOver(temporary_, destination_);
    if (replaceError_) {
        discard();
        return false;
    }
    detail::MarkTemporaryFileMoved(temporary_);
    // With the name cleared, a later discard(), the destructor's included, has no file to remove.
    temporary_.clear();
    return true;
}

void OutputFile::discard() {
    stream_->close();
    if (!temporary_.empty()) {
        // The file is removed before its slot is freed: an interrupt in between merely tries to
        // remove it again, while the other order could leave it behind.
        detail::RemoveFile(temporary_);
        detail::WithdrawTemporaryFile(temporary_);
        temporary_.clear();
    }
}

namespace {

std::unique_ptr<OutputFile> createOutputFile(const std::string& path) {
    const OutputDestination destination = detail::LookUpDestination(path);
    if (destination.kind == OutputDestination::Kind::Other) {
        std::FILE* file = detail::OpenForWriting(destination.target);
        if (file == nullptr) {
            throw FileError("Cannot create", path, LastSystemError());
        }
        return std::make_unique<OutputFile>(path, writerFor(file));
    }
    const detail::TemporaryFile temporary = detail::CreateTemporaryBeside(destination, path);
    // Messages use the path as the caller gave it, while the move goes to the target found by
    // following links.
    return std::make_unique<OutputFile>(path, writerFor(temporary.file), temporary.path,
                                        destination.target,
                                        destination.kind == OutputDestination::Kind::Regular);
}

}  // namespace

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path) {
    try {
        return createOutputFile(path);
    } catch (const FileError& error) {
        // The fate is looked up after the failure and added to the same error, so the message ends
        // with what now stands at the path.
        throw FileError(error, FateOfDestinationAt(path));
    }
}

ScratchFile CreateScratchFile(const std::string& beside, const std::string& name) {
    return {detail::CreateScratchBeside(beside, name), &std::fclose};
}

bool SeekScratchFile(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    // Plain fseek takes a long, which has 32 bits on Windows and cannot reach offsets of 2 GiB and
    // more.
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

std::unique_ptr<OutputFile> StandardOutputFile() {
    return std::make_unique<OutputFile>(kStandardOutputName, StandardOutput());
}

void RemoveTemporaryOutputOnInterrupt(const std::string& program) {
    // The name is set before the handlers go in, since a handler reads its characters in place and
    // could otherwise run during the assignment.
    programName = program;
    detail::InstallInterruptHandlers();
}

}  // namespace ostrivel
