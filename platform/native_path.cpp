/*
 * Turns byte paths into what the system's calls take: on Windows UTF-8 is widened first, elsewhere
 * the bytes pass through unchanged.
 */
#include "native_path.h"

#include <algorithm>

#ifdef _WIN32
#include "wide_text.h"
#endif

namespace ostrivel {

#ifdef _WIN32

std::filesystem::path NativePath(const std::string& bytes) {
    return {WideFromUtf8(bytes)};
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // Each char is widened by itself, which is enough for a plain ASCII mode such as "wb".
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(NativePath(path).c_str(), wideMode.c_str());
}

std::string WithNativeSeparators(std::string path) {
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
