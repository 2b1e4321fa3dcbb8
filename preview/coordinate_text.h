#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrivel::preview {

// The picture places points in millionths of a degree, about 0.1 m: finer than any pixel.
inline constexpr double kUnitsPerDegree = 1e6;

// The value of a field that the thinning accepted as a number, in millionths of a degree, with
// `separator` as the decimal separator. Empty when the picture cannot place it: beyond the
// range of a double (1E400), or beyond a billion degrees.
std::optional<std::int64_t> MicroDegrees(std::string_view field, char separator);

}  // namespace ostrivel::preview
