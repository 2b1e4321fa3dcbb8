#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "../platform/text_stream.h"
#include "field_buffer.h"

namespace ostrivel {

// Where a run stands within the current segment: what the next point line is.
enum class ScanState {
    Interior = 0,     // the third or a later point, or a point before the first header
    AwaitFirst = 1,   // the first point after a header
    AwaitSecond = 2,  // the second point after a header
};

// What one run read and wrote.
struct ThinSummary {
    std::uint64_t lineCount = 0;
    std::uint64_t pointsRead = 0;
    std::uint64_t pointsWritten = 0;
    std::uint64_t segments = 0;
};

// A point line as it will be written: the two fields, a TAB between them, a line end.
struct PointLine {
    FieldText first;
    FieldText last;
    bool empty = true;
};

// Called after every LF with the 1-based number of that line, before the line is looked at.
using LineHook = std::function<void(std::uint64_t lineCount)>;

// Thins Mapgen text fed to it in runs of any size: of every segment it keeps the first point,
// the last point, and every ratio-th point from the third on, the count running on across
// segments. Without an output it reads and validates all the same but writes nothing.
class MapgenThinner {
  public:
    MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator);

    // Throws EConvertError at the first field that is not a number; nothing after it is read.
    void feed(std::string_view run);
    // The input has ended: writes the last point of the last segment.
    void finish();

    const ThinSummary& summary() const { return summary_; }

  private:
    const char* scanField(const char* next, const char* end);
    void onTab();
    void onLineFeed();
    void onHeader();
    void onPoint();
    void setPendingLine();
    void validateField(std::uint64_t line) const;
    void validateUnusualField(std::uint64_t line) const;
    void writePoint(const PointLine& line);

    TextWriter* output_;
    int ratio_;
    LineHook onLine_;
    char decimalSeparator_;

    FieldBuffer fieldBuffer;
    FieldText firstField;
    FieldText lastField;
    bool tabSeen = false;
    ScanState state = ScanState::Interior;
    PointLine pendingLine;
    int sampleCounter = 0;
    std::uint64_t lineCount = 0;

    ThinSummary summary_;
};

// Runs a MapgenThinner over the whole of `input`. `output` may be null.
ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator = '.');

}  // namespace ostrivel
