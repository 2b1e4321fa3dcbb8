#pragma once

#include <cstdint>
#include <string_view>
#include <system_error>

namespace ostrivel {

// Where a format other than Mapgen takes a conversion's output: the segments and the points
// kept, in their order. The Mapgen text the run writes is read back into these calls, so the
// engine knows nothing of which format is in use.
class PointWriter {
public:
    virtual ~PointWriter() = default;
    // A segment starts: `index` counts the headers from 1; the points before the first header
    // are segment 0, which starts with the writer. `hole` for a polygon's hole.
    virtual void startSegment(std::uint64_t index, bool hole) = 0;
    // A point kept: its two fields as read, and its whole line ("first TAB last").
    virtual void point(std::string_view x, std::string_view y, std::string_view line) = 0;
    // The output has ended; completes the document. False when it cannot be written.
    virtual bool finish() = 0;
    // Why writing failed.
    virtual std::error_code error() const = 0;
};

}  // namespace ostrivel
