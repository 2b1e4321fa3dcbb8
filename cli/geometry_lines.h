#pragma once

#include <string>
#include <vector>

#include "validity/geometry_report.h"

namespace ostrivel::cli {

// What --check prints after the summary: a warning for each kind of fault found, with its
// count and the input line of the first segment where it happens; one line when none is.
std::vector<std::string> GeometryLines(const validity::GeometryReport& report);

}  // namespace ostrivel::cli
