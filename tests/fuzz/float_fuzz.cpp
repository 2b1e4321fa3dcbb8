// Compares the number validation with a deliberately plain reading of the same grammar that
// leaves the range to the C library's strtold (80-bit on x86-64). A disagreement is a finding.
//
// Input layout: byte 0 chooses the decimal separator; the rest is the text.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/float_text.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "needs 80-bit long double");

namespace {

bool allDigits(std::string_view s) {
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Splits off the longest run of digits at the front of `s`.
std::string_view takeDigits(std::string_view& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') {
        ++n;
    }
    const std::string_view digits = s.substr(0, n);
    s.remove_prefix(n);
    return digits;
}

bool plainReading(std::string_view s, char separator) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    std::string number;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        number += s.front();
        s.remove_prefix(1);
    }
    const std::string_view whole = takeDigits(s);
    bool hasSeparator = false;
    std::string_view fraction;
    if (!s.empty() && s.front() == separator) {
        hasSeparator = true;
        s.remove_prefix(1);
        fraction = takeDigits(s);
    }
    if (whole.empty() && !hasSeparator) {
        return false;
    }
    number += "0" + std::string(whole) + "." + std::string(fraction) + "0";
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        s.remove_prefix(1);
        std::string sign;
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            sign = s.front();
            s.remove_prefix(1);
        }
        // Digits are taken while their number is below 500; any left over make it invalid.
        long exponent = 0;
        std::size_t used = 0;
        while (used < s.size() && allDigits(s.substr(used, 1)) && exponent < 500) {
            exponent = exponent * 10 + (s[used] - '0');
            ++used;
        }
        s.remove_prefix(used);
        number += "e" + sign + std::to_string(exponent);
    }
    if (!s.empty()) {
        return false;
    }
    errno = 0;
    const long double value = std::strtold(number.c_str(), nullptr);
    return !(errno == ERANGE && std::isinf(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (ostrivel::IsFloatText(text, separator) != plainReading(text, separator)) {
        __builtin_trap();
    }
    return 0;
}
