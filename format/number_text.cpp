#include "number_text.h"

#include <algorithm>
#include <charconv>

#include "measure/coordinate_value.h"

namespace ostrivel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips the digits from `at`; false when there is none.
bool skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at > start;
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Whether a JSON number has an exponent: its only letters are 'e' and 'E'.
bool hasExponent(std::string_view number) {
    return std::ranges::any_of(number, [](char c) { return c == 'e' || c == 'E'; });
}

}  // namespace

bool IsJsonNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else if (!skipDigits(text, at)) {
        return false;
    }
    if (at < text.size() && text[at] == '.' && !(++at, skipDigits(text, at))) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (!skipDigits(text, at)) {
            return false;
        }
    }
    return at == text.size();
}

namespace {

// Whether `text` is a JSON number without an exponent, "-70.25" and the like: the commonest
// coordinate, looked at once.
bool isPlainJsonNumber(std::string_view text) {
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t integer = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    if (at == integer || (text[integer] == '0' && at - integer > 1)) {
        return false;
    }
    if (at < text.size() && text[at] == '.') {
        const std::size_t decimals = ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
        }
        if (at == decimals) {
            return false;
        }
    }
    return at == text.size();
}

}  // namespace

bool AppendPortableNumber(std::string& out, std::string_view field, char separator) {
    if (isPlainJsonNumber(field)) {
        out.append(field);
        return true;
    }
    const std::string_view text = withoutBlanks(field);
    // A field holds at most 37 bytes: without an exponent it is far inside a double's range.
    const bool json = IsJsonNumber(text);
    if (json && !hasExponent(text)) {
        out.append(text);
        return true;
    }
    const std::optional<double> value = measure::CoordinateValue(text, separator, false);
    if (!value) {
        return false;
    }
    if (json) {
        out.append(text);
        return true;
    }
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, *value);
    out.append(digits, end);
    return true;
}

}  // namespace ostrivel
