#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrivel::scan {

// Tests on 8 bytes at once, read as one little-endian word: the first byte is the lowest.

inline constexpr std::size_t kWordSize = 8;
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

inline std::uint64_t Load(const char* data) {
    std::uint64_t word = 0;
    std::memcpy(&word, data, sizeof word);
    return word;
}

// High bit set in each zero byte of `word`; above the lowest zero byte there may be more.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - kEveryByte) & ~word & kHighBits;
}

// High bit set in each byte of `word` equal to `c`; the lowest mark is exact.
constexpr std::uint64_t BytesEqual(std::uint64_t word, char c) {
    return ZeroBytes(word ^ (kEveryByte * static_cast<unsigned char>(c)));
}

// The bytes of a word below byte `count` (0 to 8), all bits set.
constexpr std::uint64_t LowBytes(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// High bit set in every byte of `word` that is not a decimal digit. Each byte is tested on its
// own: no step carries or borrows into the next byte.
constexpr std::uint64_t NonDigitMarks(std::uint64_t word) {
    const std::uint64_t low7 = word & ~kHighBits;
    const std::uint64_t atLeastZero = (low7 | kHighBits) - kEveryByte * '0';
    const std::uint64_t aboveNine = low7 + kEveryByte * (0x80 - '9' - 1);
    return (~atLeastZero | aboveNine | word) & kHighBits;
}

// The digits of `word` (less '0' in every byte, the first digit lowest, each byte 0 to 9) as
// one number of eight digits: the bytes are weighed in pairs, then in fours, then in halves.
constexpr std::uint64_t EightDigits(std::uint64_t word) {
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
}

static_assert(EightDigits(0x0807060504030201u) == 12345678);
static_assert(NonDigitMarks(0x3938373635343332u) == 0, "digits 2 to 9");
static_assert(NonDigitMarks(0x2f3a30312d2e7f80u) == 0x8080000080808080u, "/ : - . DEL 0x80");

}  // namespace ostrivel::scan
