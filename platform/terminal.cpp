/*
 * Sends text to a stream and tells what kind of stream it is, with a Windows and a POSIX half
 * chosen at compile time. On Windows a successful GetConsoleMode marks a console, which is given
 * wide characters directly. Other streams get the bytes through the C library, followed by a
 * flush.
 */
#include "terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "wide_text.h"
#else
#include <unistd.h>
#endif

namespace ostrivel {
namespace {

bool writeBytes(std::FILE* stream, const std::string& text) {
    // The flush is part of the result: an error such as a full disk may show only when the buffer
    // is written out.
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

}  // namespace

#ifdef _WIN32

namespace {

// The console `stream` writes to, with its mode; null when it writes elsewhere.
HANDLE consoleOf(std::FILE* stream, DWORD& mode) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return _isatty(_fileno(stream)) != 0;
}

bool TerminalTakesEscapes(std::FILE* stream) {
    DWORD mode = 0;
    const HANDLE console = consoleOf(stream, mode);
    if (console == nullptr) {
        return false;
    }
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool WriteText(std::FILE* stream, const std::string& text) {
    DWORD mode = 0;
    const HANDLE console = consoleOf(stream, mode);
    if (console == nullptr) {
        return writeBytes(stream, text);
    }
    // Text still buffered in the stream must go out first, because WriteConsoleW bypasses that
    // buffer and would overtake it.
    std::fflush(stream);
    std::wstring wide = WideFromMixedText(text);
    // A console takes its own line ends; text-mode streams would have added the CR.
    for (std::size_t at = wide.find(L'\n'); at != std::wstring::npos;
         at = wide.find(L'\n', at + 2)) {
        // The LF now stands at `at + 1`, so the search goes on from `at + 2` and does not find it
        // again: "a\nb" becomes "a\r\nb".
        wide.insert(at, 1, L'\r');
    }
    DWORD written = 0;
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written,
                         nullptr) != 0;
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
