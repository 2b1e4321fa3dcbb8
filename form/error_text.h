#pragma once

#include <string>

namespace ostrivel {

// The text the application's error display shows for `message`: a full stop is added when the
// message is not empty and the first byte of its last character is above '.' (0x2E), so one
// ending in a letter, a digit or any character of several bytes gets one, and one ending in a
// blank, a comma, a hyphen or a full stop does not. Characters are UTF-8.
std::string WithFullStop(const std::string& message);

}  // namespace ostrivel
