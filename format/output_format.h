#pragma once

#include <optional>
#include <string_view>

namespace ostrivel {

// What a conversion writes.
enum class OutputFormat {
    Mapgen,   // the input's own format, coastline.dat
    GeoJson,  // RFC 7946, for GIS and web tools
    Bna,      // the text form NOAA's oil-spill tools read
};

// The format named `name` on a command line: "mapgen", "geojson", "bna"; none for another.
std::optional<OutputFormat> FormatNamed(std::string_view name);

// The format a file name asks for by its extension: .geojson or .json GeoJSON, .bna BNA, .dat
// Mapgen; `otherwise` (the input's own) for anything else.
OutputFormat FormatOfFileName(std::string_view path, OutputFormat otherwise = OutputFormat::Mapgen);

// The extension of `path` when it names a format GIS tools write that Ostrivel does not
// (".shp", ".gpkg", ...); none otherwise.
std::optional<std::string_view> ForeignFormatOfFileName(std::string_view path);

// The name of the output written beside the input: coastline.dat, .geojson or .bna.
std::string_view OutputFileNameFor(OutputFormat format);

}  // namespace ostrivel
