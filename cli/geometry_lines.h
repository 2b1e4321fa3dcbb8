#pragma once

#include <string>
#include <vector>

#include "format/input_place.h"
#include "validity/geometry_report.h"

namespace ostrivel::cli {

// What --check prints after the summary: a warning for each kind of fault found, with its
// count and the place in the input (`places` of the report's lines) of the first segment where
// it happens; one line when none is.
std::vector<std::string> GeometryLines(const validity::GeometryReport& report,
                                       const InputPlaces& places);

}  // namespace ostrivel::cli
