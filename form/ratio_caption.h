#pragma once

#include <string>

namespace ostrivel {

// What the ratio label shows for ratio N: "1/N".
inline std::string RatioCaption(int ratio) {
    return "1/" + std::to_string(ratio);
}

}  // namespace ostrivel
