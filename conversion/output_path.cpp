#include "output_path.h"

namespace ostrivel {

std::string OutputPathFor(std::string_view inputPath, const PathSyntax& syntax) {
    std::string path = ExtractFileDir(inputPath, syntax);
    path += syntax.separator;
    path += kOutputFileName;
    return path;
}

}  // namespace ostrivel
