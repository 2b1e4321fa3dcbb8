#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"

namespace ostrivel {

// What a run reads or writes.
enum class Format {
    Mapgen,   // segments after "# -b" headers, a point a line
    GeoJson,  // RFC 7946, for GIS and web tools; a document read is thinned in place
    Bna,      // the text form NOAA's oil-spill tools read; written only
};

// What writes a run's Mapgen text in a format: a sink that reads the text back into the
// format's writer, which writes to `output` and closes it when it is closed. `scratchBeside`
// names where the writer may keep a scratch file; throws FileError when it cannot be made.
using FormatSinkMaker = std::unique_ptr<ByteSink> (*)(ByteSink& output, char separator,
                                                      const std::string& scratchBeside);

// Everything the program knows of one format, in one place.
struct FormatFacts {
    Format format;
    std::string_view name;                         // for --to
    std::string_view displayName;                  // as messages say it
    std::span<const std::string_view> extensions;  // that name it, the first its own
    std::string_view outputName;                   // written beside the input
    // How an input in it is known: its first byte other than white space (after a byte order
    // mark); 0 for a format recognised only when no other is, or never read.
    char firstByte;
    bool readable;
    // Whether its reader reads an input a second time alongside, which a stream cannot be.
    bool readAgain;
    // Its numbers' decimal separator whatever the locale's; 0 for the locale's.
    char ownDecimalSeparator;
    // Its writer; null for Mapgen, whose text the run writes as it is.
    FormatSinkMaker sink;
    // Whether its writer tells a polygon's holes from its shell, taking kHoleHeader.
    bool takesHoles;
};

// Every format, Mapgen first.
std::span<const FormatFacts> Formats();
const FormatFacts& FactsOf(Format format);

// The format named `name` on a command line ("mapgen", "geojson", "bna"); none for another.
std::optional<Format> FormatNamed(std::string_view name);

// The format whose extension ends `path`, ignoring case; none for another.
std::optional<Format> FormatOfFileName(std::string_view path);

// The extension of `path` when it names a format GIS tools write that Ostrivel does not
// (".shp", ".gpkg", ...); none otherwise.
std::optional<std::string_view> ForeignFormatOfFileName(std::string_view path);

// What an input reads as: by its name's extension, else by `first`, its first byte other than
// white space (none for an input of none), else Mapgen.
Format InputFormatOf(std::string_view path, std::optional<char> first);

// The decimal separator of the numbers of an input in `format`: the format's own, else the
// locale's (`asked`).
char DecimalSeparatorOf(Format format, char asked);

}  // namespace ostrivel
