#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrivel::byte_words {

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

}  // namespace ostrivel::byte_words
