#include "float_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ostrivel {
namespace {

constexpr std::string_view kOverflowDigits =
#include "extended_overflow_digits.inc"
    ;
// The overflow threshold is 0.kOverflowDigits × 10^kOverflowExponent.
constexpr std::int64_t kOverflowExponent = static_cast<std::int64_t>(kOverflowDigits.size());

// Exponent digits are read until their number reaches this; a digit left after it is refused.
constexpr int kExponentDigitLimit = 500;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks a text from its start; every test is bounded by the text's end.
class Scanner {
public:
    explicit Scanner(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() const { return next_ == end_; }
    bool at(char c) const { return next_ != end_ && *next_ == c; }
    bool atDigit() const { return next_ != end_ && isDigit(*next_); }
    char take() { return *next_++; }

    void skip(char c) {
        while (at(c)) {
            ++next_;
        }
    }
    bool skipOne(char c) {
        if (!at(c)) {
            return false;
        }
        ++next_;
        return true;
    }
    std::string_view digits() {
        const char* const start = next_;
        while (atDigit()) {
            ++next_;
        }
        return {start, static_cast<std::size_t>(next_ - start)};
    }

private:
    const char* next_;
    const char* end_;
};

// Reads the exponent after "E"; false when a digit is left over past the limit.
bool readExponent(Scanner& in, std::int64_t& exponent) {
    const bool negative = in.skipOne('-');
    if (!negative) {
        in.skipOne('+');
    }
    std::int64_t value = 0;
    while (in.atDigit() && value < kExponentDigitLimit) {
        value = value * 10 + (in.take() - '0');
    }
    exponent = negative ? -value : value;
    return !in.atDigit();
}

// Whether the significant digits `mantissa` (no leading zero), read as 0.mantissa, reach the
// overflow threshold's digits.
bool reachesOverflowDigits(std::string_view mantissa) {
    const std::size_t trimmed = mantissa.find_last_not_of('0') + 1;
    mantissa = mantissa.substr(0, trimmed);
    const std::size_t common = std::min(mantissa.size(), kOverflowDigits.size());
    const int order = mantissa.substr(0, common).compare(kOverflowDigits.substr(0, common));
    if (order != 0) {
        return order > 0;
    }
    // Equal on the common digits: the longer of the two is the larger.
    return mantissa.size() >= kOverflowDigits.size();
}

// Whether integer digits `whole`, fraction digits `fraction` and `exponent` give a magnitude that
// rounds beyond the largest finite extended value. Values too small for it are fine.
bool overflowsExtended(std::string_view whole, std::string_view fraction, std::int64_t exponent) {
    std::string digits;
    digits.reserve(whole.size() + fraction.size());
    digits.append(whole).append(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return false;
    }
    // value = 0.digits[first..] × 10^decimalExponent
    const std::int64_t decimalExponent =
        static_cast<std::int64_t>(whole.size()) - static_cast<std::int64_t>(first) + exponent;
    if (decimalExponent != kOverflowExponent) {
        return decimalExponent > kOverflowExponent;
    }
    return reachesOverflowDigits(std::string_view(digits).substr(first));
}

}  // namespace

bool IsFloatText(std::string_view text, char decimalSeparator) {
    Scanner in(text);
    in.skip(' ');
    if (!in.skipOne('-')) {
        in.skipOne('+');
    }
    const std::string_view whole = in.digits();
    std::string_view fraction;
    const bool hasSeparator = in.skipOne(decimalSeparator);
    if (hasSeparator) {
        fraction = in.digits();
    }
    if (whole.empty() && !hasSeparator) {
        return false;
    }
    std::int64_t exponent = 0;
    const bool hasExponent = in.skipOne('E') || in.skipOne('e');
    if (hasExponent && !readExponent(in, exponent)) {
        return false;
    }
    in.skip(' ');
    if (!in.atEnd()) {
        return false;
    }
    // Without an exponent a text short enough to be a field cannot overflow; skip the work.
    if (!hasExponent && whole.size() < static_cast<std::size_t>(kOverflowExponent)) {
        return true;
    }
    return !overflowsExtended(whole, fraction, exponent);
}

}  // namespace ostrivel
