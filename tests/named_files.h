#pragma once

// Files named as the program names them (on Windows in UTF-8) and opened as it opens them, by
// their wide names there, for tests whose names lie outside the ANSI code page.

#include <cstdio>
#include <string>

#include "platform/native_path.h"

namespace ostrivel::testing {

inline bool WriteNamedFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline std::string ReadNamedFile(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = OpenFile(path, "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, n);
        }
        std::fclose(file);
    }
    return bytes;
}

}  // namespace ostrivel::testing
