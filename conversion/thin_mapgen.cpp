#include "thin_mapgen.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "../platform/convert_error.h"
#include "../platform/float_text.h"
#include "plain_decimal.h"

namespace ostrivel {
namespace {

constexpr std::string_view kHeader = "# -b";

// Bytes that end or cut a field; everything else belongs to it.
constexpr std::array<bool, 256> kDelimiters = [] {
    std::array<bool, 256> table{};
    table['\t'] = true;
    table['\n'] = true;
    table['\0'] = true;
    return table;
}();

const char* findDelimiter(const char* begin, const char* end)
{
    while (begin < end && !kDelimiters[static_cast<unsigned char>(*begin)]) {
        ++begin;
    }
    return begin;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// High bit set in each zero byte of `word`; above the lowest zero byte there may be more.
constexpr std::uint64_t zeroBytes(std::uint64_t word) { return (word - kEveryByte) & ~word & kHighBits; }

// Marks the delimiters among 8 bytes read as a little-endian word; the lowest mark is exact.
constexpr std::uint64_t delimiterMarks(std::uint64_t word)
{
    return zeroBytes(word) | zeroBytes(word ^ (kEveryByte * '\t')) |
           zeroBytes(word ^ (kEveryByte * '\n'));
}

constexpr bool kWordScan = std::endian::native == std::endian::little;

EConvertError TooLongFieldError(std::string_view start)
{
    std::string message = "'";
    message.append(start);
    message.append("...' is longer than ");
    message.append(std::to_string(kFieldCapacity));
    message.append(" bytes");
    return {message, std::string(start)};
}

}  // namespace

MapgenThinner::MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator)
    : output_(output), ratio_(ratio), onLine_(std::move(onLine)), decimalSeparator_(decimalSeparator)
{
}

void MapgenThinner::feed(std::string_view run)
{
    const char* next = run.data();
    const char* const end = next + run.size();
    while (next < end) {
        const char* stop = scanField(next, end);
        if (stop == end) {
            return;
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
        next = stop + 1;
    }
}

// Adds the bytes up to the next delimiter to the field; returns where it stopped.
const char* MapgenThinner::scanField(const char* next, const char* end)
{
    // Most of the text is digits: take them eight at a time.
    while (kWordScan && end - next >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, next, sizeof word);
        const std::uint64_t marks = delimiterMarks(word);
        if (marks != 0) {
            const std::size_t count = static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            fieldBuffer.appendWord(next, count);
            return next + count;
        }
        fieldBuffer.appendWord(next, 8);
        next += 8;
    }
    const char* stop = findDelimiter(next, end);
    fieldBuffer.append(next, static_cast<std::size_t>(stop - next));
    return stop;
}

void MapgenThinner::onTab()
{
    validateField(lineCount + 1);
    firstField = fieldBuffer.text();
    tabSeen = true;
    fieldBuffer.clear();
}

void MapgenThinner::onLineFeed()
{
    ++lineCount;
    summary_.lineCount = lineCount;
    if (onLine_) {
        onLine_(lineCount);
    }
    if (fieldBuffer.is(kHeader)) {
        onHeader();
    } else if (tabSeen) {
        onPoint();
    }
    fieldBuffer.clear();
}

void MapgenThinner::onHeader()
{
    writePoint(pendingLine);
    if (output_ != nullptr) {
        output_->writeLine({kHeader});
    }
    pendingLine.empty = true;
    state = ScanState::AwaitFirst;
    ++summary_.segments;
}

void MapgenThinner::onPoint()
{
    validateField(lineCount);
    lastField = fieldBuffer.text();
    ++summary_.pointsRead;
    switch (state) {
        case ScanState::Interior:
            setPendingLine();
            if (sampleCounter == ratio_ - 1) {
                writePoint(pendingLine);
                sampleCounter = 0;
            } else {
                ++sampleCounter;
            }
            break;
        case ScanState::AwaitFirst:
            writePoint({firstField, lastField, false});
            state = ScanState::AwaitSecond;
            break;
        case ScanState::AwaitSecond:
            setPendingLine();
            state = ScanState::Interior;
            break;
    }
    tabSeen = false;
}

void MapgenThinner::setPendingLine()
{
    pendingLine.first = firstField;
    pendingLine.last = lastField;
    pendingLine.empty = false;
}

void MapgenThinner::finish() { writePoint(pendingLine); }

void MapgenThinner::validateField(std::uint64_t line) const
{
    if (fieldBuffer.tooLong() || !IsPlainDecimal(fieldBuffer.text(), decimalSeparator_)) {
        validateUnusualField(line);
    }
}

void MapgenThinner::validateUnusualField(std::uint64_t line) const
{
    const std::string_view text = fieldBuffer.text().view();
    if (!fieldBuffer.tooLong() && IsFloatText(text, decimalSeparator_)) {
        return;
    }
    EConvertError error = fieldBuffer.tooLong() ? TooLongFieldError(text)
                                                : EConvertError::NotAFloat(std::string(text));
    error.setLineNumber(line);
    throw error;
}

void MapgenThinner::writePoint(const PointLine& line)
{
    if (line.empty) {
        return;
    }
    ++summary_.pointsWritten;
    if (output_ != nullptr) {
        output_->writeLine({line.first.view(), "\t", line.last.view()});
    }
}

ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator)
{
    MapgenThinner thinner(output, ratio, onLine, decimalSeparator);
    for (std::string_view run = input.nextRun(); !run.empty(); run = input.nextRun()) {
        thinner.feed(run);
    }
    thinner.finish();
    return thinner.summary();
}

}  // namespace ostrivel
