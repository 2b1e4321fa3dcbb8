#include "output_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <random>

#include "file_error.h"
#include "output_file_system.h"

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
    while (suffix.size() < kLength) {
        suffix += kDigits[rest % 36];
        rest /= 36;
    }
    return suffix;
}

// The temporary files an interrupt must remove, and the texts they point into: a slot is
// taken while its pointer is set.
std::array<std::atomic<const char*>, detail::kTemporarySlots> pendingTemporaries{};
std::array<std::string, detail::kTemporarySlots> publishedTemporaries;

}  // namespace

void detail::PublishTemporaryFile(const std::string& path) {
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (pendingTemporaries[slot].load() == nullptr) {
            publishedTemporaries[slot] = path;
            pendingTemporaries[slot].store(publishedTemporaries[slot].c_str());
            return;
        }
    }
}

void detail::WithdrawTemporaryFile(const std::string& path) {
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (pendingTemporaries[slot].load() != nullptr && publishedTemporaries[slot] == path) {
            pendingTemporaries[slot].store(nullptr);
        }
    }
}

const char* detail::PendingTemporaryFile(std::size_t slot) {
    return pendingTemporaries[slot].load();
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
    return replaceError_ ? replaceError_ : stream_->error();
}

std::string OutputFile::fateOfDestination() const {
    if (!writesAside_) {
        return "";
    }
    return "; \"" + name_ + "\"" +
           (destinationExisted_ ? " is left as it was" : " was not created");
}

bool OutputFile::commit() {
    if (!close()) {
        discard();
        return false;
    }
    if (temporary_.empty()) {
        return true;
    }
    replaceError_ = detail::MoveFileOver(temporary_, destination_);
    if (replaceError_) {
        discard();
        return false;
    }
    detail::WithdrawTemporaryFile(temporary_);
    temporary_.clear();
    return true;
}

void OutputFile::discard() {
    stream_->close();
    if (!temporary_.empty()) {
        detail::RemoveFile(temporary_);
        detail::WithdrawTemporaryFile(temporary_);
        temporary_.clear();
    }
}

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path) {
    const OutputDestination destination = detail::LookUpDestination(path);
    if (destination.kind == OutputDestination::Kind::Other) {
        std::FILE* file = detail::OpenForWriting(destination.target);
        if (file == nullptr) {
            throw FileError("Cannot create", path,
                            std::error_code(errno != 0 ? errno : EIO, std::generic_category()));
        }
        return std::make_unique<OutputFile>(path, writerFor(file));
    }
    const detail::TemporaryFile temporary = detail::CreateTemporaryBeside(destination, path);
    return std::make_unique<OutputFile>(path, writerFor(temporary.file), temporary.path,
                                        destination.target,
                                        destination.kind == OutputDestination::Kind::Regular);
}

ScratchFile CreateScratchFile(const std::string& beside, const std::string& name) {
    return {detail::CreateScratchBeside(beside, name), &std::fclose};
}

std::unique_ptr<OutputFile> StandardOutputFile() {
    return std::make_unique<OutputFile>("standard output", StandardOutput());
}

void RemoveTemporaryOutputOnInterrupt() {
    detail::InstallInterruptHandlers();
}

}  // namespace ostrivel
