/*
 * Chooses an output format from a command-line name or a file's extension, and gives the default
 * file name for each format. Names must match exactly, while extensions match in either case, so
 * "GeoJSON" names no format but "a.GeoJSON" does ask for one.
 */
#include "output_format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ostrivel {
namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    // The size test above keeps this start inside path's text.
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          // tolower is undefined for negative values other than EOF, which a plain
                          // char of a non-ASCII name may hold, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::optional<OutputFormat> FormatNamed(std::string_view name) {
    if (name == "mapgen") {
        return OutputFormat::Mapgen;
    }
    if (name == "geojson") {
        return OutputFormat::GeoJson;
    }
    if (name == "bna") {
        return OutputFormat::Bna;
    }
    return std::nullopt;
}

OutputFormat FormatOfFileName(std::string_view path, OutputFormat otherwise) {
    // Both endings are needed: "a.geojson" does not end in ".json", since the dot is part of the
    // match. For the same reason "a.topojson" is not taken as GeoJSON.
    if (endsWithIgnoringCase(path, ".geojson") || endsWithIgnoringCase(path, ".json")) {
        return OutputFormat::GeoJson;
    }
    if (endsWithIgnoringCase(path, ".bna")) {
        return OutputFormat::Bna;
    }
    if (endsWithIgnoringCase(path, ".dat")) {
        return OutputFormat::Mapgen;
    }
    return otherwise;
}

std::optional<std::string_view> ForeignFormatOfFileName(std::string_view path) {
    // What GIS users write most that is none of ours; ogr2ogr makes each of GeoJSON.
    static constexpr std::string_view kForeign[] = {".shp", ".gpkg", ".kml",     ".gml",
                                                    ".fgb", ".csv",  ".topojson"};
    for (const std::string_view extension : kForeign) {
        if (endsWithIgnoringCase(path, extension)) {
            // The view is of a static literal, so it outlives the call and does not depend on
            // path; it is in lower case even for "A.SHP".
            return extension;
        }
    }
    return std::nullopt;
}

std::string_view OutputFileNameFor(OutputFormat format) {
    switch (format) {
        case OutputFormat::GeoJson:
            return "coastline.geojson";
        case OutputFormat::Bna:
            return "coastline.bna";
        case OutputFormat::Mapgen:
            break;
    }
    return "coastline.dat";
}

}  // namespace ostrivel
