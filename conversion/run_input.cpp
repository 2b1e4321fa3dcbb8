#include "run_input.h"

#include <array>

#include "format/output_format.h"
#include "platform/json_start.h"
#include "platform/standard_streams.h"

namespace ostrivel {
namespace {

// The first byte of `stream` other than JSON's white space, after a byte order mark; none when
// it holds none.
std::optional<char> firstNonBlank(FileStream& stream) {
    std::array<char, 4096> block{};
    FirstByteThatCounts first;
    for (std::size_t size = 0; (size = stream.read(block.data(), block.size())) > 0;) {
        for (std::size_t i = 0; i < size; ++i) {
            if (first.isIt(block[i])) {
                return block[i];
            }
        }
    }
    return std::nullopt;
}

}  // namespace

RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled, InputFormat format, const RingsAsTheyStand* knownRings) {
    RunInput input;
    if (standardStream) {
        input.name = kStandardInputName;
        input.stream = spooled != nullptr ? ReadFromStart(spooled) : StandardInput();
    } else {
        input.name = path;
        input.stream = OpenInputFile(path, kind);
        input.size = RegularFileSize(path);
        input.version = input.stream->regularFileVersion();
    }
    if (format == InputFormat::GeoJson) {
        input.cursor = std::make_unique<StreamCursor>(*input.stream);
        input.geoJson = std::make_unique<GeoJsonMapgenText>(*input.cursor, knownRings);
    }
    return input;
}

InputFormat InputFormatOf(const std::string& path, bool standardStream, std::FILE* spooled) {
    if (!standardStream && FormatOfFileName(path) == OutputFormat::GeoJson) {
        return InputFormat::GeoJson;
    }
    std::optional<char> first;
    if (!standardStream && !RegularFileSize(path)) {
        return InputFormat::Mapgen;  // a pipe is read once, by the run
    }
    if (standardStream && spooled == nullptr) {
        first = PeekStandardInput();
    } else {
        const RunInput input = OpenRunInput(path, standardStream, InputKind::AnyReadable, spooled);
        first = firstNonBlank(*input.stream);
    }
    return first && StartsAsGeoJson(*first) ? InputFormat::GeoJson : InputFormat::Mapgen;
}

}  // namespace ostrivel
