#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "field_buffer.h"
#include "platform/text_stream.h"
#include "point_sink.h"
#include "ratio_rule.h"
#include "scan/instruction_set.h"
#include "thin_mapgen.h"

namespace ostrivel {

// The reading loop of ThinMapgen, fed the runs of a TextReader one after another.
//
// It works as a machine that takes one byte at a time. Most lines, though, lie whole within a
// run and hold nothing unusual; those are taken in one step, straight from the run, with the
// same effect on the state. Fields and the pending line then point into the run, and are copied
// out only when the run is done with.
class MapgenThinner {
public:
    MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator,
                  scan::InstructionSet instructionSet = scan::BestInstructionSet(),
                  PointSink* points = nullptr);

    // `run` comes from TextReader::nextRun, so its padding may be read.
    void feed(std::string_view run);
    // The input has ended: writes the last point of the last segment.
    void finish();

    ThinSummary summary() const {
        ThinSummary summary = summary_;
        summary.lineCount = lineCount;
        return summary;
    }

private:
    using PlainLineTaker = const char* (MapgenThinner::*)(const char*, const char*);
    static PlainLineTaker plainLineTakerFor(scan::InstructionSet instructionSet);
    const char* takePlainLinesSse2(const char* next, const char* end);
    const char* takePlainLinesAvx2(const char* next, const char* end);
    template <class Window>
    const char* takePlainLinesWith(const char* next, const char* end);
    void takePlainPoint(std::string_view line, std::size_t tab);
    void tellPlainPoints();
    bool takeWholeLine(const char*& next, const char* end);
    bool takeSimpleLine(const char*& next, const char* end);
    const char* takeByteWise(const char* next, const char* end);
    void onTab();
    void onLineFeed();
    // What is known of a field before it is validated.
    enum class FieldCheck { Unchecked, TooLong, Valid };

    void endLine(std::string_view lastFieldText, FieldCheck check);
    void onHeader();
    bool holdsBlankSeparatedNumbers(std::string_view text) const;
    void onPoint(std::string_view lastField, FieldCheck check);
    std::string_view pointLine(std::string_view first, std::string_view last);
    void setPendingLine(std::string_view line);
    void keepPastRun();
    void validateField(std::string_view text, bool tooLong, std::uint64_t line) const;
    void validateUnusualField(std::string_view text, bool tooLong, std::uint64_t line) const;
    void writePoint(std::string_view line);

    TextWriter* output_;
    LineHook onLine_;
    char decimalSeparator_;
    PlainLineTaker takePlainLines_;              // null where no fast path is built
    PointSink* points_;                          // told of the points, for a preview; may be null
    std::array<PlainPoint, 256> plainPoints_{};  // gathered for the point sink
    std::size_t plainPointCount_ = 0;
    const char* runStart_ = nullptr;  // the run being fed
    std::uint64_t runOffset_ = 0;     // where it starts in the text

    // The reading state, under the names the format's description gives it, so without the
    // trailing underscore of the other members.
    FieldBuffer fieldBuffer;
    std::string_view firstField;  // into the current run, or into firstFieldCopy_
    bool tabSeen = false;
    RatioRule rule;                // the state and the sample counter
    std::string_view pendingLine;  // "first TAB last", into the run or pendingLineCopy_
    std::uint64_t lineCount = 0;

    // A line that cannot be taken whole is read byte by byte up to its LF.
    bool lineIsUnusual_ = false;
    std::array<char, kFieldStorage> firstFieldCopy_{};
    std::array<char, 2 * kFieldStorage> pendingLineCopy_{};
    std::array<char, 2 * kFieldStorage> lineScratch_{};
    ThinSummary summary_;  // all but the line count, which is kept above
};

}  // namespace ostrivel
