#pragma once

#include <bit>
#include <cstdint>

#include "byte_words.h"
#include "instruction_set.h"

#if defined(OSTRIVEL_SCAN_SSE2)
#include <emmintrin.h>
#endif

namespace ostrivel::scan {

// Finding the bytes that end or cut a Mapgen field (TAB, LF and NUL) many bytes at a time.
// FirstDelimiter reads whole chunks and so may read up to 15 bytes past `end`: the caller
// guarantees they are readable (TextReader pads its runs for this).
namespace detail {

// Marks the delimiters among 8 bytes; the lowest mark is exact.
constexpr std::uint64_t delimiterMarks(std::uint64_t word) {
    return ZeroBytes(word) | BytesEqual(word, '\t') | BytesEqual(word, '\n');
}

constexpr bool isDelimiter(char c) {
    return c == '\t' || c == '\n' || c == '\0';
}

}  // namespace detail

// The first TAB, LF or NUL in [begin, end), or `end` when there is none.
inline const char* FirstDelimiter(const char* begin, const char* end) {
    using namespace detail;
#if defined(OSTRIVEL_SCAN_SSE2)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    for (; begin < end; begin += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, lineFeed)),
                         _mm_cmpeq_epi8(bytes, nul));
        if (const int marks = _mm_movemask_epi8(hits); marks != 0) {
            const char* found = begin + std::countr_zero(static_cast<unsigned>(marks));
            return found < end ? found : end;
        }
    }
    return end;
#else
    if constexpr (std::endian::native == std::endian::little) {
        for (; begin < end; begin += 8) {
            if (const std::uint64_t marks = delimiterMarks(Load(begin)); marks != 0) {
                const char* found = begin + std::countr_zero(marks) / 8;
                return found < end ? found : end;
            }
        }
        return end;
    }
    while (begin < end && !isDelimiter(*begin)) {
        ++begin;
    }
    return begin;
#endif
}

}  // namespace ostrivel::scan
