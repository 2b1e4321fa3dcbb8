#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "scan/byte_words.h"
#include "scan/plain_decimal.h"

namespace ostrivel::preview {

// The picture places points in millionths of a degree, about 0.1 m: finer than any pixel.
inline constexpr double kUnitsPerDegree = 1e6;

namespace coordinate_detail {

using namespace scan;

// The value of whole digits and of the first six fraction digits, each run of them given as a
// word read at its first digit and the count of digits that belong to it.
inline std::int64_t fixedPoint(std::uint64_t whole, std::size_t wholeSize, std::uint64_t fraction,
                               std::size_t fractionSize) {
    const std::uint64_t zeros = kEveryByte * '0';
    // Whole digits right-aligned in eight; six fraction digits left-aligned, zeros after them.
    const std::uint64_t wholeDigits =
        wholeSize == 0 ? 0 : ((whole - zeros) & LowBytes(wholeSize)) << (8 * (8 - wholeSize));
    const std::size_t kept = fractionSize < 6 ? fractionSize : 6;
    const std::uint64_t fractionDigits = ((fraction - zeros) & LowBytes(kept)) << 16;
    return static_cast<std::int64_t>(EightDigits(wholeDigits) * 1000000 +
                                     EightDigits(fractionDigits));
}

// A field cut where its whole digits end: its sign, its first word of digits, and the sizes of
// its whole and fraction digits (no fraction when `separated` is false). Only the separator is
// looked for, in the first seven bytes after the sign; the digits are not checked.
struct PlainParts {
    bool negative = false;
    const char* digits = nullptr;
    std::uint64_t head = 0;
    std::size_t wholeSize = 0;
    std::size_t fractionSize = 0;
    bool separated = false;
    std::size_t separatorIndex = 0;  // in the field, when separated

    PlainParts(std::string_view field, char separator) {
        negative = field[0] == '-';
        const std::size_t signSize = negative || field[0] == '+' ? 1 : 0;
        digits = field.data() + signSize;
        const std::size_t size = field.size() - signSize;
        head = Load(digits);
        const std::uint64_t separators =
            BytesEqual(head, separator) & LowBytes(size < 8 ? size : 7) & kHighBits;
        separated = separators != 0;
        wholeSize = separated ? static_cast<std::size_t>(std::countr_zero(separators)) / 8 : size;
        fractionSize = separated ? size - wholeSize - 1 : 0;
        separatorIndex = signSize + wholeSize;
    }
    const char* fraction() const { return digits + wholeSize + 1; }
    std::int64_t value(std::uint64_t fractionWord) const {
        const std::int64_t units = fixedPoint(head, wholeSize, fractionWord, fractionSize);
        return negative ? -units : units;
    }
};

// The fast path, for "-70.0125254126": a sign, at most 8 digits, a separator and at most 16
// digits, the form that nearly every coastline number takes, read in whole words with no branch
// on its digits. Digits past the sixth after the separator are checked and cut off, where its
// plain twin (generalMicroDegrees, through the measure's reader of a value) rounds: the two
// differ by a millionth of a degree at most, a tenth of a metre, far below a pixel.
inline bool plainMicroDegrees(std::string_view field, char separator, std::int64_t& units) {
    if (field.empty()) {
        return false;
    }
    const PlainParts parts(field, separator);
    if (parts.wholeSize > 8 || parts.fractionSize > 16 ||
        (parts.wholeSize == 0 && parts.fractionSize == 0)) {
        return false;
    }
    const std::uint64_t low = Load(parts.fraction());
    const std::uint64_t high = Load(parts.fraction() + 8);
    const std::size_t fractionSize = parts.fractionSize;
    const std::uint64_t wholeMarks =
        NonDigitMarks(parts.head) & kHighBits & LowBytes(parts.wholeSize);
    const std::uint64_t fractionMarks =
        !parts.separated
            ? 0
            : (NonDigitMarks(low) & LowBytes(fractionSize)) |
                  (NonDigitMarks(high) & LowBytes(fractionSize > 8 ? fractionSize - 8 : 0));
    if ((wholeMarks | fractionMarks) != 0) {
        return false;
    }
    units = parts.value(low);
    return true;
}

// Every other form the number rule takes: blanks around it, an exponent, many digits; the plain
// twin of the fast path.
bool generalMicroDegrees(std::string_view field, char separator, std::int64_t& units);

}  // namespace coordinate_detail

// Sets `units` to the value of a field that the thinning accepted as a number, in millionths of
// a degree, with `separator` as the decimal separator. False when the picture cannot place it:
// beyond the range of a double (1E400), or beyond a billion degrees. Reads whole words: up to
// 24 bytes past the end of `field` must be readable. (It gives its value
// through `units`: an optional returned through memory costs a stall in a loop that runs twice
// for every point.)
inline bool MicroDegrees(std::string_view field, char separator, std::int64_t& units) {
    return coordinate_detail::plainMicroDegrees(field, separator, units) ||
           coordinate_detail::generalMicroDegrees(field, separator, units);
}

namespace coordinate_detail {

// The same for a field known to be a plain decimal (checked by the thinning's own fast rule):
// no byte needs looking at again.
// Also gives where its separator is, or std::string_view::npos.
[[gnu::always_inline]] inline bool knownPlainMicroDegrees(std::string_view field, char separator,
                                                          std::int64_t& units,
                                                          std::size_t& separatorAt) {
    const PlainParts parts(field, separator);
    if (parts.wholeSize > 8) {
        separatorAt = std::string_view::npos;
        return generalMicroDegrees(field, separator, units);  // the separator lies further on
    }
    separatorAt = parts.separated ? parts.separatorIndex : std::string_view::npos;
    units = parts.value(Load(parts.fraction()));
    return true;
}

}  // namespace coordinate_detail

}  // namespace ostrivel::preview
