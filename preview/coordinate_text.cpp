#include "coordinate_text.h"

#include <cmath>
#include <optional>

#include "measure/coordinate_value.h"

namespace ostrivel::preview::coordinate_detail {
namespace {

constexpr double kLargestDegrees = 1e9;

}  // namespace

// The value by the one general reader of a coordinate, the measure's.
bool generalMicroDegrees(std::string_view field, char separator, std::int64_t& units) {
    if (separator != '.' && field.find('.') != std::string_view::npos) {
        return false;  // no number where the separator is another
    }
    const std::optional<double> degrees = measure::CoordinateValue(field, separator, false);
    if (!degrees || std::fabs(*degrees) >= kLargestDegrees) {
        return false;
    }
    units = std::llround(*degrees * kUnitsPerDegree);
    return true;
}

}  // namespace ostrivel::preview::coordinate_detail
