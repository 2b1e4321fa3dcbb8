#include "text_shortcut.h"

namespace ostrivel::preview {

bool TextShortcut::Prefix::take(std::string_view field, std::size_t separatorAt, std::int64_t gap,
                                std::int64_t pixel) {
    // The coarsest step of ten, of millionths up to whole degrees, that still leaves the
    // reference closer than a pixel: counted without a branch, as it is taken for every point
    // whose value is read.
    const std::int64_t room = pixel - gap;
    int steps = 0;
    for (std::int64_t step = 1; step <= 1000000; step *= 10) {
        steps += step < room ? 1 : 0;
    }
    if (steps == 0) {
        return false;
    }
    const int digits = 7 - steps;
    if (separatorAt == std::string_view::npos) {
        return false;
    }
    const std::size_t length = separatorAt + 1 + static_cast<std::size_t>(digits);
    if (length > field.size() || length > 16) {
        return false;
    }
    low = scan::Load(field.data());
    high = scan::Load(field.data() + 8);
    lowMask = scan::LowBytes(length);
    highMask = length > 8 ? scan::LowBytes(length - 8) : 0;
    return true;
}

}  // namespace ostrivel::preview
