#pragma once

#include <bit>
#include <cstddef>

#include "scan/byte_words.h"

namespace ostrivel {

// The length of the JSON number (RFC 8259: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?) that
// starts at `at`, ending before `end` or at its first byte that cannot continue it; 0 when none
// starts there.
// `mayOverflow` is set when the number has an exponent or many digits, and so could lie beyond
// a double's range: only then need its value be read to know.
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

}  // namespace ostrivel
