/*
 * Turns a byte source into runs of text without CR bytes, and text into CR LF lines for a byte
 * sink. The reader takes one block at a time, cuts it at a SUB byte and only then drops the CR
 * bytes, so its offsets count raw bytes. The writer gathers small pieces in a block, and close()
 * must be called for the last part of it to reach the sink.
 */
#include "text_stream.h"

#include <cstring>

#include "scan/carriage_returns.h"

namespace ostrivel {
namespace {

constexpr char kSubstitute = '\x1A';

}  // namespace

TextReader::TextReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(kRunPadding + blockSize + kRunPadding) {}

std::string_view TextReader::nextRun() {
    char* const start = block_.data() + kRunPadding;
    const std::size_t capacity = block_.size() - 2 * kRunPadding;
    while (!ended_) {
        std::size_t size = source_.read(start, capacity);
        if (size == 0) {
            ended_ = true;
            break;
        }
        bytesRead_ += size;
        if (const void* sub = std::memchr(start, kSubstitute, size)) {
            const auto before = static_cast<std::size_t>(static_cast<const char*>(sub) - start);
            // bytesRead_ already counts this block: with 1000 bytes read, 200 of them now, and the
            // SUB at index 50, the offset is 1000 - 200 + 50 = 850.
            substituteOffset_ = bytesRead_ - size + before;
            size = before;
            ended_ = true;
        }
        // A block of nothing but CR bytes gives an empty run, which a caller would take for the
        // end, so reading goes on unless a SUB has ended the text.
        if (const std::string_view run = withoutCarriageReturns(start, size); !run.empty()) {
            return run;
        }
    }
    return {};
}

std::string_view TextReader::withoutCarriageReturns(char* data, std::size_t size) {
    if (std::memchr(data, scan::kCarriageReturn, size) == nullptr) {
        return {data, size};
    }
#if defined(OSTRIVEL_SCAN_SSE2)
    // Made only for text that has CR bytes, as text written on Windows does on every line.
    if (textBlock_.empty()) {
        textBlock_.resize(block_.size());
    }
    char* const text = textBlock_.data() + kRunPadding;
    return {text, scan::CopyWithoutCarriageReturns(data, size, text)};
#else
    return {data, scan::DropCarriageReturnsInPlace(data, size)};
#endif
}

TextWriter::TextWriter(ByteSink& sink, std::size_t blockSize) : sink_(sink), block_(blockSize) {}

void TextWriter::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t lineFeed = text.find('\n');
        if (lineFeed == std::string_view::npos) {
            append(text.data(), text.size());
            return;
        }
        append(text.data(), lineFeed);
        append("\r\n", 2);
        text.remove_prefix(lineFeed + 1);
    }
}

void TextWriter::writeLine(std::initializer_list<std::string_view> parts) {
    std::size_t size = 2;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    if (size > block_.size() - used_) {
        for (const std::string_view part : parts) {
            append(part.data(), part.size());
        }
        append("\r\n", 2);
        return;
    }
    // The common case: the whole line fits in the block.
    char* out = block_.data() + used_;
    for (const std::string_view part : parts) {
        std::memcpy(out, part.data(), part.size());
        out += part.size();
    }
    out[0] = '\r';
    out[1] = '\n';
    used_ += size;
}

void TextWriter::append(const char* data, std::size_t size) {
    if (size > block_.size() - used_) {
        flushBlock();
        if (size > block_.size()) {
            // A piece larger than the block goes straight to the sink; the flush before it keeps
            // the order, and after a failure the write is skipped.
            failed_ = failed_ || !sink_.write(data, size);
            return;
        }
    }
    std::memcpy(block_.data() + used_, data, size);
    used_ += size;
}

void TextWriter::flushBlock() {
    if (!failed_ && used_ > 0) {
        failed_ = !sink_.write(block_.data(), used_);
    }
    // Emptied after a failure too: the bytes are dropped, and later calls still find room in the
    // block.
    used_ = 0;
}

bool TextWriter::close() {
    flushBlock();
    // Called on its own line so that the sink is closed even after a failed write; inside the `||`
    // it would be skipped.
    const bool closed = sink_.close();
    failed_ = failed_ || !closed;
    return !failed_;
}

}  // namespace ostrivel
