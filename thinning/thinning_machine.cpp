#include "thinning_machine.h"

#include <bit>
#include <cstring>
#include <string>

#include "mapgen_header.h"
#include "platform/convert_error.h"
#include "platform/float_text.h"
#include "scan/delimiter_scan.h"
#include "scan/instruction_set.h"
#include "scan/line_window.h"
#include "scan/plain_decimal.h"

namespace ostrivel {
namespace {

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

// A cheap look before the plain-line loop, so runs of empty lines or headers do not pay for it.
bool mayStartPlainLine(char c, char separator) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == separator;
}

// Copies `text` into `storage` unless it already lies there; returns the copy.
template <std::size_t N>
std::string_view keepIn(std::array<char, N>& storage, std::string_view text) {
    if (!text.empty() && text.data() != storage.data()) {
        std::memmove(storage.data(), text.data(), text.size());
    }
    return {storage.data(), text.size()};
}

}  // namespace

MapgenThinner::MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator,
                             scan::InstructionSet instructionSet, PointSink* points)
    : output_(output),
      onLine_(std::move(onLine)),
      decimalSeparator_(decimalSeparator),
      takePlainLines_(plainLineTakerFor(instructionSet)),
      points_(points),
      rule(ratio) {}

MapgenThinner::PlainLineTaker MapgenThinner::plainLineTakerFor(
    scan::InstructionSet instructionSet) {
    switch (instructionSet) {
#if defined(OSTRIVEL_SCAN_AVX2)
        case scan::InstructionSet::Avx2:
            return &MapgenThinner::takePlainLinesAvx2;
#endif
#if defined(OSTRIVEL_SCAN_SSE2)
        case scan::InstructionSet::Sse2:
            return &MapgenThinner::takePlainLinesSse2;
#endif
        default:
            return nullptr;
    }
}

void MapgenThinner::feed(std::string_view run) {
    runStart_ = run.data();
    const char* next = run.data();
    const char* const end = next + run.size();
    while (next < end) {
        if (!lineIsUnusual_ && fieldBuffer.empty()) {
            if (takePlainLines_ != nullptr && mayStartPlainLine(*next, decimalSeparator_)) {
                next = (this->*takePlainLines_)(next, end);
            }
            if (next < end && takeWholeLine(next, end)) {
                continue;
            }
            if (next == end) {
                break;
            }
        }
        lineIsUnusual_ = true;
        next = takeByteWise(next, end);
    }
    keepPastRun();
    runOffset_ += run.size();
}

// Takes, one after another, the lines at `next` that are "plain decimal TAB plain decimal LF"
// and end within the run: the bulk of every coastline, between its headers. Each has exactly
// the effect the byte-wise reading gives it. Stops before the first line of any other kind;
// returns where that is.
template <class Window>
[[gnu::always_inline]] inline const char* MapgenThinner::takePlainLinesWith(const char* next,
                                                                            const char* end) {
    const char* const start = next;
    while (end - next >= scan::LineWindow::kSize) {
        const scan::LineWindow window = Window::At(next, decimalSeparator_);
        int tab = 0;
        int lineFeed = 0;
        if (!window.holdsSimpleLine(tab, lineFeed) || !window.holdsPlainFields(tab, lineFeed)) {
            break;
        }
        ++lineCount;
        if (onLine_) {
            onLine_(lineCount);
        }
        takePlainPoint({next, static_cast<std::size_t>(lineFeed)}, static_cast<std::size_t>(tab));
        next += lineFeed + 1;
    }
    if (next != start) {
        tabSeen = false;
    }
    tellPlainPoints();
    return next;
}

// Tells the point sink of the plain points gathered, before anything else happens.
void MapgenThinner::tellPlainPoints() {
    if (plainPointCount_ > 0) {
        // The batch's lines follow one another and end at the line read last.
        points_->readPlainPoints(runStart_, runOffset_, lineCount + 1 - plainPointCount_,
                                 plainPoints_.data(), plainPointCount_);
        plainPointCount_ = 0;
    }
}

// onPoint for a line known valid that lies whole in the run, with kShortLine bytes readable.
[[gnu::always_inline]] inline void MapgenThinner::takePlainPoint(std::string_view line,
                                                                 std::size_t tab) {
    ++summary_.pointsRead;
    const RatioRule::Step step = rule.takePoint();
    if (step.pending) {
        pendingLine = line;
    }
    const bool write = step.written;
    if (write) {
        ++summary_.pointsWritten;
        if (output_ != nullptr) {
            output_->writeShortLine(line);
        }
    }
    if (points_ != nullptr) {
        plainPoints_[plainPointCount_++] = {static_cast<std::uint32_t>(line.data() - runStart_),
                                            static_cast<std::uint8_t>(tab),
                                            static_cast<std::uint8_t>(line.size()), write};
        if (plainPointCount_ == plainPoints_.size()) {
            tellPlainPoints();
        }
    }
}

#if defined(OSTRIVEL_SCAN_SSE2)
const char* MapgenThinner::takePlainLinesSse2(const char* next, const char* end) {
    return takePlainLinesWith<scan::Sse2LineWindow>(next, end);
}
#endif

#if defined(OSTRIVEL_SCAN_AVX2)
OSTRIVEL_TARGET_AVX2 const char* MapgenThinner::takePlainLinesAvx2(const char* next,
                                                                   const char* end) {
    return takePlainLinesWith<scan::Avx2LineWindow>(next, end);
}
#endif

// Takes the rest of the line at `next` in one step when it ends within the run and holds no
// NUL and no overlong field. With the field buffer empty that has exactly the effect of reading
// it byte by byte. On false nothing has changed.
bool MapgenThinner::takeWholeLine(const char*& next, const char* end) {
    if (takeSimpleLine(next, end)) {
        return true;
    }
    const char* fieldStart = next;
    const char* beforeTab = nullptr;  // start of the field before the latest TAB
    const char* stop = scan::FirstDelimiter(fieldStart, end);
    while (stop != end && *stop == '\t') {
        if (!fitsAField(fieldStart, stop)) {
            return false;
        }
        validateField({fieldStart, static_cast<std::size_t>(stop - fieldStart)}, false,
                      lineCount + 1);
        beforeTab = fieldStart;
        fieldStart = stop + 1;
        stop = scan::FirstDelimiter(fieldStart, end);
    }
    if (stop == end || *stop != '\n' || !fitsAField(fieldStart, stop)) {
        return false;
    }
    if (beforeTab != nullptr) {
        firstField = {beforeTab, static_cast<std::size_t>(fieldStart - 1 - beforeTab)};
        tabSeen = true;
    }
    endLine({fieldStart, static_cast<std::size_t>(stop - fieldStart)}, FieldCheck::Unchecked);
    next = stop + 1;
    return true;
}

// The commonest line of all, "number TAB number LF", taken in one look at the bytes.
bool MapgenThinner::takeSimpleLine(const char*& next, const char* end) {
#if defined(OSTRIVEL_SCAN_SSE2)
    if (end - next < scan::LineWindow::kSize) {
        return false;
    }
    const scan::LineWindow window = scan::Sse2LineWindow::At(next, decimalSeparator_);
    int tab = 0;
    int lineFeed = 0;
    if (!window.holdsSimpleLine(tab, lineFeed)) {
        return false;
    }
    const bool plain = window.holdsPlainFields(tab, lineFeed);
    firstField = {next, static_cast<std::size_t>(tab)};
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
    const char* stop = scan::FirstDelimiter(next, end);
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
    if (check != FieldCheck::TooLong && lastFieldText == kSegmentHeader) {
        onHeader();
    } else if (tabSeen) {
        onPoint(lastFieldText, check);
    } else if (!lastFieldText.empty() && holdsBlankSeparatedNumbers(lastFieldText)) {
        ++summary_.blankSeparatedLines;
    }
}

// Two or more numbers with blanks between, with the run's separator or a point.
bool MapgenThinner::holdsBlankSeparatedNumbers(std::string_view text) const {
    int numbers = 0;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        const std::string_view word = text.substr(0, text.find(' '));
        if (!IsFloatText(word, decimalSeparator_) && !IsFloatText(word, '.')) {
            return false;
        }
        ++numbers;
        text.remove_prefix(word.size());
    }
    return numbers >= 2;
}

void MapgenThinner::onHeader() {
    writePoint(pendingLine);
    if (output_ != nullptr) {
        output_->writeLine({kSegmentHeader});
    }
    pendingLine = {};
    rule.startSegment();
    ++summary_.segments;
    if (points_ != nullptr) {
        points_->startedSegment();
    }
}

void MapgenThinner::onPoint(std::string_view lastField, FieldCheck check) {
    if (check != FieldCheck::Valid) {
        validateField(lastField, check == FieldCheck::TooLong, lineCount);
    }
    const std::string_view line = pointLine(firstField, lastField);
    ++summary_.pointsRead;
    if (points_ != nullptr) {
        points_->readPoint(line, firstField.size(), false, 0, lineCount);
    }
    const RatioRule::Step step = rule.takePoint();
    if (step.pending) {
        setPendingLine(line);
    }
    if (step.written) {
        writePoint(line);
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
    pendingLine = line.data() == lineScratch_.data() ? keepIn(pendingLineCopy_, line) : line;
}

// The run is about to be reused: what still points into it is copied out.
void MapgenThinner::keepPastRun() {
    firstField = keepIn(firstFieldCopy_, firstField);
    pendingLine = keepIn(pendingLineCopy_, pendingLine);
    if (points_ != nullptr) {
        points_->runEnds();
    }
}

void MapgenThinner::finish() {
    writePoint(pendingLine);
    if (points_ != nullptr) {
        points_->ended();
    }
}

void MapgenThinner::validateField(std::string_view text, bool tooLong, std::uint64_t line) const {
    if (tooLong || !scan::IsPlainDecimal(text, decimalSeparator_)) {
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
    if (line.empty()) {
        return;
    }
    ++summary_.pointsWritten;
    if (output_ != nullptr) {
        output_->writeLine({line});
    }
    if (points_ != nullptr) {
        points_->wrotePoint();
    }
}

}  // namespace ostrivel
