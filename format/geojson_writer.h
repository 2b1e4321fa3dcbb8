#pragma once

#include <string>

#include "block_output.h"
#include "point_writer.h"

namespace ostrivel {

// GeoJSON (RFC 7946) as it is read, in constant memory: one FeatureCollection, one Feature per
// segment that has points (a LineString, or a Point for one), its properties the segment's
// number and whether it is closed (at least 4 points, the first and the last line the same).
class GeoJsonWriter : public PointWriter {
public:
    GeoJsonWriter(ByteSink& output, char separator) : out_(output), separator_(separator) {}

    void startSegment(std::uint64_t index, bool hole) override;
    void point(std::string_view x, std::string_view y, std::string_view line) override;
    bool finish() override;
    std::error_code error() const override { return error_; }

private:
    void endSegment();
    void startFeature(std::string& text, std::string_view geometry);
    void appendPosition(std::string& text, std::string_view x, std::string_view y);

    BlockOutput out_;
    char separator_;
    std::uint64_t segment_ = 0;
    std::uint64_t points_ = 0;
    std::uint64_t features_ = 0;
    std::string first_;      // the segment's first position, "[x,y]", until a second comes
    std::string firstLine_;  // and its first and last lines, for closed segments
    std::string lastLine_;
    std::error_code error_;
};

}  // namespace ostrivel
