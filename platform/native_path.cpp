#include "native_path.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrivel {

#ifdef _WIN32

std::filesystem::path NativePath(const std::string& bytes) {
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return {wide};
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(NativePath(path).c_str(), wideMode.c_str());
}

std::string WithNativeSeparators(std::string path) {
    // '/' is never the second byte of a double-byte character, so every one is a separator.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

#else

std::filesystem::path NativePath(const std::string& bytes) {
    return {bytes};
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::string WithNativeSeparators(std::string path) {
    return path;
}

#endif

}  // namespace ostrivel
