#pragma once

// The value of a plain decimal read a word at a time: the coordinates a survey or a tolerance
// measures, nearly all of them in this form.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "byte_words.h"

namespace ostrivel::scan {

namespace detail {

// Powers of ten that a double holds exactly, and their integers.
inline constexpr std::array<double, 17> kExactTens = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
inline constexpr std::array<std::uint64_t, 9> kTens = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// The value of the `count` digits (0 to 8) at `digits`, read as one word. Without a branch, as
// the count differs from field to field: no count is foreseen.
inline std::uint64_t upToEightDigits(const char* digits, std::size_t count) {
    const std::uint64_t values = (Load(digits) - kEveryByte * '0') & LowBytes(count);
    // In two steps, as a count of 0 would shift by the whole word.
    const auto shift = static_cast<unsigned>(4 * (8 - count));
    return EightDigits((values << shift) << shift);
}

// The value of the `count` digits (0 to 16) at `digits`. Reads no word that starts past them.
inline std::uint64_t upToSixteenDigits(const char* digits, std::size_t count) {
    const bool long_ = count > 8;
    const std::size_t rest = long_ ? count - 8 : 0;
    const std::uint64_t first = upToEightDigits(digits, long_ ? 8 : count);
    const std::uint64_t second = upToEightDigits(long_ ? digits + 8 : digits, rest);
    return first * kTens[rest] + second;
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
    const bool negative = size > 0 && text[0] == '-';
    const std::size_t signSize = size > 0 && (negative || text[0] == '+') ? 1 : 0;
    const char* const digits = text + signSize;
    const std::size_t length = size - signSize;
    if (length > 17) {
        return false;  // more than 16 digits
    }
    // The separator's place: the lowest mark of a word is exact.
    const std::uint64_t lowMarks =
        BytesEqual(Load(digits), separator) & LowBytes(length < 8 ? length : 8) & kHighBits;
    const std::uint64_t highMarks =
        length > 8 ? BytesEqual(Load(digits + 8), separator) & LowBytes(length - 8) & kHighBits : 0;
    std::size_t whole = length;
    if (lowMarks != 0) {
        whole = static_cast<std::size_t>(std::countr_zero(lowMarks)) / 8;
    } else if (highMarks != 0) {
        whole = 8 + static_cast<std::size_t>(std::countr_zero(highMarks)) / 8;
    }
    const std::size_t fraction = whole < length ? length - whole - 1 : 0;
    if (whole > 16 || whole + fraction > 16) {
        return false;
    }
    const std::uint64_t mantissa =
        upToSixteenDigits(digits, whole) * static_cast<std::uint64_t>(kExactTens[fraction]) +
        upToSixteenDigits(digits + whole + 1, fraction);
    if (mantissa > (std::uint64_t{1} << 53)) {
        return false;
    }
    const double magnitude = static_cast<double>(mantissa) / kExactTens[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace ostrivel::scan
