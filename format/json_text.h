#pragma once

#include <string>
#include <string_view>

namespace ostrivel {

// `text` as a JSON string, quotes included: valid UTF-8 whatever the bytes, each byte that is
// no part of a valid UTF-8 character shown as U+FFFD, and controls, quotes and backslashes
// escaped.
std::string JsonString(std::string_view text);

// `value` as the shortest JSON number that reads back as the same double; a value that is not
// finite has none, and is written as null.
std::string JsonNumber(double value);

}  // namespace ostrivel
