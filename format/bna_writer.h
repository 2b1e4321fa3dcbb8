#pragma once

#include <string>
#include <vector>

#include "block_output.h"
#include "platform/output_file.h"
#include "point_writer.h"

namespace ostrivel {

// BNA, the text form NOAA's tools read: one record per segment that has points, a line
// "<i>","1",<count> ("<i>","2",<count> for a polygon's hole, which GNOME paints as water over
// the land before it) and one "x,y" line per point, CR LF. A closed segment (as for GeoJSON) is a
// polygon with a positive count; an open one a polyline with a negative count (-2 for two
// points, which 2 would make an ellipse); one point is 1. The count comes first, so a
// segment's points wait, past a megabyte in a scratch file: memory stays flat whatever a
// segment's length.
class BnaWriter : public PointWriter {
public:
    // Throws FileError when the scratch file beside `scratchBeside` cannot be made.
    BnaWriter(ByteSink& output, char separator, const std::string& scratchBeside);

    void startSegment(std::uint64_t index, bool hole) override;
    void point(std::string_view x, std::string_view y, std::string_view line) override;
    bool finish() override;
    std::error_code error() const override { return error_; }

private:
    void endSegment();
    void fail(std::errc reason);
    void spill();
    void copySpilled();

    BlockOutput out_;
    char separator_;
    ScratchFile points_;
    std::vector<char> copyBlock_;  // for the points on their way back from the scratch file
    std::string pointText_;        // the segment's points not spilled to the scratch file
    std::uint64_t segment_ = 0;
    bool hole_ = false;
    std::uint64_t count_ = 0;
    std::uint64_t spooledBytes_ = 0;
    std::string firstLine_;
    std::string lastLine_;
    std::error_code error_;
};

}  // namespace ostrivel
