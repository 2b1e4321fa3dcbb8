#pragma once

#include <string>

#include "thinning/point_sink.h"

namespace ostrivel {

// Told of a run's points on their way to `next` (which may be null), ends the run at a point
// kept whose value a double cannot hold (1E400), which a format of doubles cannot write: with
// an EConvertError naming the text, the line and `formatName`, as a bad number ends it. Plain
// points (digits and a separator, 37 bytes at most) always fit and are not looked at.
class FormatValueCheck : public PointSinkRelay {
public:
    FormatValueCheck(std::string formatName, char separator, PointSink* next)
        : PointSinkRelay(next), formatName_(std::move(formatName)), separator_(separator) {}

    // Plain points always fit: they go on as they came, in one call.
    void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                         const PlainPoint* points, std::size_t count) override {
        lastPlain_ = true;
        if (next() != nullptr) {
            next()->readPlainPoints(run, runOffset, firstLine, points, count);
        }
    }
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override;

private:
    std::string formatName_;
    char separator_;
    bool lastPlain_ = true;
    std::string lastLine_;  // of the point read last, when it was not plain
    std::size_t lastTab_ = 0;
    std::uint64_t lastLineNumber_ = 0;
};

}  // namespace ostrivel
