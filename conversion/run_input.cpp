#include "run_input.h"

#include "platform/standard_streams.h"

namespace ostrivel {

RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled) {
    RunInput input;
    if (standardStream) {
        input.name = kStandardInputName;
        input.stream = spooled != nullptr ? ReadFromStart(spooled) : StandardInput();
        return input;
    }
    input.name = path;
    input.stream = OpenInputFile(path, kind);
    input.size = RegularFileSize(path);
    input.version = input.stream->regularFileVersion();
    return input;
}

}  // namespace ostrivel
