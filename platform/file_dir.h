#pragma once

#include <string>
#include <string_view>

namespace ostrivel {

// How a file system spells paths.
struct PathSyntax {
    // Byte that separates folders.
    char separator;
    // Whether ':' also ends a folder part (a drive, as in C:east.dat).
    bool driveColon;
    // Lead bytes of the code page's double-byte characters; null for single-byte text.
    bool (*isLeadByte)(unsigned char byte);

    static PathSyntax Posix() { return {'/', false, nullptr}; }
    static PathSyntax Windows(bool (*isLeadByte)(unsigned char) = nullptr) {
        return {'\\', true, isLeadByte};
    }
    static PathSyntax Native();
};

// Lead bytes of code page 932 (Japanese Shift JIS).
bool IsCodePage932LeadByte(unsigned char byte);

// The folder part of `path` as written: the text up to and including its last separator or
// drive colon; empty for a bare name. Positions are bytes; a trail byte of a double-byte
// character is never taken for a separator or colon. What follows it is FileNameOf(path).
std::string_view FolderOf(std::string_view path, const PathSyntax& syntax = PathSyntax::Native());
std::string_view FileNameOf(std::string_view path, const PathSyntax& syntax = PathSyntax::Native());

// The folder of `path` as a name of its own: FolderOf without its final separator, unless that
// is the first character or follows another separator or a colon, so a root keeps it.
std::string ExtractFileDir(std::string_view path, const PathSyntax& syntax);

// Where a file named `fileName` goes beside `inputPath`: the input's folder, a separator and
// the name. A file in a root folder thus gets a doubled separator, which the file system reads
// as one. A bare name lies in the working folder, and so does its output: `fileName` alone.
std::string OutputPathFor(std::string_view inputPath, std::string_view fileName,
                          const PathSyntax& syntax = PathSyntax::Native());

}  // namespace ostrivel
