#pragma once

namespace ostrivel {

// How messages name the standard streams.
inline constexpr const char* kStandardInputName = "standard input";
inline constexpr const char* kStandardOutputName = "standard output";

}  // namespace ostrivel
