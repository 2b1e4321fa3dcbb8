#include "decimal_separator.h"

#include <clocale>
#include <cstring>

namespace ostrivel {

char LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        std::strlen(conventions->decimal_point) != 1) {
        return '.';
    }
    return conventions->decimal_point[0];
}

}  // namespace ostrivel
