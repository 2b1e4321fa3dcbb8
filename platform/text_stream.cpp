#include "text_stream.h"

#include <bit>
#include <cstring>

#include "simd_build.h"

#if defined(OSTRIVEL_SCAN_SSE2)
#include <emmintrin.h>
#endif

namespace ostrivel {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kSubstitute = '\x1A';

#if !defined(OSTRIVEL_SCAN_SSE2)
// Removes every CR from [data, data + size) in place; returns the new size.
std::size_t dropCarriageReturnsInPlace(char* data, std::size_t size) {
    char* const end = data + size;
    char* out = static_cast<char*>(std::memchr(data, kCarriageReturn, size));
    if (out == nullptr) {
        return size;
    }
    for (const char* in = out + 1; in < end;) {
        const char* next = static_cast<const char*>(
            std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
        const char* stop = next != nullptr ? next : end;
        const auto length = static_cast<std::size_t>(stop - in);
        std::memmove(out, in, length);
        out += length;
        in = stop + 1;
    }
    return static_cast<std::size_t>(out - data);
}
#endif

#if defined(OSTRIVEL_SCAN_SSE2)
// Copies [in, in + size) to `out` without its CR bytes, 16 bytes at a time; returns the size
// copied. Reads and writes whole chunks, so 16 bytes past either end must be there.
std::size_t copyWithoutCarriageReturns(const char* in, std::size_t size, char* out) {
    const char* const end = in + size;
    char* const start = out;
    const __m128i carriageReturn = _mm_set1_epi8(kCarriageReturn);
    while (in < end) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        auto marks =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriageReturn)));
        if (end - in < 16) {
            marks &= (1u << (end - in)) - 1;
        }
        if (marks == 0) {
            in += 16;
            out += 16;
            continue;
        }
        // The bytes before the CR are in place; go on just past it.
        const int before = std::countr_zero(marks);
        in += before + 1;
        out += before;
    }
    // The last chunk may have run past the end, as far on both sides.
    return static_cast<std::size_t>(out - start) - static_cast<std::size_t>(in - end);
}
#endif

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
            const std::size_t before =
                static_cast<std::size_t>(static_cast<const char*>(sub) - start);
            substituteOffset_ = bytesRead_ - size + before;
            size = before;
            ended_ = true;
        }
        if (const std::string_view run = withoutCarriageReturns(start, size); !run.empty()) {
            return run;
        }
    }
    return {};
}

std::string_view TextReader::withoutCarriageReturns(char* data, std::size_t size) {
    if (std::memchr(data, kCarriageReturn, size) == nullptr) {
        return {data, size};
    }
#if defined(OSTRIVEL_SCAN_SSE2)
    // Made only for text that has CR bytes, as text written on Windows does on every line.
    if (textBlock_.empty()) {
        textBlock_.resize(block_.size());
    }
    char* const text = textBlock_.data() + kRunPadding;
    return {text, copyWithoutCarriageReturns(data, size, text)};
#else
    return {data, dropCarriageReturnsInPlace(data, size)};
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
