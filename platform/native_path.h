#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace ostrivel {

// A path as the file system's own functions take it. Our paths are bytes as the system gave
// them: on POSIX systems the bytes of the name, on Windows UTF-8 made from the wide names of
// the shell and the command line, so that every name reaches the file it names; no ANSI-code
// page form is ever used to open a file. std::filesystem must never guess their encoding.
std::filesystem::path NativePath(const std::string& bytes);

// Opens `path` with the C runtime's `mode` ("rb", "wb"), by its wide name on Windows so that no
// narrow-name conversion of the runtime's stands between the bytes and the file.
std::FILE* OpenFile(const std::string& path, const char* mode);

// `path` with the separators the command line may use turned into the system's own, so the
// folder rule finds the folder: on Windows '/' becomes '\'; elsewhere nothing changes.
std::string WithNativeSeparators(std::string path);

}  // namespace ostrivel
