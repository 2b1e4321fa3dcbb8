#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "file_dir.h"
#include "file_error.h"
#include "native_path.h"
#include "output_file.h"
#include "output_file_system.h"

namespace ostrivel::detail {
namespace {

// The system's reason, told in the same words as on other systems where there are such.
std::error_code windowsError(DWORD code) {
    const std::error_code error(static_cast<int>(code), std::system_category());
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() == std::generic_category()) {
        return {condition.value(), std::generic_category()};
    }
    return error;
}

// A new file beside `target`, opened with `access`, `share` and `attributes`; its path and
// handle.
std::pair<std::string, HANDLE> openNewBeside(const std::string& target, const std::string& name,
                                             DWORD access, DWORD share, DWORD attributes) {
    // Windows takes '/' as well as '\'; the folder rule takes the system's own.
    const std::string native = WithNativeSeparators(target);
    return OpenUnderNewName(
        std::string(FolderOf(native)), std::string(FileNameOf(native)), name,
        [&](const std::string& path) -> std::optional<HANDLE> {
            const HANDLE handle = CreateFileW(NativePath(path).c_str(), access, share, nullptr,
                                              CREATE_NEW, attributes, nullptr);
            if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
                return std::nullopt;
            }
            if (handle == INVALID_HANDLE_VALUE) {
                throw FileError("Cannot create", name, windowsError(GetLastError()));
            }
            return handle;
        });
}

// Held by a commit and by the console's handler: an interrupt waits for a commit to be over.
CRITICAL_SECTION& commitLock() {
    static CRITICAL_SECTION lock = [] {
        CRITICAL_SECTION made;
        InitializeCriticalSection(&made);
        return made;
    }();
    return lock;
}

void writeToStandardError(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

// The console calls it on a thread of its own, so it may do what any thread may.
BOOL WINAPI removeTemporaryAndStop(DWORD /*event*/) {
    EnterCriticalSection(&commitLock());
    std::string report = std::string(InterruptedProgramName()) + ": interrupted";
    for (std::size_t slot = 0; slot < kTemporarySlots; ++slot) {
        if (const char* path = PendingTemporaryFile(slot)) {
            DeleteFileW(NativePath(path).c_str());
        }
        if (const char* note = DestinationNote(slot)) {
            report += std::string("; ") + note;
        }
    }
    writeToStandardError(report + "\r\n");
    // Held to the end: no commit may start once the program is ending.
    return FALSE;  // the default handler ends the program as it would have without us
}

}  // namespace

OutputDestination LookUpDestination(const std::string& path) {
    OutputDestination destination;
    destination.target = path;
    const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return destination;  // a new file; a missing folder shows when it is created
        }
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_INVALID_NAME) {
            throw FileError("Cannot create", path, windowsError(error));
        }
        // Device names (NUL, CON) have no attributes to read: written directly.
        destination.kind = OutputDestination::Kind::Other;
        return destination;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FileError("Cannot create", path, std::make_error_code(std::errc::is_a_directory));
    }
    // Replacing by a move would get past a read-only file; writing it in place would not.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        throw FileError("Cannot create", path, windowsError(ERROR_ACCESS_DENIED));
    }
    const HANDLE probe =
        CreateFileW(NativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    const bool onDisk = probe == INVALID_HANDLE_VALUE || GetFileType(probe) == FILE_TYPE_DISK;
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
    }
    destination.kind = onDisk ? OutputDestination::Kind::Regular : OutputDestination::Kind::Other;
    return destination;
}

TemporaryFile CreateTemporaryBeside(const OutputDestination& destination, const std::string& name) {
    TemporaryFile temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // Hidden, as the leading dot hides it elsewhere; shown again as it is moved into place.
    std::tie(temporary.path, handle) = openNewBeside(destination.target, name, GENERIC_WRITE,
                                                     FILE_SHARE_READ, FILE_ATTRIBUTE_HIDDEN);
    PublishTemporaryFile(temporary.path, name,
                         destination.kind == OutputDestination::Kind::Regular);
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0 || (temporary.file = _fdopen(descriptor, "wb")) == nullptr) {
        const std::error_code reason = LastSystemError();
        WithdrawTemporaryFile(temporary.path);
        descriptor < 0 ? CloseHandle(handle) : _close(descriptor);
        DeleteFileW(NativePath(temporary.path).c_str());
        throw FileError("Cannot create", name, reason);
    }
    return temporary;
}

std::FILE* CreateScratchBeside(const std::string& beside, const std::string& name) {
    // The system removes it when the handle closes, however the program ends.
    const HANDLE handle =
        openNewBeside(beside, name, GENERIC_READ | GENERIC_WRITE, 0,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE)
            .second;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "w+b");
    if (file != nullptr) {
        return file;
    }
    const std::error_code reason = LastSystemError();
    descriptor < 0 ? CloseHandle(handle) : _close(descriptor);
    throw FileError("Cannot create", name, reason);
}

std::error_code MoveFileOver(const std::string& from, const std::string& to) {
    const std::wstring source = NativePath(from).wstring();
    if (SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL) == 0) {
        return windowsError(GetLastError());
    }
    if (MoveFileExW(source.c_str(), NativePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return windowsError(GetLastError());
    }
    return {};
}

void RemoveFile(const std::string& path) {
    DeleteFileW(NativePath(path).c_str());
}

std::FILE* OpenForWriting(const std::string& path) {
    errno = 0;
    return OpenFile(path, "wb");
}

void InstallInterruptHandlers() {
    SetConsoleCtrlHandler(removeTemporaryAndStop, TRUE);
}

}  // namespace ostrivel::detail

namespace ostrivel {

InterruptsHeld::InterruptsHeld() {
    EnterCriticalSection(&detail::commitLock());
}

InterruptsHeld::~InterruptsHeld() {
    LeaveCriticalSection(&detail::commitLock());
}

void PauseForTest(const char* /*moment*/) {}

}  // namespace ostrivel
