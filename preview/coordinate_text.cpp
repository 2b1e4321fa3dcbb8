#include "coordinate_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ostrivel::preview {
namespace {

constexpr double kLargestDegrees = 1e9;
constexpr int kFractionDigits = 6;  // as many as kUnitsPerDegree has zeros

// "-70.0125254126": a sign, digits and at most one separator, the commonest form by far, read
// without a library call. Digits past the sixth after the separator are cut off.
std::optional<std::int64_t> plainMicroDegrees(std::string_view field, char separator) {
    std::size_t at = 0;
    const bool negative = !field.empty() && field[0] == '-';
    at += !field.empty() && (field[0] == '-' || field[0] == '+');
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    int fractionDigits = -1;  // none yet: no separator seen
    int wholeDigits = 0;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c == separator && fractionDigits < 0) {
            fractionDigits = 0;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else if (fractionDigits < 0) {
            if (++wholeDigits > 9) {
                return std::nullopt;  // a billion degrees or more: the general way decides
            }
            whole = whole * 10 + (c - '0');
        } else if (fractionDigits < kFractionDigits) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        }
    }
    for (int digits = fractionDigits < 0 ? 0 : fractionDigits; digits < kFractionDigits; ++digits) {
        fraction *= 10;
    }
    const std::int64_t units = whole * static_cast<std::int64_t>(kUnitsPerDegree) + fraction;
    return negative ? -units : units;
}

// Every other form the number rule takes: blanks around it, an exponent, a leading '+'.
std::optional<std::int64_t> generalMicroDegrees(std::string_view field, char separator) {
    std::string text;
    for (const char c : field) {
        if (c != ' ' && c != '+') {
            text += c == separator ? '.' : c;
        }
    }
    double degrees = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), degrees);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(degrees) ||
        std::fabs(degrees) >= kLargestDegrees) {
        return std::nullopt;
    }
    return std::llround(degrees * kUnitsPerDegree);
}

}  // namespace

std::optional<std::int64_t> MicroDegrees(std::string_view field, char separator) {
    if (const auto plain = plainMicroDegrees(field, separator)) {
        return plain;
    }
    return generalMicroDegrees(field, separator);
}

}  // namespace ostrivel::preview
