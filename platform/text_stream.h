#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "byte_stream.h"

namespace ostrivel {

// Reads a byte source in text mode: every CR byte is dropped, and a SUB byte (0x1A) ends the
// text exactly as the end of the source does. Reading is done in large blocks; the text is
// handed out as runs of bytes in their order.
class TextReader {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{256} * 1024;
    // Bytes before and after every run that may be read (their values are unspecified), so a
    // run can be scanned in whole words.
    static constexpr std::size_t kRunPadding = 16;

    explicit TextReader(ByteSource& source, std::size_t blockSize = kDefaultBlockSize);

    // The next run of text, never empty until the text has ended; empty from then on. It stays
    // valid until the next call.
    std::string_view nextRun();

    // Raw bytes taken from the source so far.
    std::uint64_t bytesRead() const { return bytesRead_; }
    // Why the source stopped early; empty when it simply ended.
    std::error_code error() const { return source_.error(); }
    // Where in the raw bytes a SUB byte ended the text; none when the source ended by itself.
    std::optional<std::uint64_t> substituteOffset() const { return substituteOffset_; }

private:
    // The text of the `size` bytes read at `data`: they themselves, or a copy without CR bytes.
    std::string_view withoutCarriageReturns(char* data, std::size_t size);

    ByteSource& source_;
    std::vector<char> block_;      // padding, block, padding
    std::vector<char> textBlock_;  // the same, for text taken out of a block with CR bytes
    std::uint64_t bytesRead_ = 0;
    std::optional<std::uint64_t> substituteOffset_;
    bool ended_ = false;
};

// Writes text to a byte sink in text mode: every LF goes out as CR LF. Output is gathered in
// large blocks. After the first failure nothing more is written; failed() tells.
class TextWriter {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{256} * 1024;

    explicit TextWriter(ByteSink& sink, std::size_t blockSize = kDefaultBlockSize);

    // The text-mode rule in its general form, for any text; the engine writes whole lines with
    // writeLine, its fast form.
    void write(std::string_view text);
    // Writes `parts`, which hold no LF, and then a line end: the fast way to write a line.
    void writeLine(std::initializer_list<std::string_view> parts);
    // Writes `line` (no LF in it, shorter than kShortLine) and a line end, copying a fixed
    // kShortLine bytes, which must all be readable: no library call for the commonest line.
    static constexpr std::size_t kShortLine = 32;
    void writeShortLine(std::string_view line) {
        if (block_.size() - used_ < kShortLine + 2) {
            writeLine({line});
            return;
        }
        char* out = block_.data() + used_;
        std::memcpy(out, line.data(), kShortLine);
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
        used_ += line.size() + 2;
    }
    // Writes out what is gathered and closes the sink; false when anything failed.
    bool close();

    bool failed() const { return failed_; }
    std::error_code error() const { return sink_.error(); }

private:
    void append(const char* data, std::size_t size);
    void flushBlock();

    ByteSink& sink_;
    std::vector<char> block_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace ostrivel
