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
// ("first TAB last", kMaxLine bytes at most) and the line; or one of the two marks below.
class PointTape {
public:
    static constexpr unsigned char kWritten = 0xFF;  // the point read last was written
    static constexpr unsigned char kSegment = 0xFE;  // a header: a segment starts
    static constexpr std::size_t kMaxLine = 2 * 37 + 1;
    // A point line whose kShortCopy bytes may all be read is copied in one fixed-size step.
    static constexpr std::size_t kShortCopy = 32;
    static constexpr std::size_t kPageSize = std::size_t{256} * 1024;

    explicit PointTape(PointTapeReader& reader) : reader_(reader) { page_.resize(kPageSize); }

    void readShortPoint(std::string_view line) {
        char* out = reserve();
        out[0] = static_cast<char>(line.size());
        std::memcpy(out + 1, line.data(), kShortCopy);
        used_ += 1 + line.size();
    }
    void readPoint(std::string_view line) {
        char* out = reserve();
        out[0] = static_cast<char>(line.size());
        std::memcpy(out + 1, line.data(), line.size());
        used_ += 1 + line.size();
    }
    void wrotePoint() { mark(kWritten); }
    void startedSegment() { mark(kSegment); }
    // Hands over what is recorded; the end of the run.
    void flush() {
        reader_.TakePage(page_, used_);
        used_ = 0;
    }

private:
    static constexpr std::size_t kLongestRecord = 1 + kMaxLine;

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
