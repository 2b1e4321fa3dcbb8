#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>
#include <cerrno>

#include <csignal>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "file_error.h"
#include "native_path.h"
#include "output_file_system.h"

namespace ostrivel::detail {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinksFollowed = 40;
constexpr mode_t kNewFileMode = 0666;  // the umask takes off what the user wants off

std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// The folder part of `path` with its final '/', or empty for a name in the working folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string readLink(const std::string& link, const std::string& name) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            throw FileError("Cannot create", name, lastError());
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return {buffer.data(), static_cast<std::size_t>(length)};
        }
        buffer.resize(buffer.size() * 2);
    }
}

// `path` with every symbolic link of its last part followed, so the link stays and its target
// gets the new data. The folders on the way are left to the kernel.
std::string followLinks(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        const std::string target = readLink(current, path);
        current = target.front() == '/' ? target : folderOf(current).append(target);
    }
    throw FileError("Cannot create", path,
                    std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// Holds off the interrupts we clean up after, for a step that must not be cut in two.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&interrupts, signalNumber);
        }
        pthread_sigmask(SIG_BLOCK, &interrupts, &previous_);
    }
    ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t previous_{};
};

// A new file beside `target`, open with `flags` (and made with `mode`); its path and descriptor.
// The caller holds interrupts from here until the file is published or has no name.
std::pair<std::string, int> openNewBeside(const std::string& target, const std::string& name,
                                          int flags, mode_t mode) {
    const std::string folder = folderOf(target);
    return OpenUnderNewName(folder, target.substr(folder.size()), name,
                            [&](const std::string& path) -> std::optional<int> {
                                const int descriptor = ::open(
                                    path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                                if (descriptor < 0 && errno == EEXIST) {
                                    return std::nullopt;
                                }
                                if (descriptor < 0) {
                                    throw FileError("Cannot create", name, lastError());
                                }
                                return descriptor;
                            });
}

extern "C" void removeTemporaryAndStop(int signalNumber) {
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (const char* path = PendingTemporaryFile(slot)) {
            ::unlink(path);
        }
    }
    // The handler was reset on entry: raised again, the signal ends the program as it would
    // have without us, so the parent sees the usual status.
    std::raise(signalNumber);
}

}  // namespace

OutputDestination LookUpDestination(const std::string& path) {
    OutputDestination destination;
    destination.target = followLinks(path);
    struct stat status {};
    if (::stat(destination.target.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return destination;  // a new file; a missing folder shows when it is created
        }
        throw FileError("Cannot create", path, lastError());
    }
    if (S_ISDIR(status.st_mode)) {
        throw FileError("Cannot create", path, std::make_error_code(std::errc::is_a_directory));
    }
    if (!S_ISREG(status.st_mode)) {
        destination.kind = OutputDestination::Kind::Other;
        return destination;
    }
    // Replacing by rename would get past a read-only file; writing it in place would not.
    if (::access(destination.target.c_str(), W_OK) != 0) {
        throw FileError("Cannot create", path, lastError());
    }
    destination.kind = OutputDestination::Kind::Regular;
    destination.permissions = status.st_mode & 07777;
    return destination;
}

TemporaryFile CreateTemporaryBeside(const OutputDestination& destination, const std::string& name) {
    const bool replacing = destination.kind == OutputDestination::Kind::Regular;
    const InterruptsHeld held;
    TemporaryFile temporary;
    int descriptor = -1;
    std::tie(temporary.path, descriptor) = openNewBeside(
        destination.target, name, O_WRONLY, replacing ? destination.permissions : kNewFileMode);
    PublishTemporaryFile(temporary.path);
    // The umask must not take bits off the file being replaced.
    if ((replacing && ::fchmod(descriptor, destination.permissions) != 0) ||
        (temporary.file = ::fdopen(descriptor, "wb")) == nullptr) {
        WithdrawTemporaryFile(temporary.path);
        const std::error_code reason = lastError();
        ::close(descriptor);
        ::unlink(temporary.path.c_str());
        throw FileError("Cannot create", name, reason);
    }
    return temporary;
}

std::FILE* CreateScratchBeside(const std::string& beside, const std::string& name) {
    const InterruptsHeld held;
    const auto [path, descriptor] = openNewBeside(beside, name, O_RDWR, S_IRUSR | S_IWUSR);
    // Without a name it can be left behind by nothing.
    ::unlink(path.c_str());
    if (std::FILE* file = ::fdopen(descriptor, "w+b")) {
        return file;
    }
    const std::error_code reason = lastError();
    ::close(descriptor);
    throw FileError("Cannot create", name, reason);
}

std::error_code MoveFileOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    return {};
}

void RemoveFile(const std::string& path) {
    ::unlink(path.c_str());
}

std::FILE* OpenForWriting(const std::string& path) {
    errno = 0;
    return OpenFile(path, "wb");
}

void InstallInterruptHandlers() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        struct sigaction previous {};
        ::sigaction(signalNumber, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) {
            continue;  // started to ignore it (nohup, a background job): so be it
        }
        action.sa_handler = removeTemporaryAndStop;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace ostrivel::detail
