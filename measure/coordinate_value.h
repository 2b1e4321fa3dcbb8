#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "deviation.h"

namespace ostrivel::measure {

// The value of a field that the number rule accepted, read with the run's decimal separator:
// "-70.5", " +5", ".5", "5.", "1E" (1), "1,5" under a comma locale. None when it lies beyond the
// range of a double (1E400); a value too small for one is 0. `plain` when the field is known to
// be a plain decimal (an optional sign, digits, at most one separator), the common case, read
// the fast way.
std::optional<double> CoordinateValue(std::string_view field, char separator, bool plain);

// The same for a run that measures: a value beyond a double's range ends it, with an
// EConvertError naming the field and `line`.
double MeasurableValue(std::string_view field, char separator, bool plain, std::uint64_t line);

// The coordinates of a point line "first TAB last" with its TAB at `tab`, each field as
// MeasurableValue reads it. `plain` as a point sink is told it: both fields plain decimals, and
// PointSink::kPlainLineReadable bytes readable from the line's start, so they are read a word
// at a time where they can be.
Coordinates MeasurableCoordinates(std::string_view line, std::size_t tab, char separator,
                                  bool plain, std::uint64_t lineNumber);

}  // namespace ostrivel::measure
