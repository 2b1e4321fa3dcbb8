#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "scan/byte_words.h"

namespace ostrivel {

// The length of the JSON number (RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?) that
// starts at `at`, ending before `end` or at its first byte that cannot continue it; 0 when none
// starts there.
// `mayOverflow` is set when the number has an exponent or many digits, and so could lie beyond
// a double's range (see JsonNumberOverflows).
inline std::size_t JsonNumberLength(const char* at, const char* end, bool& mayOverflow) {
    constexpr std::ptrdiff_t kSafeDigits = 300;
    const char* const start = at;
    const auto digits = [&at, end] {
        const char* first = at;
        // Eight at a time where eight can be read: coordinates carry up to seventeen.
        while (end - at >= static_cast<std::ptrdiff_t>(scan::kWordSize)) {
            const std::uint64_t marks = scan::NonDigitMarks(scan::Load(at));
            if (marks != 0) {
                at += std::countr_zero(marks) / 8;
                return at > first;
            }
            at += scan::kWordSize;
        }
        while (at < end && *at >= '0' && *at <= '9') {
            ++at;
        }
        return at > first;
    };
    if (at < end && *at == '-') {
        ++at;
    }
    if (at < end && *at == '0') {
        ++at;
    } else if (!digits()) {
        return 0;
    }
    if (at < end && *at == '.') {
        ++at;
        if (!digits()) {
            return 0;
        }
    }
    mayOverflow = at - start >= kSafeDigits;
    if (at < end && (*at == 'e' || *at == 'E')) {
        mayOverflow = true;
        ++at;
        if (at < end && (*at == '+' || *at == '-')) {
            ++at;
        }
        if (!digits()) {
            return 0;
        }
    }
    return static_cast<std::size_t>(at - start);
}

inline std::size_t JsonNumberLength(const char* at, const char* end) {
    bool mayOverflow = false;
    return JsonNumberLength(at, end, mayOverflow);
}

// Whether the JSON number `text` lies beyond the range of a double (a tiny one only rounds to
// zero); asked only of those that may.
inline bool JsonNumberOverflows(std::string_view text) {
    double value = 0;
    const std::from_chars_result result =
        std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc::result_out_of_range) {
        return false;
    }
    // Out of range either way: it overflows when its first significant digit stands far
    // above the units, and only rounds to zero when far below.
    const std::size_t exponent = std::min(text.find_first_of("eE"), text.size());
    int scale = 0;
    if (exponent < text.size()) {
        const char* first = text.data() + exponent + 1;
        first += *first == '+' ? 1 : 0;
        std::from_chars(first, text.data() + text.size(), scale);
    }
    const std::string_view mantissa = text.substr(0, exponent);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t significant = mantissa.find_first_not_of("-0.");
    if (significant == std::string_view::npos) {
        return false;  // a zero
    }
    const long long place = significant < point ? static_cast<long long>(point - significant)
                                                : -static_cast<long long>(significant - point - 1);
    return place + scale > 0;
}

}  // namespace ostrivel
