#pragma once

#include <string_view>

namespace ostrivel {

// True when the text-to-float conversion accepts `text`: spaces, an optional sign, digits with
// an optional `decimalSeparator` and fraction, an optional exponent, spaces; and a value within
// the range of 80-bit extended precision. The value itself is never needed, so none is formed.
bool IsFloatText(std::string_view text, char decimalSeparator);

}  // namespace ostrivel
