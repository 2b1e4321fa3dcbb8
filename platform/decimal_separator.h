#pragma once

namespace ostrivel {

// The decimal symbol of the user's locale when it is a single byte, else ".". Call after
// setlocale(LC_ALL, ""); the answer is meant to be read once at start-up and passed on.
char LocaleDecimalSeparator();

}  // namespace ostrivel
