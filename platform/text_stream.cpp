#include "text_stream.h"

#include <cstring>

namespace ostrivel {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kSubstitute = '\x1A';

// Removes every CR from [data, data + size) in place; returns the new size.
std::size_t dropCarriageReturns(char* data, std::size_t size) {
    char* const end = data + size;
    char* out = static_cast<char*>(std::memchr(data, kCarriageReturn, size));
    if (out == nullptr) {
        return size;
    }
    for (const char* in = out + 1; in < end;) {
        const char* next = static_cast<const char*>(std::memchr(in, kCarriageReturn, end - in));
        const char* stop = next != nullptr ? next : end;
        std::memmove(out, in, stop - in);
        out += stop - in;
        in = stop + 1;
    }
    return out - data;
}

}  // namespace

TextReader::TextReader(ByteSource& source, std::size_t blockSize)
    : source_(source), block_(blockSize) {}

std::string_view TextReader::nextRun() {
    while (!ended_) {
        std::size_t size = source_.read(block_.data(), block_.size());
        if (size == 0) {
            ended_ = true;
            break;
        }
        bytesRead_ += size;
        if (const void* sub = std::memchr(block_.data(), kSubstitute, size)) {
            size = static_cast<const char*>(sub) - block_.data();
            ended_ = true;
        }
        size = dropCarriageReturns(block_.data(), size);
        if (size > 0) {
            return {block_.data(), size};
        }
    }
    return {};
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

void TextWriter::writeLine(std::initializer_list<std::string_view> parts)
{
    for (const std::string_view part : parts) {
        append(part.data(), part.size());
    }
    append("\r\n", 2);
}

void TextWriter::append(const char* data, std::size_t size) {
    if (size > block_.size() - used_) {
        flushBlock();
        if (size > block_.size()) {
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
    used_ = 0;
}

bool TextWriter::close() {
    flushBlock();
    const bool closed = sink_.close();
    failed_ = failed_ || !closed;
    return !failed_;
}

}  // namespace ostrivel
