#pragma once

// The value of a plain decimal read a word at a time: the coordinates a survey or a tolerance
// measures, nearly all of them in this form. A fast path: its plain twin, digit by digit, is the
// measure's reader of a coordinate's value (measure/coordinate_value.cpp); the tests hold it to
// the C library's correctly rounded value on random coordinates.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "byte_words.h"
#include "instruction_set.h"

#if defined(OSTRIVEL_SCAN_AVX2)
#include <immintrin.h>
#endif

namespace ostrivel::scan {

namespace detail {

// Powers of ten that a double holds exactly, and their integers.
inline constexpr std::array<double, 17> kExactTens = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
inline constexpr std::array<std::uint64_t, 9> kTens = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// The value of the first `count` (0 to 8) digit values of `word`, the first lowest.
inline std::uint64_t leadingDigits(std::uint64_t word, std::size_t count) {
    // In two steps, as a count of 0 would shift by the whole word.
    const auto shift = static_cast<unsigned>(4 * (8 - count));
    return EightDigits(((word & LowBytes(count)) << shift) << shift);
}

// A plain decimal's digits, after its optional sign.
struct SignedDigits {
    const char* digits;
    std::size_t length;
    bool negative;
};

inline SignedDigits signedDigits(const char* text, std::size_t size) {
    const char lead = size > 0 ? text[0] : '0';
    const bool negative = lead == '-';
    const std::size_t signSize = negative || lead == '+' ? 1 : 0;
    return {text + signSize, size - signSize, negative};
}

// The value of the integer of a decimal's digits with `fraction` of them after the separator,
// correctly rounded by one division; false where a double does not hold the integer exactly.
inline bool exactValue(std::uint64_t mantissa, std::size_t fraction, bool negative, double& value) {
    if (mantissa > (std::uint64_t{1} << 53)) {
        return false;
    }
    const double magnitude = static_cast<double>(mantissa) / kExactTens[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace detail

// Where a double holds every digit of `text` exactly (at most 16 digits, a value below 2^53),
// gives its value, correctly rounded by one division, and true: `text` must be a plain decimal
// (IsPlainDecimal: an optional sign, digits, at most one `separator`). False for any other
// plain decimal, which the caller reads the general way. Reads whole words, so up to 7 bytes
// past the end of `text` must be readable.
inline bool PlainDecimalValue(const char* text, std::size_t size, char separator, double& value) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;  // the words below are read with the first byte lowest
    }
    using namespace detail;
    const auto [digits, length, negative] = signedDigits(text, size);
    if (length > 17) {
        return false;  // more than 16 digits
    }
    // The text as 16 bytes, nothing after its end; the separator's place is the lowest mark.
    std::uint64_t low = Load(digits) & LowBytes(length);
    std::uint64_t high = length > 8 ? Load(digits + 8) & LowBytes(length - 8) : 0;
    const std::uint64_t lowMarks = BytesEqual(low, separator) & LowBytes(length) & kHighBits;
    const std::uint64_t highMarks =
        length > 8 ? BytesEqual(high, separator) & LowBytes(length - 8) & kHighBits : 0;
    std::size_t whole = length;
    if (lowMarks != 0) {
        whole = static_cast<std::size_t>(std::countr_zero(lowMarks)) / 8;
    } else if (highMarks != 0) {
        whole = 8 + static_cast<std::size_t>(std::countr_zero(highMarks)) / 8;
    }
    // The separator taken out, the digits after it moved down a byte: one run of digits. A
    // seventeenth byte, past both words, moves into the second.
    const bool separated = whole < length;
    const std::uint64_t past = length > 16 ? static_cast<unsigned char>(digits[16]) : 0;
    if (separated && whole < 8) {
        const std::uint64_t below = LowBytes(whole);
        low = (low & below) | ((low >> 8) & ~below) | (high << 56);
        high = (high >> 8) | (past << 56);
    } else if (separated) {
        const std::uint64_t below = LowBytes(whole - 8);
        high = (high & below) | ((high >> 8) & ~below) | (past << 56);
    }
    const std::size_t count = length - (separated ? 1 : 0);
    if (count > 16) {
        return false;
    }
    // Digit bytes are '0' or above, so no borrow reaches them from the bytes below.
    const std::uint64_t zeros = kEveryByte * '0';
    const std::size_t lowCount = count < 8 ? count : 8;
    const std::size_t highCount = count - lowCount;
    const std::uint64_t mantissa = leadingDigits(low - zeros, lowCount) * kTens[highCount] +
                                   leadingDigits(high - zeros, highCount);
    return exactValue(mantissa, separated ? length - whole - 1 : 0, negative, value);
}

#if defined(OSTRIVEL_SCAN_AVX2)

// PlainDecimalValue with 16 bytes at once: the separator taken out and the digits moved to the
// end of the register by one shuffle, then multiplied together in pairs, fours and eights. The
// same value to the last bit, as both read the same integer and divide it by the same power of
// ten. Reads 16 bytes from the first digit, so up to 16 bytes past the end of `text` must be
// readable; a text of 17 bytes is left to the word way.
OSTRIVEL_TARGET_AVX2 inline bool PlainDecimalValueAvx2(const char* text, std::size_t size,
                                                       char separator, double& value) {
    using namespace detail;
    const auto [digits, length, negative] = signedDigits(text, size);
    if (length > 16) {
        return PlainDecimalValue(text, size, separator, value);
    }
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits));
    const auto inText = static_cast<unsigned>((1U << length) - 1);
    const auto marks =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(separator)))) &
        inText;
    const bool separated = marks != 0;
    const std::size_t whole =
        separated ? static_cast<std::size_t>(std::countr_zero(marks)) : length;
    const std::size_t count = length - (separated ? 1 : 0);
    // Byte j takes digit j - (16 - count), and nothing before the first (a negative place, whose
    // high bit the shuffle reads as zero); from the separator's place on, one byte further.
    const __m128i place =
        _mm_add_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                     _mm_set1_epi8(static_cast<char>(static_cast<int>(count) - 16)));
    const __m128i beyond =
        _mm_cmpgt_epi8(place, _mm_set1_epi8(static_cast<char>(static_cast<int>(whole) - 1)));
    const __m128i values =
        _mm_shuffle_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), _mm_sub_epi8(place, beyond));
    const __m128i pairs = _mm_maddubs_epi16(
        values, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i packed = _mm_packus_epi32(fours, fours);
    const __m128i eights =
        _mm_madd_epi16(packed, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const std::uint64_t mantissa =
        static_cast<std::uint64_t>(_mm_cvtsi128_si32(eights)) * kTens[8] +
        static_cast<std::uint64_t>(_mm_extract_epi32(eights, 1));
    return exactValue(mantissa, separated ? length - whole - 1 : 0, negative, value);
}

#endif

// A reader of plain decimals, as PlainDecimalValue, and how many bytes past a text it may read.
struct PlainDecimalReader {
    bool (*read)(const char* text, std::size_t size, char separator, double& value);
    std::size_t readsPast;
};

// The reader that uses the instructions of `set`, which the processor must run.
inline PlainDecimalReader PlainDecimalReaderFor(InstructionSet set) {
#if defined(OSTRIVEL_SCAN_AVX2)
    if (set == InstructionSet::Avx2) {
        return {PlainDecimalValueAvx2, 16};
    }
#endif
    (void)set;
    return {PlainDecimalValue, kWordSize - 1};
}

}  // namespace ostrivel::scan
