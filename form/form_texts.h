#pragma once

#include "version.h"

namespace ostrivel {

// The fixed texts of the window, the same in every toolkit.
inline constexpr const char* kWindowCaption = "Ostrivel ver." OSTRIVEL_VERSION;
inline constexpr const char* kApplicationTitle = "Ostrivel";
inline constexpr const char* kPrompt = "Drop in the NOAA Mapgen format dat file";
inline constexpr const char* kLinkCaption = "Coastline Extractor(NOAA)";
// NOAA's page for its shoreline and coastline data, where the coastline extractor lived.
inline constexpr const char* kCoastlinePageUrl =
    "https://www.ncei.noaa.gov/products/shoreline-coastline-resources";
// Caption of the window's own error boxes ("error").
inline constexpr const char* kErrorCaption = "エラー";

}  // namespace ostrivel
