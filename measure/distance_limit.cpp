#include "distance_limit.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace ostrivel::measure {

namespace {

// A unit a limit may end with, and what a number of it is in metres or square metres.
struct Unit {
    std::string_view suffix;
    double scale;
};

struct Limit {
    double value = 0;
    bool unitGiven = false;
};

// `text` as a number that is not negative and is finite once scaled by the first of `units`
// (longest first) it ends with; none otherwise.
std::optional<Limit> parseLimit(std::string_view text, std::initializer_list<Unit> units) {
    Limit limit;
    double scale = 1;
    for (const Unit& unit : units) {
        if (text.ends_with(unit.suffix)) {
            text.remove_suffix(unit.suffix.size());
            scale = unit.scale;
            limit.unitGiven = true;
            break;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit.value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(limit.value >= 0)) {
        return std::nullopt;
    }
    // After the unit, so that "1e306km" is refused as "1e309" is, not taken as infinity.
    limit.value *= scale;
    if (!std::isfinite(limit.value)) {
        return std::nullopt;
    }
    return limit;
}

// `value`, unless it is in metres (`metricOfAPlanarFile`) and the file is not geographic: then
// std::invalid_argument says so, of `text`, `what` it is, and the file's `units` to give.
double inSurveyUnits(double value, bool metricOfAPlanarFile, const std::string& text,
                     const std::string& what, const std::string& units) {
    if (metricOfAPlanarFile) {
        throw std::invalid_argument("'" + text + "' is " + what +
                                    ", but the file is not geographic (a longitude beyond 360 or "
                                    "a latitude beyond 90); give it in the file's " +
                                    units + ", without a unit");
    }
    return value;
}

}  // namespace

std::optional<DistanceLimit> ParseDistanceLimit(std::string_view text) {
    const std::optional<Limit> limit = parseLimit(text, {{"km", 1e3}, {"m", 1}});
    if (!limit) {
        return std::nullopt;
    }
    return DistanceLimit{limit->value, limit->unitGiven, std::string(text)};
}

std::optional<AreaLimit> ParseAreaLimit(std::string_view text) {
    const std::optional<Limit> limit = parseLimit(text, {{"km2", 1e6}, {"m2", 1}});
    if (!limit) {
        return std::nullopt;
    }
    return AreaLimit{limit->value, limit->unitGiven, std::string(text)};
}

double LimitInSurveyUnits(const DistanceLimit& limit, bool geographic) {
    return inSurveyUnits(limit.value, limit.metres && !geographic, limit.text,
                         "a distance in metres", "units");
}

double LimitInSurveyUnits(const AreaLimit& limit, bool geographic) {
    return inSurveyUnits(limit.value, limit.squareMetres && !geographic, limit.text,
                         "an area in square metres", "units squared");
}

}  // namespace ostrivel::measure
