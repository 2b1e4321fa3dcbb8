#pragma once

namespace ostrivel {

// The program's fixed settings.
inline constexpr const char* kWindowCaption = "Ostrivel ver.1.0.0";
inline constexpr const char* kApplicationTitle = "Ostrivel";
inline constexpr const char* kPrompt = "Drop in the NOAA Mapgen format dat file";
inline constexpr const char* kLinkCaption = "Coastline Extractor(NOAA)";
// NOAA's page for its shoreline and coastline data, where the coastline extractor lived.
inline constexpr const char* kCoastlinePageUrl =
    "https://www.ncei.noaa.gov/products/shoreline-coastline-resources";
// Caption of the window's own error boxes ("error").
inline constexpr const char* kErrorCaption = "エラー";

}  // namespace ostrivel
