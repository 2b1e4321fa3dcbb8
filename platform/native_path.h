#pragma once

#include <filesystem>
#include <string>

namespace ostrivel {

// A path as the file system's own functions take it. Our paths are bytes as the system gave
// them (on Windows in the ANSI code page); std::filesystem must never guess their encoding.
std::filesystem::path NativePath(const std::string& bytes);

// `path` with the separators the command line may use turned into the system's own, so the
// folder rule finds the folder: on Windows '/' becomes '\'; elsewhere nothing changes.
std::string WithNativeSeparators(std::string path);

}  // namespace ostrivel
