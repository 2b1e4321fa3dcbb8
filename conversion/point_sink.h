#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrivel {

// Told of every point a run reads and writes, in their order, for what is drawn from them (the
// preview).
class PointSink {
public:
    // How many bytes from the start of a plain point's line may be read.
    static constexpr std::size_t kPlainLineReadable = 48;

    virtual ~PointSink() = default;
    // A point read: its line "first TAB last" with the TAB at `tab`. `plain` when both fields are
    // plain decimals (an optional sign, digits, at most one separator); then the line lies in
    // the run, ends there with LF, starts `textOffset` bytes into the text, and
    // kPlainLineReadable bytes from its start may be read. The line stays valid until the next
    // point or runEnds().
    virtual void readPoint(std::string_view line, std::size_t tab, bool plain,
                           std::uint64_t textOffset) = 0;
    // The point read last was written.
    virtual void wrotePoint() = 0;
    // A header: a segment starts.
    virtual void startedSegment() = 0;
    // The run the plain lines lie in is about to be reused.
    virtual void runEnds() {}
    // The input has ended.
    virtual void ended() = 0;
};

}  // namespace ostrivel
