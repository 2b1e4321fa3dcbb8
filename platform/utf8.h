#pragma once

#include <cstddef>
#include <string_view>

namespace ostrivel {

// One character of UTF-8 text: its code point and how many bytes it takes.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0 when the bytes at the place are no valid UTF-8 of 2 to 4 bytes
};

// The character of two to four bytes that starts at `text[at]`, as RFC 3629 allows it: no
// overlong form, no surrogate, nothing above U+10FFFF. An ASCII byte or an invalid sequence
// gives length 0.
inline Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return {};
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < kSmallest[length] || surrogate || codePoint > 0x10FFFF) {
        return {};
    }
    return {codePoint, length};
}

}  // namespace ostrivel
