/*
 * Joins a file name to the input's folder.
 */
#include "output_path.h"

namespace ostrivel {

std::string OutputPathFor(std::string_view inputPath, const PathSyntax& syntax,
                          std::string_view fileName) {
    std::string path = ExtractFileDir(inputPath, syntax);
    // Added unconditionally: the folder is expected without a trailing separator.
    path += syntax.separator;
    path += fileName;
    return path;
}

}  // namespace ostrivel
