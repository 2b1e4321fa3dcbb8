#pragma once

// A fast form of the line rule of the reading loop (thinning_machine.cpp): it takes a line in
// one step only when it is "plain decimal TAB plain decimal LF" with nothing unusual in it, and
// its numbers then pass the fast number rule of plain_decimal.h; every other line goes the
// byte-wise way, which the tests compare it with.

#include <bit>
#include <cstdint>

#include "instruction_set.h"

#if defined(OSTRIVEL_SCAN_SSE2)
#include <immintrin.h>
#endif

namespace ostrivel::scan {

// What the 32 bytes at a place in the text hold, one bit for each byte, the first byte lowest:
// enough to take the commonest Mapgen line, "number TAB number LF", in a single look. The
// loaders below fill it, each with an instruction set of its own.
struct LineWindow {
    static constexpr int kSize = 32;

    std::uint32_t tabs;
    std::uint32_t lineFeeds;
    std::uint32_t nuls;
    std::uint32_t nonDigits;
    std::uint32_t separators;
    std::uint32_t signs;

    // Bit counts without std::popcount, which needs an instruction not every x86-64 has.
    static constexpr bool atMostOne(std::uint32_t bits) { return (bits & (bits - 1)) == 0; }
    static constexpr bool exactlyOne(std::uint32_t bits) { return bits != 0 && atMostOne(bits); }

    // Whether the window starts with "A TAB B LF" where A and B hold no NUL, TAB or LF; gives
    // the places of that TAB and LF.
    bool holdsSimpleLine(int& tab, int& lineFeed) const {
        if (lineFeeds == 0) {
            return false;
        }
        lineFeed = std::countr_zero(lineFeeds);
        const std::uint32_t before = (std::uint32_t{1} << lineFeed) - 1;
        if ((nuls & before) != 0 || !exactlyOne(tabs & before)) {
            return false;
        }
        tab = std::countr_zero(tabs);
        return true;
    }

    // For a simple line: whether both fields are plain decimals (an optional sign, digits and at
    // most one separator, not the sign alone), which are always valid numbers.
    bool holdsPlainFields(int tab, int lineFeed) const {
        const std::uint32_t first = (std::uint32_t{1} << tab) - 1;
        const std::uint32_t second = ((std::uint32_t{1} << lineFeed) - 1) & ~((first << 1) | 1);
        const std::uint32_t leadingSigns = signs & (1u | std::uint32_t{1} << (tab + 1));
        const std::uint32_t odd = nonDigits & (first | second) & ~leadingSigns;
        const std::uint32_t oddSeparators = odd & separators;
        const int firstSize = tab;
        const int secondSize = lineFeed - tab - 1;
        return odd == oddSeparators && atMostOne(oddSeparators & first) &&
               atMostOne(oddSeparators & second) &&
               firstSize > static_cast<int>(leadingSigns & 1u) &&
               secondSize > static_cast<int>((leadingSigns >> (tab + 1)) & 1u);
    }
};

#if defined(OSTRIVEL_SCAN_SSE2)

// Fills a LineWindow from two 16-byte halves.
struct Sse2LineWindow {
    static LineWindow At(const char* data, char separator) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16));
        const auto bits = [](__m128i lowHits, __m128i highHits) {
            return static_cast<std::uint32_t>(_mm_movemask_epi8(lowHits)) |
                   static_cast<std::uint32_t>(_mm_movemask_epi8(highHits)) << 16;
        };
        const auto equal = [&](char c) {
            const __m128i pattern = _mm_set1_epi8(c);
            return bits(_mm_cmpeq_epi8(low, pattern), _mm_cmpeq_epi8(high, pattern));
        };
        // A byte is no digit when it lies 10 or more above '0', counting without sign.
        const auto nonDigit = [](__m128i bytes) {
            const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
            return _mm_cmpeq_epi8(_mm_max_epu8(offset, _mm_set1_epi8(10)), offset);
        };
        return {equal('\t'),      equal('\n'),
                equal('\0'),      bits(nonDigit(low), nonDigit(high)),
                equal(separator), equal('-') | equal('+')};
    }
};

#endif

#if defined(OSTRIVEL_SCAN_AVX2)

// Fills a LineWindow from one 32-byte load. Only for processors with AVX2.
struct Avx2LineWindow {
    OSTRIVEL_TARGET_AVX2 static std::uint32_t equal(__m256i bytes, char c) {
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c))));
    }

    OSTRIVEL_TARGET_AVX2 static LineWindow At(const char* data, char separator) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        // A byte is no digit when it lies 10 or more above '0', counting without sign.
        const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
        const __m256i nonDigits =
            _mm256_cmpeq_epi8(_mm256_max_epu8(offset, _mm256_set1_epi8(10)), offset);
        return {
            equal(bytes, '\t'),      equal(bytes, '\n'),
            equal(bytes, '\0'),      static_cast<std::uint32_t>(_mm256_movemask_epi8(nonDigits)),
            equal(bytes, separator), equal(bytes, '-') | equal(bytes, '+')};
    }
};

#endif

}  // namespace ostrivel::scan
