#pragma once

#include <string_view>

namespace ostrivel {

// Every run writes a file of this name, whatever the input is called.
inline constexpr std::string_view kOutputFileName = "coastline.dat";

}  // namespace ostrivel
