#include "wide_text.h"

#include <windows.h>

namespace ostrivel {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

// The length of the valid UTF-8 sequence of several bytes at `text[at]`, or 0 when none is.
std::size_t utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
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

// The end of the run of bytes from `at` that is neither ASCII nor UTF-8.
std::size_t endOfAnsiRun(const std::string& text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= kFirstNonAscii &&
           utf8SequenceAt(text, end) == 0) {
        ++end;
    }
    return end;
}

}  // namespace

std::wstring WideFromMixedText(const std::string& text) {
    std::wstring out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t length = utf8SequenceAt(text, at); length > 0) {
            appendDecoded(out, text, at, length, CP_UTF8);
            at += length;
        } else if (static_cast<unsigned char>(text[at]) < kFirstNonAscii) {
            out += static_cast<wchar_t>(text[at]);
            ++at;
        } else {
            const std::size_t end = endOfAnsiRun(text, at);
            appendDecoded(out, text, at, end - at, CP_ACP);
            at = end;
        }
    }
    return out;
}

}  // namespace ostrivel
