#pragma once

// A fast form of the number rule (platform/float_text.h, IsFloatText): it accepts only texts
// that the full rule accepts, and leaves every other text to it. The tests check that on the
// full rule's own table of cases.

#include <bit>
#include <cstdint>
#include <string_view>

#include "byte_words.h"

namespace ostrivel {
namespace plain_decimal_detail {

using namespace byte_words;

// High bit set in every byte of `word` that is not a decimal digit. Each byte is tested on its
// own: no step carries or borrows into the next byte.
constexpr std::uint64_t nonDigitMarks(std::uint64_t word) {
    const std::uint64_t low7 = word & ~kHighBits;
    const std::uint64_t atLeastZero = (low7 | kHighBits) - kEveryByte * '0';
    const std::uint64_t aboveNine = low7 + kEveryByte * (0x80 - '9' - 1);
    return (~atLeastZero | aboveNine | word) & kHighBits;
}

// High bits of the first `count` bytes of a word (count below 8).
constexpr std::uint64_t firstBytes(std::size_t count) {
    return ((std::uint64_t{1} << (8 * count)) - 1) & kHighBits;
}

static_assert(nonDigitMarks(0x3938373635343332u) == 0, "digits 2 to 9");
static_assert(nonDigitMarks(0x2f3a30312d2e7f80u) == 0x8080000080808080u, "/ : - . DEL 0x80");

}  // namespace plain_decimal_detail

// Whether `text` is an optional sign followed by digits with at most one `separator`: the form
// nearly every coastline number takes, recognised a word at a time. Every such text is a valid
// number; a text that is not plain may still be one, which only the full grammar can tell.
// Reads whole words, so up to 7 bytes past the end of `text` must be readable.
// Inline, as it runs twice for every line of a coastline.
inline bool IsPlainDecimal(std::string_view text, char separator) {
    using namespace plain_decimal_detail;
    if constexpr (std::endian::native != std::endian::little) {
        return false;  // the word masks below assume the first byte is the lowest
    }
    const std::size_t size = text.size();
    const bool signed_ = size > 0 && (text[0] == '-' || text[0] == '+');
    bool separatorSeen = false;
    for (std::size_t offset = 0; offset < size; offset += kWordSize) {
        const std::size_t left = size - offset;
        std::uint64_t marks = nonDigitMarks(Load(text.data() + offset)) &
                              (left >= kWordSize ? kHighBits : firstBytes(left));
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

}  // namespace ostrivel
