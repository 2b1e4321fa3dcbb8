#pragma once

namespace ostrivel {

// What an input is read as.
enum class InputFormat {
    Mapgen,   // segments after "# -b" headers, a point a line
    GeoJson,  // RFC 7946, thinned in place
};

// The decimal separator of the numbers of an input: JSON has one, whatever the locale's
// (`asked`); Mapgen's is the locale's.
inline char DecimalSeparatorOf(InputFormat format, char asked) {
    return format == InputFormat::GeoJson ? '.' : asked;
}

// Whether a text whose first byte other than white space is `first` reads as GeoJSON.
inline bool StartsAsGeoJson(char first) {
    return first == '{';
}

}  // namespace ostrivel
