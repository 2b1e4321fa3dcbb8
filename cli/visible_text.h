#pragma once

#include <string>
#include <string_view>

namespace ostrivel::cli {

// `text` with every control byte (below 0x20, and DEL) spelt out as \xHH, so that bytes from an
// input file shown in a message cannot move the cursor or rewrite a terminal's lines. Bytes
// above 0x7F (UTF-8 text) stay as they are.
std::string VisibleControlBytes(std::string_view text);

}  // namespace ostrivel::cli
