#pragma once

#include <memory>
#include <string>

#include "formats.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// What the run writes its Mapgen text to for `format`, as the format's table entry makes it;
// null for Mapgen, which goes to `output` as it is. Throws FileError.
std::unique_ptr<ByteSink> FormatSinkFor(Format format, ByteSink& output, char separator,
                                        const std::string& scratchBeside);

// The writers of the formats' table: the run's Mapgen text read back, on the second core (the
// format costs about what the run does), into GeoJSON features or BNA.
std::unique_ptr<ByteSink> GeoJsonSink(ByteSink& output, char separator,
                                      const std::string& scratchBeside);
std::unique_ptr<ByteSink> BnaSink(ByteSink& output, char separator,
                                  const std::string& scratchBeside);

}  // namespace ostrivel
