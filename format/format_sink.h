#pragma once

#include <memory>
#include <string>

#include "output_format.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// What the run writes its Mapgen text to for `format`: a sink that reads the text back into
// the format's writer, which writes to `output` (and closes it when it is closed); null for
// Mapgen, which goes to `output` as it is. `scratchBeside` names where a writer may keep a
// scratch file (BNA's segments); throws FileError when it cannot be made.
std::unique_ptr<ByteSink> FormatSinkFor(OutputFormat format, ByteSink& output, char separator,
                                        const std::string& scratchBeside);

}  // namespace ostrivel
