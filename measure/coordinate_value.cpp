#include "coordinate_value.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/convert_error.h"
#include "scan/decimal_value.h"
#include "thinning/point_sink.h"

namespace ostrivel::measure {
namespace {

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Mantissas up to here are exact in a double, so one division rounds correctly.
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

// Digits that an unsigned 64-bit mantissa always holds, and that a double holds exactly.
constexpr std::size_t kSafeDigits = 19;
constexpr std::size_t kExactDigits = 16;

std::uint64_t digitsValue(const char* from, const char* to, std::uint64_t value) {
    for (; from != to; ++from) {
        value = value * 10 + static_cast<std::uint64_t>(*from - '0');
    }
    return value;
}

// A plain decimal by its digits: exact and correctly rounded when the digits and the decimals
// are few enough, as nearly all coordinates are; none otherwise. The plain twin of
// scan::PlainDecimalValue, the fast path read a word at a time (MeasurableCoordinates), which
// gives the same value wherever both read; this one also takes what that leaves (more than 16
// digits, or a line too near the end of what may be read).
std::optional<double> plainValue(std::string_view field, char separator) {
    const char* at = field.data();
    const char* const end = at + field.size();
    const bool negative = at != end && *at == '-';
    at += at != end && (*at == '-' || *at == '+') ? 1 : 0;
    const auto size = static_cast<std::size_t>(end - at);
    // Seventeen digits or more from a first one that is not 0 exceed 2^53 whatever they are.
    if (size > kSafeDigits || (size > kExactDigits + 1 && at != end && *at != '0')) {
        return std::nullopt;
    }
    const char* point = at;
    while (point != end && *point != separator) {
        ++point;
    }
    std::uint64_t mantissa = digitsValue(at, point, 0);
    std::size_t decimals = 0;
    if (point != end) {
        mantissa = digitsValue(point + 1, end, mantissa);
        decimals = static_cast<std::size_t>(end - point - 1);
    }
    if (mantissa > kExactMantissa || decimals >= kExactPowers.size()) {
        return std::nullopt;
    }
    const double value = static_cast<double>(mantissa) / kExactPowers[decimals];
    return negative ? -value : value;
}

// Whether a text from_chars found out of range is too large (not too small): where its first
// significant digit stands, moved by its exponent.
bool beyondRange(std::string_view text) {
    const std::size_t exponentAt = text.find_first_of("eE");
    int exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = text.substr(exponentAt + 1);
        if (!digits.empty() && digits[0] == '+') {
            digits.remove_prefix(1);
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    if (firstDigit == std::string_view::npos) {
        return false;  // zero
    }
    const long place = firstDigit < point ? static_cast<long>(point - firstDigit)
                                          : -static_cast<long>(firstDigit - point - 1);
    return place + exponent > 0;
}

// Any other accepted text, made fit for from_chars: no blanks, no plus sign, "." as separator,
// no exponent without digits. The one general reader of a value: the measure, the formats, the
// GeoJSON reader and the picture all come here for what their fast paths do not take.
std::optional<double> generalValue(std::string_view field, char separator) {
    std::string text;
    for (const char c : field) {
        if (c != ' ') {
            text += c == separator ? '.' : c;
        }
    }
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.erase(0, 1);
    }
    while (!text.empty() &&
           (text.back() == 'e' || text.back() == 'E' || text.back() == '+' || text.back() == '-')) {
        text.pop_back();  // "1E" and "1e-" mean 1
    }
    if (text.find_first_of("0123456789") == std::string::npos) {
        return negative ? -0.0 : 0.0;  // the separator alone means 0
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (beyondRange(text)) {
            return std::nullopt;
        }
        value = 0;
    }
    return negative ? -value : value;
}

// A plain decimal with "." that has too many digits to be read exactly by its digits (17
// significant digits, as GDAL writes): the library's conversion takes it as it stands, with no
// copy made fit first. None where it does not take it whole ("+5", "."), for the general way.
std::optional<double> longPlainValue(std::string_view field) {
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Whether a field not known to be plain is one all the same: an optional sign, digits and at
// most one separator, a digit among them. A reader that does not tell (a document's numbers,
// which JSON writes plain but for an exponent) then still takes the fast way.
bool looksPlain(std::string_view field, char separator) {
    std::size_t at = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; at < field.size(); ++at) {
        const char c = field[at];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == separator && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

std::optional<double> CoordinateValue(std::string_view field, char separator, bool plain) {
    if (plain || looksPlain(field, separator)) {
        if (const std::optional<double> value = plainValue(field, separator)) {
            return value;
        }
        if (separator == '.') {
            if (const std::optional<double> value = longPlainValue(field)) {
                return value;
            }
        }
    }
    return generalValue(field, separator);
}

double MeasurableValue(std::string_view field, char separator, bool plain, std::uint64_t line) {
    if (const std::optional<double> value = CoordinateValue(field, separator, plain)) {
        return *value;
    }
    EConvertError error("'" + std::string(field) + "' is too large to measure", std::string(field));
    error.setLineNumber(line);
    throw error;
}

Coordinates MeasurableCoordinates(std::string_view line, std::size_t tab, char separator,
                                  bool plain, std::uint64_t lineNumber) {
    const std::string_view first = line.substr(0, tab);
    const std::string_view last = line.substr(tab + 1);
    static const scan::PlainDecimalReader fastest =
        scan::PlainDecimalReaderFor(scan::BestInstructionSet());
    static const scan::PlainDecimalReader byWords =
        scan::PlainDecimalReaderFor(scan::InstructionSet::Portable);
    // The reads run past the line's end, within what the engine lets be read.
    const scan::PlainDecimalReader& reader =
        line.size() + fastest.readsPast < PointSink::kPlainLineReadable ? fastest : byWords;
    Coordinates at;
    if (plain && line.size() + reader.readsPast < PointSink::kPlainLineReadable &&
        reader.read(first.data(), first.size(), separator, at.x) &&
        reader.read(last.data(), last.size(), separator, at.y)) {
        return at;
    }
    at.x = MeasurableValue(first, separator, plain, lineNumber);
    at.y = MeasurableValue(last, separator, plain, lineNumber);
    return at;
}

}  // namespace ostrivel::measure
