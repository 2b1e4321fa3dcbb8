#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/convert_file.h"

namespace ostrivel::cli {

// What the format's rules cost a converted run without a word, one line each, for a user who
// would otherwise not know that points were lost: no point lines where lines hold numbers
// separated by blanks, a last line without line end, a SUB byte before the end.
std::vector<std::string> InputWarnings(const ThinSummary& summary, const InputEnd& end);

// For the rings of a GeoJSON input that break the rules, when there are any: `copied` as they
// stand into the document, or left out of another format.
std::optional<std::string> BrokenRingsWarning(const RingsAsTheyStand& rings, bool copied);

// For a field refused under a locale whose decimal separator is not ".", when the field would
// be a number with "."; none otherwise.
std::optional<std::string> DecimalSeparatorHint(const std::string& fieldText, char separator);

}  // namespace ostrivel::cli
