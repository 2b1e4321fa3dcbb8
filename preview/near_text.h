#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "conversion/scan/byte_words.h"
#include "coordinate_text.h"

namespace ostrivel::preview {

// A shortcut past the reading of points that would not be drawn. Two plain decimals that agree
// in every byte up to the k-th digit after the separator differ by less than 10^-k degrees;
// when that is less than a pixel, a point whose fields agree so with those of the vertex drawn
// last is closer than a pixel to it, and is left out without its value ever being read.
namespace near_text {

// The digits after the separator that must agree for a difference under `pixel` (in
// millionths of a degree); -1 when no agreement of the six that are read would do.
inline int DigitsFor(double pixel) {
    int digits = 0;
    for (double step = kUnitsPerDegree; step > pixel; step /= 10) {
        if (++digits > 6) {
            return -1;
        }
    }
    return digits;
}

// Whether plain decimals `field` and `drawn` agree in every byte through `digits` digits after
// the separator. Reads 16 bytes of each.
inline bool Agree(const char* field, std::size_t fieldSize, const char* drawn,
                  std::size_t drawnSize, char separator, int digits) {
    using namespace byte_words;
    const std::uint64_t head = Load(field);
    const std::uint64_t separators = BytesEqual(head, separator);
    if (separators == 0 || digits < 0) {
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(std::countr_zero(separators)) / 8 + 1 +
                               static_cast<std::size_t>(digits);
    if (length > fieldSize || length > drawnSize || length > 16) {
        return false;
    }
    const auto bytesBelow = [](std::size_t count) {
        return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
    };
    const std::uint64_t low = (head ^ Load(drawn)) & bytesBelow(length);
    const std::uint64_t high =
        length > 8 ? (Load(field + 8) ^ Load(drawn + 8)) & bytesBelow(length - 8) : 0;
    return (low | high) == 0;
}

}  // namespace near_text
}  // namespace ostrivel::preview
