#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrivel {

// Whether `text` is a number as JSON (RFC 8259) writes one:
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text);

// A coordinate field as GeoJSON and BNA take it: its text, blanks at either end removed, when
// that is a JSON number; otherwise ("+5", ".5", "5.", "007", "1E", "1,5" under a comma locale)
// the shortest decimal that reads back as the same double, appended to `out`. False, and
// nothing appended, for a value beyond a double's range.
bool AppendPortableNumber(std::string& out, std::string_view field, char separator);

}  // namespace ostrivel
