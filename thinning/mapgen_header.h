#pragma once

#include <string_view>

namespace ostrivel {

// The line that starts a segment, as read (the whole last field, byte for byte) and written.
inline constexpr std::string_view kSegmentHeader = "# -b";

}  // namespace ostrivel
