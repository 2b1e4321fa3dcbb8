#include <windows.h>

#include "file_dir.h"
#include "file_identity.h"
#include "native_path.h"
#include "wide_text.h"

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

std::optional<FileIdentity> identityOfWidePath(const wchar_t* path) {
    // Attributes only, shared every way: looking must not lock anyone out. The backup flag
    // lets a folder be opened too.
    const HANDLE handle = CreateFileW(path, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<FileIdentity> identity = identityOf(handle);
    CloseHandle(handle);
    return identity;
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    return identityOfWidePath(NativePath(path).c_str());
}

std::optional<NewFilePlace> PlaceOfNewFile(const std::string& path) {
    const std::wstring wide = NativePath(path).wstring();
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr));
    const std::string fullPath = Utf8FromWide(full);
    const std::string_view folderPath = FolderOf(fullPath);
    if (folderPath.empty()) {
        return std::nullopt;
    }
    const std::optional<FileIdentity> folder =
        identityOfWidePath(NativePath(std::string(folderPath)).wstring().c_str());
    if (!folder) {
        return std::nullopt;
    }
    std::wstring name = WideFromUtf8(std::string(FileNameOf(fullPath)));
    // Windows's file systems compare names without regard to case.
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return NewFilePlace{*folder, Utf8FromWide(name)};
}

std::optional<FileIdentity> IdentityOfStream(StandardStream stream) {
    return identityOf(
        GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

}  // namespace ostrivel
