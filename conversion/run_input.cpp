#include "run_input.h"

#include <array>
#include <vector>

#include "platform/file_error.h"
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

// Whether the input can be read only once, as it comes.
bool readsOnce(const std::string& path, InputKind kind) {
    // A run that takes regular files only refuses anything else when it opens it.
    return kind == InputKind::AnyReadable && !RegularFileSize(path);
}

// Copies `input` whole to a scratch file beside `beside`; throws FileError.
ScratchFile spool(FileStream& input, const std::string& inputName, const std::string& beside) {
    const std::string spoolName = "a scratch copy of " + inputName;
    ScratchFile copy = CreateScratchFile(beside, spoolName);
    std::vector<char> block(std::size_t{256} * 1024);
    for (std::size_t size = 0; (size = input.read(block.data(), block.size())) > 0;) {
        if (std::fwrite(block.data(), 1, size, copy.get()) != size) {
            throw FileError("Cannot write", spoolName, LastSystemError());
        }
    }
    if (input.error()) {
        throw FileError("Cannot read", inputName, input.error());
    }
    return copy;
}

// The first byte that counts of the input, or none when it has none or cannot be opened (the
// run then says why).
std::optional<char> firstByteOf(const std::string& path, bool standardStream, InputKind kind,
                                std::FILE* spooled) {
    try {
        const RunInput input = OpenRunInput(path, standardStream, kind, spooled);
        return firstNonBlank(*input.stream);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace

RunInput OpenRunInput(const std::string& path, bool standardStream, InputKind kind,
                      std::FILE* spooled, Format format, const RingsAsTheyStand* knownRings) {
    RunInput input;
    input.name = InputNameOf(path, standardStream);
    if (spooled != nullptr) {
        input.stream = ReadFromStart(spooled);
    } else if (standardStream) {
        input.stream = StandardInput();
    } else {
        input.stream = OpenInputFile(path, kind);
        input.size = RegularFileSize(path);
        input.version = input.stream->regularFileVersion();
    }
    if (format == Format::GeoJson) {
        input.cursor = std::make_unique<StreamCursor>(*input.stream);
        input.geoJson = std::make_unique<GeoJsonSegments>(*input.cursor, knownRings);
    }
    return input;
}

PreparedInput PrepareInput(const std::string& path, bool standardStream, InputKind kind,
                           std::FILE* spooled, const std::string& scratchBeside, bool readsTwice) {
    PreparedInput prepared;
    if (spooled == nullptr && standardStream) {
        // Its first bytes are looked at and handed back to whoever reads it next.
        prepared.format = InputFormatOf({}, PeekStandardInput());
        if (readsTwice || FactsOf(prepared.format).readAgain) {
            prepared.spool = spool(*StandardInput(), kStandardInputName, scratchBeside);
        }
        return prepared;
    }
    if (spooled == nullptr && readsOnce(path, kind)) {
        std::unique_ptr<FileStream> input;
        try {
            input = OpenInputFile(path, kind);
        } catch (const FileError&) {
            return prepared;  // the run opens it again, and says why it cannot
        }
        prepared.spool = spool(*input, path, scratchBeside);
        spooled = prepared.spool.get();
    }
    const std::string_view name = standardStream ? std::string_view() : std::string_view(path);
    prepared.format = InputFormatOf(name, firstByteOf(path, standardStream, kind, spooled));
    return prepared;
}

std::string ScratchBesideFor(const std::string& outputPath, bool standardOutput) {
    // Any name in the working folder will do: the folder is what counts.
    const std::string_view inWorkingFolder = FactsOf(Format::Mapgen).outputName;
    return outputPath.empty() || standardOutput ? std::string(inWorkingFolder) : outputPath;
}

}  // namespace ostrivel
