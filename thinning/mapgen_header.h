#pragma once

#include <string_view>

namespace ostrivel {

// The line that starts a segment, as read (the whole last field, byte for byte) and written.
inline constexpr std::string_view kSegmentHeader = "# -b";

// The header of a polygon's hole in the text a run hands a format that tells holes apart
// (BNA's water); never in a Mapgen file.
inline constexpr std::string_view kHoleHeader = "# -b hole";

}  // namespace ostrivel
