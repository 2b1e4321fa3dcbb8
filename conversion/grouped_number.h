#pragma once

#include <cstdint>
#include <string>

namespace ostrivel {

// `value` in decimal with its thousands grouped by commas, as messages and titles show counts:
// 15,298. Never the locale's grouping: the text is the same for every user.
inline std::string GroupedThousands(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[at];
    }
    return grouped;
}

}  // namespace ostrivel
