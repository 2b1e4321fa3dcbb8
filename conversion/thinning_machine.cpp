/*
 * Thins Mapgen lines as a state machine that works on views into the caller's run and copies only
 * where it must. feed tries each line whole, in one window or field by field, and goes byte by
 * byte when the run's end cuts the line or it holds a NUL or an overlong field. These paths meet
 * in endLine, which counts the line and passes it on as header or point. A segment's latest point
 * waits in pendingLine until a header or finish writes it.
 */
#include "thinning_machine.h"

#include <bit>
#include <cstring>
#include <string>

#include "delimiter_scan.h"
#include "instruction_set.h"
#include "line_window.h"
#include "plain_decimal.h"
#include "platform/convert_error.h"
#include "platform/float_text.h"

namespace ostrivel {
namespace {

constexpr std::string_view kHeader = "# -b";

EConvertError TooLongFieldError(std::string_view start) {
    std::string message = "'";
    message.append(start);
    message.append("...' is longer than ");
    message.append(std::to_string(kFieldCapacity));
    message.append(" bytes");
    return {message, std::string(start)};
}

bool fitsAField(const char* begin, const char* end) {
    return static_cast<std::size_t>(end - begin) <= kFieldCapacity;
}

// Copies `text` into `storage` unless it already lies there; returns the copy.
template <std::size_t N>
std::string_view keepIn(std::array<char, N>& storage, std::string_view text) {
    // An empty view, such as a cleared pendingLine, may hold a null pointer, which memmove must
    // not be given even for zero bytes.
    if (!text.empty() && text.data() != storage.data()) {
        std::memmove(storage.data(), text.data(), text.size());
    }
    return {storage.data(), text.size()};
}

}  // namespace

MapgenThinner::MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator)
    : output_(output),
      ratio_(ratio),
      onLine_(std::move(onLine)),
      decimalSeparator_(decimalSeparator) {}

void MapgenThinner::feed(std::string_view run) {
    const char* next = run.data();
    const char* const end = next + run.size();
    while (next < end) {
        if (!lineIsUnusual_ && fieldBuffer.empty() && takeWholeLine(next, end)) {
            continue;
        }
        lineIsUnusual_ = true;
        next = takeByteWise(next, end);
    }
    keepPastRun();
}

// Takes the rest of the line at `next` in one step when it ends within the run and holds no
// NUL and no overlong field. With the field buffer empty that has exactly the effect of reading
// it byte by byte. On false nothing has changed.
bool MapgenThinner::takeWholeLine(const char*& next, const char* end) {
    if (takeSimpleLine(next, end)) {
        return true;
    }
    const char* fieldStart = next;
    const char* beforeTab = nullptr;  // start of the field before the latest TAB
    const char* stop = FirstDelimiter(fieldStart, end);
    while (stop != end && *stop == '\t') {
        if (!fitsAField(fieldStart, stop)) {
            return false;
        }
        // The line is not counted until endLine, hence the + 1. If the line then proves unfit,
        // onTab checks this field again, which changes no state.
        validateField({fieldStart, static_cast<std::size_t>(stop - fieldStart)}, false,
                      lineCount + 1);
        beforeTab = fieldStart;
        fieldStart = stop + 1;
        stop = FirstDelimiter(fieldStart, end);
    }
    if (stop == end || *stop != '\n' || !fitsAField(fieldStart, stop)) {
        return false;
    }
    if (beforeTab != nullptr) {
        // Only the last two fields make the point: in "1 TAB 2 TAB 3 LF", beforeTab stands at 2
        // and fieldStart at 3, so 1 is validated and dropped.
        firstField = {beforeTab, static_cast<std::size_t>(fieldStart - 1 - beforeTab)};
        tabSeen = true;
    }
    // Unchecked, as the field may be the header, which is no number; onPoint validates it if the
    // line is a point.
    endLine({fieldStart, static_cast<std::size_t>(stop - fieldStart)}, FieldCheck::Unchecked);
    next = stop + 1;
    return true;
}

// The commonest line of all, "number TAB number LF", taken in one look at the bytes.
bool MapgenThinner::takeSimpleLine(const char*& next, const char* end) {
#if defined(OSTRIVEL_SCAN_SSE2)
    if (end - next < LineWindow::kSize) {
        return false;
    }
    const LineWindow window = LineWindow::At(next, decimalSeparator_);
    int tab = 0;
    int lineFeed = 0;
    if (!window.holdsSimpleLine(tab, lineFeed)) {
        return false;
    }
    const bool plain = window.holdsPlainFields(tab, lineFeed);
    firstField = {next, static_cast<std::size_t>(tab)};
    // A bad first field must throw before endLine calls the hook for this line; a bad last field
    // throws after it, as on the other paths.
    if (!plain) {
        validateField(firstField, false, lineCount + 1);
    }
    tabSeen = true;
    const std::string_view last{next + tab + 1, static_cast<std::size_t>(lineFeed - tab - 1)};
    endLine(last, plain ? FieldCheck::Valid : FieldCheck::Unchecked);
    next += lineFeed + 1;
    return true;
#else
    static_cast<void>(next);
    static_cast<void>(end);
    return false;
#endif
}

// Reads up to and including the next delimiter byte by byte; returns where to go on.
const char* MapgenThinner::takeByteWise(const char* next, const char* end) {
    const char* stop = FirstDelimiter(next, end);
    // Appending joins a field cut by the run's end: "12" from one run and "3" from the next make
    // "123".
    fieldBuffer.append(next, static_cast<std::size_t>(stop - next));
    if (stop == end) {
        return end;
    }
    switch (*stop) {
        case '\t':
            onTab();
            break;
        case '\n':
            onLineFeed();
            break;
        default:
            fieldBuffer.appendNul();
            break;
    }
    return stop + 1;
}

void MapgenThinner::onTab() {
    validateField(fieldBuffer.text(), fieldBuffer.tooLong(), lineCount + 1);
    firstField = keepIn(firstFieldCopy_, fieldBuffer.text());
    tabSeen = true;
    fieldBuffer.clear();
}

void MapgenThinner::onLineFeed() {
    endLine(fieldBuffer.text(),
            fieldBuffer.tooLong() ? FieldCheck::TooLong : FieldCheck::Unchecked);
    fieldBuffer.clear();
    lineIsUnusual_ = false;
}

void MapgenThinner::endLine(std::string_view lastFieldText, FieldCheck check) {
    ++lineCount;
    if (onLine_) {
        onLine_(lineCount);
    }
    // The match is exact: "# -b" with a blank after it is no header, and unless a TAB was seen
    // such a line is counted but not validated.
    if (check != FieldCheck::TooLong && lastFieldText == kHeader) {
        onHeader();
    } else if (tabSeen) {
        onPoint(lastFieldText, check);
    }
}

void MapgenThinner::onHeader() {
    // The old segment's last point must go out before the new header. Emptying pendingLine
    // afterwards keeps it from being written again if the new segment has fewer than two points.
    writePoint(pendingLine);
    if (output_ != nullptr) {
        output_->writeLine({kHeader});
    }
    pendingLine = {};
    state = ScanState::AwaitFirst;
    ++summary_.segments;
}

void MapgenThinner::onPoint(std::string_view lastField, FieldCheck check) {
    if (check != FieldCheck::Valid) {
        validateField(lastField, check == FieldCheck::TooLong, lineCount);
    }
    const std::string_view line = pointLine(firstField, lastField);
    ++summary_.pointsRead;
    switch (state) {
        case ScanState::Interior:
            setPendingLine(line);
            // With ratio_ 3 and the counter at 0, two points raise it to 2 and the third is
            // written and resets it. The first two points after a header leave it alone.
            if (sampleCounter == ratio_ - 1) {
                writePoint(line);
                sampleCounter = 0;
            } else {
                ++sampleCounter;
            }
            break;
        case ScanState::AwaitFirst:
            writePoint(line);
            state = ScanState::AwaitSecond;
            break;
        case ScanState::AwaitSecond:
            setPendingLine(line);
            state = ScanState::Interior;
            break;
    }
    tabSeen = false;
}

// The text of a point line, "first TAB last": where the input holds it so, a view of it there.
std::string_view MapgenThinner::pointLine(std::string_view first, std::string_view last) {
    const char* afterFirst = first.data() + first.size();
    if (afterFirst + 1 == last.data() && *afterFirst == '\t') {
        return {first.data(), first.size() + 1 + last.size()};
    }
    char* out = lineScratch_.data();
    std::memcpy(out, first.data(), first.size());
    out[first.size()] = '\t';
    std::memcpy(out + first.size() + 1, last.data(), last.size());
    return {out, first.size() + 1 + last.size()};
}

void MapgenThinner::setPendingLine(std::string_view line) {
    // The next line built in lineScratch_ overwrites it, so a pending line must leave it at once;
    // a view into the run can stay until keepPastRun.
    pendingLine = line.data() == lineScratch_.data() ? keepIn(pendingLineCopy_, line) : line;
}

// The run is about to be reused: what still points into it is copied out.
void MapgenThinner::keepPastRun() {
    firstField = keepIn(firstFieldCopy_, firstField);
    pendingLine = keepIn(pendingLineCopy_, pendingLine);
}

void MapgenThinner::finish() {
    // A last line without an LF never reached endLine, so its point is not written. pendingLine is
    // not cleared, so a second call would write it again.
    writePoint(pendingLine);
}

void MapgenThinner::validateField(std::string_view text, bool tooLong, std::uint64_t line) const {
    // IsPlainDecimal loads eight bytes at a time, so the text needs readable bytes behind it: a
    // field of 3 bytes is read 5 past its end.
    if (tooLong || !IsPlainDecimal(text, decimalSeparator_)) {
        validateUnusualField(text, tooLong, line);
    }
}

void MapgenThinner::validateUnusualField(std::string_view text, bool tooLong,
                                         std::uint64_t line) const {
    if (!tooLong && IsFloatText(text, decimalSeparator_)) {
        return;
    }
    EConvertError error =
        tooLong ? TooLongFieldError(text) : EConvertError::NotAFloat(std::string(text));
    error.setLineNumber(line);
    throw error;
}

void MapgenThinner::writePoint(std::string_view line) {
    // Empty means that no point is pending; a real line holds at least its TAB.
    if (line.empty()) {
        return;
    }
    ++summary_.pointsWritten;
    if (output_ != nullptr) {
        output_->writeLine({line});
    }
}

}  // namespace ostrivel
