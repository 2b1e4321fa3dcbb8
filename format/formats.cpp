/*
 * Holds one table of facts per format and answers questions from it: which format a name, a path
 * or a first byte means, and which decimal separator applies. The lookups walk the table in order
 * and take the first match, while FactsOf indexes it directly.
 */
#include "formats.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "format_sink.h"

namespace ostrivel {
namespace {

constexpr std::string_view kMapgenExtensions[] = {".dat"};
constexpr std::string_view kGeoJsonExtensions[] = {".geojson", ".json"};
constexpr std::string_view kBnaExtensions[] = {".bna"};

// Entries stand in the order of Format's enumerators, because FactsOf uses the enumerator's value
// as index.
const std::array<FormatFacts, 3> kFormats = {{
    {Format::Mapgen, "mapgen", "Mapgen", kMapgenExtensions, "coastline.dat", 0, true, false, 0,
     nullptr, false},
    {Format::GeoJson, "geojson", "GeoJSON", kGeoJsonExtensions, "coastline.geojson", '{', true,
     true, '.', &GeoJsonSink, false},
    {Format::Bna, "bna", "BNA", kBnaExtensions, "coastline.bna", 0, false, false, 0, &BnaSink,
     true},
}};

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    // Without this test the start of the comparison would lie before the text.
    if (text.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          // tolower is undefined for negative values, which bytes above 127 can be
                          // as plain char.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

std::span<const FormatFacts> Formats() {
    return kFormats;
}

const FormatFacts& FactsOf(Format format) {
    return kFormats.at(static_cast<std::size_t>(format));
}

std::optional<Format> FormatNamed(std::string_view name) {
    for (const FormatFacts& facts : kFormats) {
        if (facts.name == name) {
            return facts.format;
        }
    }
    return std::nullopt;
}

std::optional<Format> FormatOfFileName(std::string_view path) {
    for (const FormatFacts& facts : kFormats) {
        for (const std::string_view extension : facts.extensions) {
            // The dot is part of the match, so "coast.topojson" does not pass for ".json".
            if (endsWithIgnoringCase(path, extension)) {
                return facts.format;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> ForeignFormatOfFileName(std::string_view path) {
    // What GIS users write most that is none of ours; ogr2ogr makes each of GeoJSON.
    static constexpr std::string_view kForeign[] = {".shp", ".gpkg", ".kml",     ".gml",
                                                    ".fgb", ".csv",  ".topojson"};
    for (const std::string_view extension : kForeign) {
        if (endsWithIgnoringCase(path, extension)) {
            // The view is of the table's literal, so it outlives `path`, and "A.SHP" gives ".shp".
            return extension;
        }
    }
    return std::nullopt;
}

Format InputFormatOf(std::string_view path, std::optional<char> first) {
    // An extension counts only if its format can be read: "a.bna" starting with '{' goes on to the
    // first-byte test and is taken as GeoJSON, while "a.dat" starting with '{' stays Mapgen.
    if (const std::optional<Format> named = FormatOfFileName(path);
        named && FactsOf(*named).readable) {
        return *named;
    }
    for (const FormatFacts& facts : kFormats) {
        if (first && facts.readable && facts.firstByte != 0 && facts.firstByte == *first) {
            return facts.format;
        }
    }
    return Format::Mapgen;
}

char DecimalSeparatorOf(Format format, char asked) {
    // With ',' asked, GeoJSON still gives '.', and Mapgen and BNA give ','.
    const char own = FactsOf(format).ownDecimalSeparator;
    return own != 0 ? own : asked;
}

}  // namespace ostrivel
