#pragma once

#include <cstdint>
#include <string>

namespace ostrivel {

// A run of decimal `digits` with its thousands grouped by commas: "15298" is 15,298. Never the
// locale's grouping: the text is the same for every user.
inline std::string GroupedDigits(const std::string& digits) {
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[at];
    }
    return grouped;
}

// `value` in decimal, grouped, as messages and titles show counts.
inline std::string GroupedThousands(std::uint64_t value) {
    return GroupedDigits(std::to_string(value));
}

}  // namespace ostrivel
