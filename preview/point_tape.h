#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "thinning/field_buffer.h"
#include "thinning/point_sink.h"

namespace ostrivel::preview {

// Takes the pages of a PointTape, in order: the first `size` bytes of `page` are records. It
// may swap `page` for another of at least PointTape::kPageSize bytes.
class PointTapeReader {
public:
    virtual ~PointTapeReader() = default;
    virtual void TakePage(std::vector<char>& page, std::size_t size) = 0;
};

// Records gathered in a page that goes to a PointTapeReader when full.
class RecordPage {
public:
    static constexpr std::size_t kPageSize = std::size_t{256} * 1024;

    explicit RecordPage(PointTapeReader& reader) : reader_(reader) { page_.resize(kPageSize); }

    // Room for a record of up to `size` bytes, the full page handed over first when there is not.
    char* reserve(std::size_t size) {
        if (page_.size() - used_ < size) {
            handOver();
        }
        return page_.data() + used_;
    }
    // The record just written at reserve()'s place takes `size` bytes.
    void commit(std::size_t size) { used_ += size; }
    void mark(unsigned char kind) {
        reserve(1)[0] = static_cast<char>(kind);
        commit(1);
    }
    void handOver() {
        reader_.TakePage(page_, used_);
        used_ = 0;
    }

private:
    PointTapeReader& reader_;
    std::vector<char> page_;
    std::size_t used_ = 0;
};

// The points of a run recorded in pages, for a sink on another thread. A record is a point
// read: one byte with the length of its line (kMaxLine bytes at most), one with the place of
// its TAB (with kPlain added for plain fields), the line and an LF; or one of the two marks
// below. PointSink::kPlainLineReadable bytes from the start of every line in a page may be read.
class PointTape : public PointSink {
public:
    static constexpr unsigned char kWritten = 0xFF;  // the point read last was written
    static constexpr unsigned char kSegment = 0xFE;  // a header: a segment starts
    static constexpr unsigned char kPlain = 0x80;
    static constexpr std::size_t kMaxLine = 2 * kFieldCapacity + 1;  // "first TAB last"
    static constexpr std::size_t kPageSize = RecordPage::kPageSize;

    explicit PointTape(PointTapeReader& reader) : page_(reader) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t /*textOffset*/,
                   std::uint64_t /*lineNumber*/) override {
        char* out = page_.reserve(kLongestRecord + PointSink::kPlainLineReadable);
        out[0] = static_cast<char>(line.size());
        out[1] = static_cast<char>(tab | (plain ? kPlain : 0));
        std::memcpy(out + 2, line.data(), line.size());
        out[2 + line.size()] = '\n';
        page_.commit(3 + line.size());
    }
    void wrotePoint() override { page_.mark(kWritten); }
    void startedSegment() override { page_.mark(kSegment); }
    // Hands over what is recorded.
    void ended() override { page_.handOver(); }

    // Tells `sink` of the points recorded in one page, as a run would.
    static void Replay(std::string_view records, PointSink& sink);

private:
    static constexpr std::size_t kLongestRecord = 3 + kMaxLine;

    RecordPage page_;
};

inline void PointTape::Replay(std::string_view records, PointSink& sink) {
    for (std::size_t at = 0; at < records.size();) {
        const auto kind = static_cast<unsigned char>(records[at++]);
        if (kind == kWritten) {
            sink.wrotePoint();
        } else if (kind == kSegment) {
            sink.startedSegment();
        } else {
            const auto tab = static_cast<unsigned char>(records[at]);
            sink.readPoint(records.substr(at + 1, kind), tab & ~kPlain, (tab & kPlain) != 0, 0, 0);
            at += 2 + kind;
        }
    }
    sink.runEnds();  // the page is about to be reused
}

}  // namespace ostrivel::preview
