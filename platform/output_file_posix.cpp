#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>
#include <cerrno>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "file_dir.h"
#include "file_error.h"
#include "link_target.h"
#include "native_path.h"
#include "output_file.h"
#include "output_file_system.h"

namespace ostrivel::detail {
namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask takes off what the user wants off

// `path` with every symbolic link of its last part followed, so the link stays and its target
// gets the new data.
std::string followLinks(const std::string& path) {
    try {
        return FollowFinalLinks(path);
    } catch (const std::system_error& error) {
        throw FileError("Cannot create", path, error.code());
    }
}

// A new file beside `target`, open with `flags` (and made with `mode`); its path and descriptor.
// The caller holds interrupts from here until the file is published or has no name.
std::pair<std::string, int> openNewBeside(const std::string& target, const std::string& name,
                                          int flags, mode_t mode) {
    return OpenUnderNewName(std::string(FolderOf(target)), std::string(FileNameOf(target)), name,
                            [&](const std::string& path) -> std::optional<int> {
                                const int descriptor = ::open(
                                    path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                                if (descriptor < 0 && errno == EEXIST) {
                                    return std::nullopt;
                                }
                                if (descriptor < 0) {
                                    throw FileError("Cannot create", name, LastSystemError());
                                }
                                return descriptor;
                            });
}

// The signals after which we clean up, and how the message names each.
struct HandledSignal {
    int number;
    const char* what;
};
constexpr HandledSignal kHandledSignals[] = {
    {SIGINT, "interrupted"},
    {SIGTERM, "terminated"},
    {SIGHUP, "hung up"},
    {SIGPIPE, "its output pipe was closed"},
};

sigset_t handledSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const HandledSignal& handled : kHandledSignals) {
        sigaddset(&signals, handled.number);
    }
    return signals;
}

void writeToStandardError(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    // Nothing more can be done about a message that cannot be written.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, length);
}

// "ostrivel-cli: interrupted; "coastline.dat" is left as it was", with write() alone.
void reportInterrupt(int signalNumber) {
    const char* what = "interrupted";
    for (const HandledSignal& handled : kHandledSignals) {
        if (handled.number == signalNumber) {
            what = handled.what;
        }
    }
    writeToStandardError(InterruptedProgramName());
    writeToStandardError(": ");
    writeToStandardError(what);
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (const char* note = DestinationNote(slot)) {
            writeToStandardError("; ");
            writeToStandardError(note);
        }
    }
    writeToStandardError("\n");
}

void keepOwner(int descriptor, const OutputDestination& destination) {
    if (::fchown(descriptor, destination.owner, destination.group) != 0) {
        // Not ours to give: the group alone, if that is, else the file stays ours.
        [[maybe_unused]] const int ignored =
            ::fchown(descriptor, static_cast<uid_t>(-1), destination.group);
    }
}

extern "C" void removeTemporaryAndStop(int signalNumber) {
    const int savedErrno = errno;
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (const char* path = PendingTemporaryFile(slot)) {
            ::unlink(path);
        }
    }
    reportInterrupt(signalNumber);
    errno = savedErrno;
    // The handler was reset on entry: raised again, the signal ends the program as it would
    // have without us, so the parent sees the usual status.
    std::raise(signalNumber);
}

}  // namespace

OutputDestination LookUpDestination(const std::string& path) {
    OutputDestination destination;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw FileError("Cannot create", path, LastSystemError());
        }
        // A new file, made where a dangling link points; a missing folder shows when it is
        // created.
        destination.target = followLinks(path);
        return destination;
    }
    if (S_ISDIR(status.st_mode)) {
        throw FileError("Cannot create", path, std::make_error_code(std::errc::is_a_directory));
    }
    if (!S_ISREG(status.st_mode)) {
        // Opened by the name given, which the kernel resolves: /dev/stdout reaches the pipe.
        destination.kind = OutputDestination::Kind::Other;
        destination.target = path;
        return destination;
    }
    destination.target = followLinks(path);
    // Replacing by rename would get past a read-only file; writing it in place would not.
    if (::access(destination.target.c_str(), W_OK) != 0) {
        throw FileError("Cannot create", path, LastSystemError());
    }
    destination.kind = OutputDestination::Kind::Regular;
    destination.permissions = status.st_mode & 07777;
    destination.owner = status.st_uid;
    destination.group = status.st_gid;
    return destination;
}

TemporaryFile CreateTemporaryBeside(const OutputDestination& destination, const std::string& name) {
    const bool replacing = destination.kind == OutputDestination::Kind::Regular;
    const InterruptsHeld held;
    TemporaryFile temporary;
    int descriptor = -1;
    std::tie(temporary.path, descriptor) = openNewBeside(
        destination.target, name, O_WRONLY, replacing ? destination.permissions : kNewFileMode);
    PublishTemporaryFile(temporary.path, name, replacing);
    // The new file keeps the old one's owner when we may give it (as root, or a group we are
    // in): its owner must still read it. Changing the owner can clear set-ID bits, so the mode
    // comes after; the umask must not take bits off it.
    if (replacing) {
        keepOwner(descriptor, destination);
    }
    if ((replacing && ::fchmod(descriptor, destination.permissions) != 0) ||
        (temporary.file = ::fdopen(descriptor, "wb")) == nullptr) {
        WithdrawTemporaryFile(temporary.path);
        const std::error_code reason = LastSystemError();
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
    const std::error_code reason = LastSystemError();
    ::close(descriptor);
    throw FileError("Cannot create", name, reason);
}

std::error_code MoveFileOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return LastSystemError();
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
    for (const HandledSignal& handled : kHandledSignals) {
        struct sigaction action {};
        struct sigaction previous {};
        ::sigaction(handled.number, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) {
            continue;  // started to ignore it (nohup, a background job): so be it
        }
        action.sa_handler = removeTemporaryAndStop;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        // One handler at a time: a second signal waits for the first to have cleaned up.
        action.sa_mask = handledSignals();
        ::sigaction(handled.number, &action, nullptr);
    }
}

}  // namespace ostrivel::detail

namespace ostrivel {

InterruptsHeld::InterruptsHeld() {
    const sigset_t signals = detail::handledSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    // Nested holders: only the outermost lets go.
    unblockOnRelease_ = sigismember(&previous, SIGINT) == 0;
}

InterruptsHeld::~InterruptsHeld() {
    if (unblockOnRelease_) {
        const sigset_t signals = detail::handledSignals();
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

void PauseForTest(const char* moment) {
    const char* wanted = std::getenv("OSTRIVEL_TEST_PAUSE_AT");
    if (wanted != nullptr && std::strcmp(wanted, moment) == 0) {
        ::raise(SIGSTOP);
    }
}

}  // namespace ostrivel
