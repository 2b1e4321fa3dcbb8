#pragma once

#include <string>
#include <string_view>

namespace ostrivel::cli {

// `text` with every control spelt out as \xHH, so that bytes from an input file shown in a
// message cannot move the cursor or rewrite a terminal's lines: the bytes below 0x20 and DEL,
// the C1 controls U+0080 to U+009F in UTF-8, and the bytes 0x80 to 0x9F that are no part of a
// valid UTF-8 character. The characters of valid UTF-8 text stay as they are.
std::string VisibleControlBytes(std::string_view text);

}  // namespace ostrivel::cli
