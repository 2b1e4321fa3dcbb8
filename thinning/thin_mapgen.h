#pragma once

#include <cstdint>
#include <functional>

#include "platform/text_stream.h"
#include "point_sink.h"
#include "scan/instruction_set.h"

namespace ostrivel {

// What one run read and wrote.
struct ThinSummary {
    std::uint64_t lineCount = 0;
    std::uint64_t pointsRead = 0;
    std::uint64_t pointsWritten = 0;
    std::uint64_t segments = 0;
    // Ignored lines that hold two or more numbers separated by blanks, as some tools write
    // points: a file of them yields no point at all.
    std::uint64_t blankSeparatedLines = 0;
    // The text ended in a line without LF that holds a TAB: it was never read as a point.
    bool unterminatedPointLine = false;
};

// Called after every LF with the 1-based number of that line, before the line is looked at.
using LineHook = std::function<void(std::uint64_t lineCount)>;

// Thins the Mapgen text of `input` into `output`: of every segment it keeps the first point,
// the last point, and every ratio-th point from the third on, the count running on across
// segments. Without an output (null) it reads and validates all the same but writes nothing.
// Throws EConvertError at the first field that is not a number; nothing after it is read.
// Every instruction set gives the same; the tests name one, everything else takes the best.
// A point sink, when given, is told of every point read and written, and of the end.
ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator = '.',
                       scan::InstructionSet instructionSet = scan::BestInstructionSet(),
                       PointSink* points = nullptr);

}  // namespace ostrivel
