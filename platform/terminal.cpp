#include "terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ostrivel {
namespace {

bool writeBytes(std::FILE* stream, const std::string& text) {
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

}  // namespace

#ifdef _WIN32

namespace {

HANDLE consoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

// The length of the valid UTF-8 sequence of several bytes at `text[at]`, or 0 when none is.
std::size_t utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0                 ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

void appendDecoded(std::wstring& out, const std::string& text, std::size_t at, std::size_t length,
                   UINT codePage) {
    const char* start = text.data() + at;
    const int size = static_cast<int>(length);
    const int wideLength = MultiByteToWideChar(codePage, 0, start, size, nullptr, 0);
    const std::size_t before = out.size();
    out.resize(before + static_cast<std::size_t>(wideLength));
    MultiByteToWideChar(codePage, 0, start, size, out.data() + before, wideLength);
}

// UTF-8 sequences as UTF-8; every other run of bytes in the ANSI code page.
std::wstring decodeMixed(const std::string& text) {
    std::wstring out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t length = utf8SequenceAt(text, at); length > 0) {
            appendDecoded(out, text, at, length, CP_UTF8);
            at += length;
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && utf8SequenceAt(text, end) == 0 &&
               static_cast<unsigned char>(text[end]) >= 0x80) {
            ++end;
        }
        appendDecoded(out, text, at, end - at, static_cast<unsigned char>(text[at]) < 0x80 ? CP_UTF8 : CP_ACP);
        at = end;
    }
    return out;
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

bool TerminalTakesEscapes(std::FILE* stream) {
    const HANDLE console = consoleOf(stream);
    DWORD mode = 0;
    if (console == nullptr || GetConsoleMode(console, &mode) == 0) {
        return false;
    }
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool WriteText(std::FILE* stream, const std::string& text) {
    const HANDLE console = consoleOf(stream);
    if (console == nullptr) {
        return writeBytes(stream, text);
    }
    std::fflush(stream);
    std::wstring wide = decodeMixed(text);
    // A console takes its own line ends; text-mode streams would have added the CR.
    for (std::size_t at = wide.find(L'\n'); at != std::wstring::npos; at = wide.find(L'\n', at + 2)) {
        wide.insert(at, 1, L'\r');
    }
    DWORD written = 0;
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

#else

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

bool TerminalTakesEscapes(std::FILE* stream) {
    return IsTerminal(stream);
}

bool WriteText(std::FILE* stream, const std::string& text) {
    return writeBytes(stream, text);
}

#endif

}  // namespace ostrivel
