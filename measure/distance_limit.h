#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrivel::measure {

// A largest deviation a user allows: a number with "m" or "km" (metres), or a plain number,
// which is metres for a geographic file and the file's own units otherwise.
struct DistanceLimit {
    double value = 0;
    bool metres = false;  // a unit was given
    std::string text;     // as given, for messages
};

// "250m", "1.5km", "100"; none for anything else (a negative or not finite number, another
// unit). The number is read with a point whatever the locale, as on every command line.
std::optional<DistanceLimit> ParseDistanceLimit(std::string_view text);

// A least area a user allows: a number with "m2" or "km2" (square metres), or a plain number,
// which is square metres for a geographic file and the file's own units squared otherwise.
struct AreaLimit {
    double value = 0;
    bool squareMetres = false;  // a unit was given
    std::string text;           // as given, for messages
};

// "5000m2", "25km2", "100"; none for anything else (a negative or not finite number, a unit of
// length, another unit), read as ParseDistanceLimit reads.
std::optional<AreaLimit> ParseAreaLimit(std::string_view text);

// The limit in the survey's unit: metres for a geographic file, else the file's. Throws
// std::invalid_argument for metres asked of a file that is not geographic.
double LimitInSurveyUnits(const DistanceLimit& limit, bool geographic);
// The same of an area: square metres for a geographic file, else the file's units squared.
double LimitInSurveyUnits(const AreaLimit& limit, bool geographic);

}  // namespace ostrivel::measure
