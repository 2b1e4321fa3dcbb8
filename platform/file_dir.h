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

// The folder part of `path`: the text up to and including the last separator (or drive colon),
// without that separator unless it is the first character or follows another separator or a
// colon, so a root keeps it. Positions are bytes; a trail byte of a double-byte character is
// never taken for a separator or colon.
std::string ExtractFileDir(std::string_view path, const PathSyntax& syntax);

}  // namespace ostrivel
