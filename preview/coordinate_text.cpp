#include "coordinate_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ostrivel::preview::coordinate_detail {
namespace {

constexpr double kLargestDegrees = 1e9;

}  // namespace

bool generalMicroDegrees(std::string_view field, char separator, std::int64_t& units) {
    std::string text;
    for (const char c : field) {
        if (c == '.' && separator != '.') {
            return false;  // the conversion below would take it for the separator
        }
        if (c != ' ' && c != '+') {
            text += c == separator ? '.' : c;
        }
    }
    double degrees = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), degrees);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(degrees) ||
        std::fabs(degrees) >= kLargestDegrees) {
        return false;
    }
    units = std::llround(degrees * kUnitsPerDegree);
    return true;
}

}  // namespace ostrivel::preview::coordinate_detail
