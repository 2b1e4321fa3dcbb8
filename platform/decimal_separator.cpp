/*
 * Reads the decimal symbol from the C library's current locale and words the advice for changing
 * it by platform and environment.
 */
#include "decimal_separator.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace ostrivel {

char LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    // A symbol of several bytes does not fit a char, so it counts as a point.
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        std::strlen(conventions->decimal_point) != 1) {
        return '.';
    }
    return conventions->decimal_point[0];
}

const char* HowToReadPointDecimals() {
#ifdef _WIN32
    return "set the decimal symbol of the regional settings to \".\"";
#else
    // LC_ALL overrides LC_NUMERIC: then only it helps.
    const char* all = std::getenv("LC_ALL");
    return all != nullptr && *all != '\0' ? "run with LC_ALL=C" : "run with LC_NUMERIC=C";
#endif
}

}  // namespace ostrivel
