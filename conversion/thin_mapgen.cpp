#include "thin_mapgen.h"

#include <array>

#include "../platform/convert_error.h"
#include "../platform/float_text.h"

namespace ostrivel {
namespace {

constexpr std::string_view kHeader = "# -b";
constexpr std::string_view kHeaderLine = "# -b\n";

// Bytes that end or cut a field; everything else belongs to it.
constexpr std::array<bool, 256> kDelimiters = [] {
    std::array<bool, 256> table{};
    table['\t'] = true;
    table['\n'] = true;
    table['\0'] = true;
    return table;
}();

const char* findDelimiter(const char* begin, const char* end) {
    while (begin < end && !kDelimiters[static_cast<unsigned char>(*begin)]) {
        ++begin;
    }
    return begin;
}

}  // namespace

MapgenThinner::MapgenThinner(TextWriter* output, int ratio, LineHook onLine, char decimalSeparator)
    : output_(output),
      ratio_(ratio),
      onLine_(std::move(onLine)),
      decimalSeparator_(decimalSeparator) {
    firstField.reserve(FieldBuffer::kCapacity);
    lastField.reserve(FieldBuffer::kCapacity);
    pendingLine.reserve(2 * FieldBuffer::kCapacity + 2);
    line_.reserve(2 * FieldBuffer::kCapacity + 2);
}

void MapgenThinner::feed(std::string_view run) {
    const char* next = run.data();
    const char* const end = next + run.size();
    while (next < end) {
        const char* stop = findDelimiter(next, end);
        fieldBuffer.append(next, stop - next);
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

void MapgenThinner::onTab() {
    validateField(lineCount + 1);
    firstField.assign(fieldBuffer.text());
    tabSeen = true;
    fieldBuffer.clear();
}

void MapgenThinner::onLineFeed() {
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

void MapgenThinner::onHeader() {
    writePoint(pendingLine);
    if (output_ != nullptr) {
        output_->write(kHeaderLine);
    }
    pendingLine.clear();
    state = ScanState::AwaitFirst;
    ++summary_.segments;
}

void MapgenThinner::onPoint() {
    validateField(lineCount);
    lastField.assign(fieldBuffer.text());
    line_.assign(firstField).append(1, '\t').append(lastField).append(1, '\n');
    ++summary_.pointsRead;
    switch (state) {
        case ScanState::Interior:
            pendingLine = line_;
            if (sampleCounter == ratio_ - 1) {
                writePoint(line_);
                sampleCounter = 0;
            } else {
                ++sampleCounter;
            }
            break;
        case ScanState::AwaitFirst:
            writePoint(line_);
            state = ScanState::AwaitSecond;
            break;
        case ScanState::AwaitSecond:
            pendingLine = line_;
            state = ScanState::Interior;
            break;
    }
    tabSeen = false;
}

void MapgenThinner::finish() {
    writePoint(pendingLine);
}

void MapgenThinner::validateField(std::uint64_t line) const {
    const std::string_view text = fieldBuffer.text();
    if (fieldBuffer.tooLong()) {
        EConvertError error("'" + std::string(text) + "...' is longer than " +
                                std::to_string(FieldBuffer::kCapacity) + " bytes",
                            std::string(text));
        error.setLineNumber(line);
        throw error;
    }
    if (!IsFloatText(text, decimalSeparator_)) {
        EConvertError error = EConvertError::NotAFloat(std::string(text));
        error.setLineNumber(line);
        throw error;
    }
}

void MapgenThinner::writePoint(std::string_view line) {
    if (line.empty()) {
        return;
    }
    ++summary_.pointsWritten;
    if (output_ != nullptr) {
        output_->write(line);
    }
}

ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator) {
    MapgenThinner thinner(output, ratio, onLine, decimalSeparator);
    for (std::string_view run = input.nextRun(); !run.empty(); run = input.nextRun()) {
        thinner.feed(run);
    }
    thinner.finish();
    return thinner.summary();
}

}  // namespace ostrivel
