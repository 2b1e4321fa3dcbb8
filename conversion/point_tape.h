#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace ostrivel {

// Takes the pages of a PointTape, in order: the first `size` bytes of `page` are records. It
// may swap `page` for another of at least PointTape::kPageSize bytes.
class PointTapeReader {
public:
    virtual ~PointTapeReader() = default;
    virtual void TakePage(std::vector<char>& page, std::size_t size) = 0;
};

// The points a run reads and writes, in their order, recorded for what is drawn from them while
// the run goes on (the preview). A record is a point read: one byte with the length of its line
// ("first TAB last", kMaxLine bytes at most), one with the place of its TAB (with kPlain added
// when both fields are known to be plain decimals), and the line; or one of the two marks below.
// At least kShortCopy bytes follow the last record of a page.
class PointTape {
public:
    static constexpr unsigned char kWritten = 0xFF;  // the point read last was written
    static constexpr unsigned char kSegment = 0xFE;  // a header: a segment starts
    static constexpr std::size_t kMaxLine = 2 * 37 + 1;
    static constexpr unsigned char kPlain = 0x80;
    // A point line whose kShortCopy bytes may all be read is copied in one fixed-size step.
    static constexpr std::size_t kShortCopy = 32;
    static constexpr std::size_t kPageSize = std::size_t{64} * 1024;

    explicit PointTape(PointTapeReader& reader) : reader_(reader) { page_.resize(kPageSize); }

    // A point whose fields are both plain decimals (an optional sign, digits, at most one
    // separator), with kShortCopy bytes readable at its line.
    void readPlainPoint(std::string_view line, std::size_t tab) {
        char* out = reserve();
        out[0] = static_cast<char>(line.size());
        out[1] = static_cast<char>(tab | kPlain);
        std::memcpy(out + 2, line.data(), kShortCopy);
        used_ += 2 + line.size();
    }
    void readPoint(std::string_view line, std::size_t tab) {
        char* out = reserve();
        out[0] = static_cast<char>(line.size());
        out[1] = static_cast<char>(tab);
        std::memcpy(out + 2, line.data(), line.size());
        used_ += 2 + line.size();
    }
    void wrotePoint() { mark(kWritten); }
    void startedSegment() { mark(kSegment); }
    // Hands over what is recorded; the end of the run.
    void flush() {
        reader_.TakePage(page_, used_);
        used_ = 0;
    }

private:
    static constexpr std::size_t kLongestRecord = 2 + kMaxLine;

    char* reserve() {
        if (page_.size() - used_ < kLongestRecord + kShortCopy) {
            flush();
        }
        return page_.data() + used_;
    }
    void mark(unsigned char kind) {
        reserve()[0] = static_cast<char>(kind);
        ++used_;
    }

    PointTapeReader& reader_;
    std::vector<char> page_;
    std::size_t used_ = 0;
};

}  // namespace ostrivel
