#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/text_stream.h"
#include "point_tape.h"
#include "preview_drawing.h"
#include "thinning/point_sink.h"

namespace ostrivel::preview {

// The points of a run recorded by where they lie in its text rather than by their text, for a
// thread that reads the same file by itself: two or three bytes a point, where the text of the
// point would be thirty. A plain point is its TAB's place (below kNotPlain), its length, and
// how far past the end of the plain point before it it starts (a varint); any other point is
// kNotPlain, its TAB's place, its length and its text; then there are the tape's two marks.
class PointIndex : public PointSink {
public:
    static constexpr unsigned char kNotPlain = 0xFD;

    explicit PointIndex(PointTapeReader& reader) : page_(reader) {}

    void readPlainPoints(const char* /*run*/, std::uint64_t runOffset, std::uint64_t /*firstLine*/,
                         const PlainPoint* points, std::size_t count) override {
        // Room for the whole batch at once, and locals that writes through `out` cannot touch.
        char* const begin = page_.reserve(count * kLongestPlainRecord);
        char* out = begin;
        std::uint64_t plainEnd = plainEnd_;
        for (const PlainPoint* point = points; point != points + count; ++point) {
            const std::uint64_t offset = runOffset + point->start;
            out[0] = static_cast<char>(point->tab);
            out[1] = static_cast<char>(point->size);
            out += 2 + writeGap(out + 2, offset - plainEnd);
            plainEnd = offset + point->size + 1;
            if (point->written) {
                *out++ = static_cast<char>(PointTape::kWritten);
            }
        }
        plainEnd_ = plainEnd;
        page_.commit(static_cast<std::size_t>(out - begin));
    }

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t /*lineNumber*/) override {
        char* out = page_.reserve(kLongestRecord);
        if (plain) {
            out[0] = static_cast<char>(tab);
            out[1] = static_cast<char>(line.size());
            page_.commit(2 + writeGap(out + 2, textOffset - plainEnd_));
            plainEnd_ = textOffset + line.size() + 1;
            return;
        }
        out[0] = static_cast<char>(kNotPlain);
        out[1] = static_cast<char>(tab);
        out[2] = static_cast<char>(line.size());
        std::memcpy(out + 3, line.data(), line.size());
        page_.commit(3 + line.size());
    }
    void wrotePoint() override { page_.mark(PointTape::kWritten); }
    void startedSegment() override { page_.mark(PointTape::kSegment); }
    void ended() override { page_.handOver(); }

private:
    // Writes `gap` as a varint at `out`; its size.
    static std::size_t writeGap(char* out, std::uint64_t gap) {
        if (gap < 0x80) {  // by far the commonest: the line right after the one before
            out[0] = static_cast<char>(gap);
            return 1;
        }
        std::size_t size = 0;
        for (; gap >= 0x80; gap >>= 7) {
            out[size++] = static_cast<char>((gap & 0x7F) | 0x80);
        }
        out[size++] = static_cast<char>(gap);
        return size;
    }

    // A plain point: its TAB's place, its length, a gap of up to ten bytes, a written mark.
    static constexpr std::size_t kLongestPlainRecord = 2 + 10 + 1;
    // A point that is not plain: the mark, its TAB's place, its length and its text.
    static constexpr std::size_t kLongestRecord = 3 + PointTape::kMaxLine;

    RecordPage page_;
    std::uint64_t plainEnd_ = 0;  // just past the LF of the last plain point
};

// The reading side: the same text read once more, the points of a PointIndex found in it and
// told to the drawing as the run told them.
class IndexedText {
public:
    IndexedText(TextReader& reader, PreviewDrawing& sink) : reader_(reader), sink_(sink) {}

    // Tells the sink of the points recorded in one page.
    void replay(std::string_view records);
    // Whether the text ended before a point of the index: the file changed after the run read it.
    bool ranShort() const { return ranShort_; }

private:
    void plainPoint(std::size_t tab, std::size_t size, std::uint64_t gap);
    bool reach(std::uint64_t offset);
    // The `size` bytes at `offset` and the LF after them; empty when the text ends first.
    std::string_view lineAt(std::uint64_t offset, std::size_t size);

    TextReader& reader_;
    PreviewDrawing& sink_;  // the class itself, so that its calls are direct
    std::string_view run_;
    std::uint64_t runOffset_ = 0;  // where run_ starts in the text
    std::uint64_t plainEnd_ = 0;
    bool ranShort_ = false;
    // A line that crosses runs, or lies too near the end of one to be read in whole words.
    std::array<char, PointTape::kMaxLine + 2 * PointSink::kPlainLineReadable> carry_{};
};

}  // namespace ostrivel::preview
