#include "file_dir.h"

namespace ostrivel {
namespace {

// Whether path[index] is the second byte of a double-byte character: the unbroken run of lead
// bytes directly before it has odd length.
bool isTrailByte(std::string_view path, std::size_t index, const PathSyntax& syntax) {
    if (syntax.isLeadByte == nullptr) {
        return false;
    }
    std::size_t leads = 0;
    while (leads < index &&
           syntax.isLeadByte(static_cast<unsigned char>(path[index - 1 - leads]))) {
        ++leads;
    }
    return leads % 2 == 1;
}

bool isDelimiterAt(std::string_view path, std::size_t index, const PathSyntax& syntax) {
    const char c = path[index];
    const bool delimiter = c == syntax.separator || (syntax.driveColon && c == ':');
    return delimiter && !isTrailByte(path, index, syntax);
}

}  // namespace

PathSyntax PathSyntax::Native() {
#ifdef _WIN32
    // Our Windows paths are UTF-8, where no byte of a character is a separator's: the folder is
    // the one the lead-byte rule finds in the name's ANSI form, for any name.
    return Windows();
#else
    return Posix();
#endif
}

bool IsCodePage932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string_view FolderOf(std::string_view path, const PathSyntax& syntax) {
    std::size_t end = path.size();
    while (end > 0 && !isDelimiterAt(path, end - 1, syntax)) {
        --end;
    }
    return path.substr(0, end);
}

std::string_view FileNameOf(std::string_view path, const PathSyntax& syntax) {
    return path.substr(FolderOf(path, syntax).size());
}

std::string ExtractFileDir(std::string_view path, const PathSyntax& syntax) {
    const std::string_view folder = FolderOf(path, syntax);
    if (folder.empty()) {
        return {};
    }
    const std::size_t last = folder.size() - 1;
    const bool keepsSeparator =
        path[last] != syntax.separator || last == 0 || isDelimiterAt(path, last - 1, syntax);
    return std::string(keepsSeparator ? folder : folder.substr(0, last));
}

std::string OutputPathFor(std::string_view inputPath, std::string_view fileName,
                          const PathSyntax& syntax) {
    if (FolderOf(inputPath, syntax).empty()) {
        return std::string(fileName);
    }
    std::string path = ExtractFileDir(inputPath, syntax);
    path += syntax.separator;
    path += fileName;
    return path;
}

}  // namespace ostrivel
