/*
 * Turns a limit's text into a number, kilometres scaled to metres, then checks its unit against
 * the kind of file surveyed.
 */
#include "distance_limit.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ostrivel::measure {

std::optional<DistanceLimit> ParseDistanceLimit(std::string_view text) {
    DistanceLimit limit;
    limit.text = std::string(text);
    double scale = 1;
    // Tested before "m", which also ends "km": "1.5km" would otherwise leave "1.5k" and be
    // refused.
    if (text.ends_with("km")) {
        scale = 1000;
        text.remove_suffix(2);
        limit.metres = true;
    } else if (text.ends_with("m")) {
        text.remove_suffix(1);
        limit.metres = true;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit.value);
    // The number must fill the text: "m" leaves nothing, "250 m" stops at the space. "nan" and
    // "inf" pass here and fail the finite test below.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        limit.value < 0) {
        return std::nullopt;
    }
    // After the unit, so that "1e306km" is refused as "1e309" is, not taken as infinity.
    limit.value *= scale;
    if (!std::isfinite(limit.value)) {
        return std::nullopt;
    }
    return limit;
}

double LimitInSurveyUnits(const DistanceLimit& limit, bool geographic) {
    if (limit.metres && !geographic) {
        throw std::invalid_argument("'" + limit.text +
                                    "' is a distance in metres, but the file is not geographic "
                                    "(a longitude beyond 360 or a latitude beyond 90); give it "
                                    "in the file's units, without a unit");
    }
    // Already scaled, so "1.5km" gives 1500; a plain number serves either kind of file.
    return limit.value;
}

}  // namespace ostrivel::measure
