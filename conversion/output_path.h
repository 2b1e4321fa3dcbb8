#pragma once

#include <string>
#include <string_view>

#include "platform/file_dir.h"

namespace ostrivel {

// Every run writes a file of this name, whatever the input is called.
inline constexpr std::string_view kOutputFileName = "coastline.dat";

// The output path for `inputPath`: its folder, a separator and `fileName` (kOutputFileName
// unless another format is written). A file in a root folder thus gets a doubled separator,
// which the file system reads as one.
std::string OutputPathFor(std::string_view inputPath,
                          const PathSyntax& syntax = PathSyntax::Native(),
                          std::string_view fileName = kOutputFileName);

}  // namespace ostrivel
