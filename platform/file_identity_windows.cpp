#include <windows.h>

#include "file_identity.h"
#include "native_path.h"

namespace ostrivel {
namespace {

// The volume and file index of an open handle, as the file system knows the file: the same
// whatever letter case, separators, `.\` or hard link reached it.
std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        GetFileInformationByHandle(handle, &information) == 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.device = information.dwVolumeSerialNumber;
    identity.index =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.regular = GetFileType(handle) == FILE_TYPE_DISK &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return identity;
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    // Attributes only, shared every way: looking must not lock anyone out. The backup flag
    // lets a folder be opened too.
    const HANDLE handle = CreateFileW(NativePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<FileIdentity> identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOfStream(StandardStream stream) {
    return identityOf(
        GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

}  // namespace ostrivel
