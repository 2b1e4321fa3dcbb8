#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/convert_error.h"

namespace ostrivel {

// The error of a format with columns (a GeoJSON document) as the user reads it, whatever shows
// it: "coast.geojson:1:182: what (in features[1])", the feature when the place lies in one.
inline std::string DocumentErrorText(const std::string& input, const EConvertError& error) {
    std::string text = input + ":" + std::to_string(error.lineNumber()) + ":" +
                       std::to_string(error.columnNumber()) + ": " + error.what();
    if (const std::optional<std::uint64_t> feature = error.feature()) {
        text += " (in features[" + std::to_string(*feature) + "])";
    }
    return text;
}

}  // namespace ostrivel
