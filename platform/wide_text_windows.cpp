/*
 * Converts between byte strings and Windows wide text. Mixed text is walked once from left to
 * right: a multi-byte UTF-8 character is decoded by itself, an ASCII byte is widened directly, and
 * a run of other bytes is decoded in the ANSI code page. UTF-8 is tried first, so bytes that are
 * valid in both readings count as UTF-8.
 */
#include "wide_text.h"

#include <windows.h>

#include "utf8.h"

namespace ostrivel {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

void appendDecoded(std::wstring& out, const std::string& text, std::size_t at, std::size_t length,
                   UINT codePage) {
    const char* start = text.data() + at;
    const int size = static_cast<int>(length);
    // Without a buffer the call only returns the length needed; for empty text that is 0 and
    // nothing is appended.
    const int wideLength = MultiByteToWideChar(codePage, 0, start, size, nullptr, 0);
    const std::size_t before = out.size();
    out.resize(before + static_cast<std::size_t>(wideLength));
    MultiByteToWideChar(codePage, 0, start, size, out.data() + before, wideLength);
}

// The end of the run of bytes from `at` that is neither ASCII nor UTF-8.
std::size_t endOfAnsiRun(const std::string& text, std::size_t at) {
    // The caller has already ruled out ASCII and UTF-8 at `at`, so the run holds at least one byte
    // and the caller's loop moves on.
    std::size_t end = at + 1;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= kFirstNonAscii &&
           Utf8CharacterAt(text, end).length == 0) {
        ++end;
    }
    return end;
}

}  // namespace

std::wstring WideFromMixedText(const std::string& text) {
    std::wstring out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (const std::size_t length = Utf8CharacterAt(text, at).length; length > 0) {
            appendDecoded(out, text, at, length, CP_UTF8);
            at += length;
        } else if (static_cast<unsigned char>(text[at]) < kFirstNonAscii) {
            out += static_cast<wchar_t>(text[at]);
            ++at;
        } else {
            const std::size_t end = endOfAnsiRun(text, at);
            // The run goes in one call so that two high bytes forming one character in a
            // double-byte code page are decoded together.
            appendDecoded(out, text, at, end - at, CP_ACP);
            at = end;
        }
    }
    return out;
}

std::wstring WideFromUtf8(const std::string& text) {
    std::wstring wide;
    appendDecoded(wide, text, 0, text.size(), CP_UTF8);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace ostrivel
