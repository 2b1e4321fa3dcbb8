#pragma once

namespace ostrivel {

// What an input is read as.
enum class InputFormat {
    Mapgen,   // segments after "# -b" headers, a point a line
    GeoJson,  // RFC 7946, thinned in place
};

// Whether a text whose first byte other than white space is `first` reads as GeoJSON.
inline bool StartsAsGeoJson(char first) {
    return first == '{';
}

}  // namespace ostrivel
