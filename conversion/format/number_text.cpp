/*
 * Checks and rewrites the text of single numbers so that what is appended is a JSON number. Text
 * that already is one keeps its spelling and digits; other text goes through CoordinateValue and
 * comes out as the shortest form of its double.
 */
#include "number_text.h"

#include <charconv>

#include "conversion/measure/coordinate_value.h"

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

// Strips spaces only, so a tab stays and fails the number check; a field of nothing but spaces
// becomes empty.
std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool IsJsonNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    // A leading zero must stand alone: for "012" the scan stops at the 1, and the final length
    // test refuses it.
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

bool AppendPortableNumber(std::string& out, std::string_view field, char separator) {
    const std::string_view text = withoutBlanks(field);
    // A field holds at most 37 bytes: without an exponent it is far inside a double's range.
    const bool json = IsJsonNumber(text);
    if (json && text.find_first_of("eE") == std::string_view::npos) {
        out.append(text);
        return true;
    }
    // Reached by JSON numbers with an exponent, which may not fit a double, and by text that is
    // not JSON. On refusal `out` is left untouched.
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
