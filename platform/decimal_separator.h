#pragma once

namespace ostrivel {

// The decimal symbol of the user's locale when it is a single byte, else ".". Call after
// setlocale(LC_ALL, ""); the answer is meant to be read once at start-up and passed on.
char LocaleDecimalSeparator();

// How the user makes numbers with a point readable when the locale's separator is another:
// `run with LC_NUMERIC=C`, or on Windows the regional settings.
const char* HowToReadPointDecimals();

}  // namespace ostrivel
