#pragma once

// A fast form of the number rule (platform/float_text.h, IsFloatText): it accepts only texts
// that the full rule accepts, and leaves every other text to it. The tests check that on the
// full rule's own table of cases.

#include <bit>
#include <cstdint>
#include <string_view>

#include "byte_words.h"

namespace ostrivel::scan {

// Whether `text` is an optional sign followed by digits with at most one `separator`: the form
// nearly every coastline number takes, recognised a word at a time. Every such text is a valid
// number; a text that is not plain may still be one, which only the full grammar can tell.
// Reads whole words, so up to 7 bytes past the end of `text` must be readable.
// Inline, as it runs twice for every line of a coastline.
inline bool IsPlainDecimal(std::string_view text, char separator) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;  // the word masks below assume the first byte is the lowest
    }
    const std::size_t size = text.size();
    const bool signed_ = size > 0 && (text[0] == '-' || text[0] == '+');
    bool separatorSeen = false;
    for (std::size_t offset = 0; offset < size; offset += kWordSize) {
        const std::size_t left = size - offset;
        std::uint64_t marks =
            NonDigitMarks(Load(text.data() + offset)) & (LowBytes(left) & kHighBits);
        if (offset == 0 && signed_) {
            marks &= ~std::uint64_t{0x80};
        }
        if (marks == 0) {
            continue;
        }
        const std::uint64_t lowest = marks & (~marks + 1);
        const std::size_t index = offset + static_cast<std::size_t>(std::countr_zero(lowest)) / 8;
        if (marks != lowest || separatorSeen || text[index] != separator) {
            return false;
        }
        separatorSeen = true;
    }
    // A sign alone, or nothing at all, is no number.
    return size > (signed_ ? 1u : 0u);
}

}  // namespace ostrivel::scan
