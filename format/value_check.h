#pragma once

#include <string>

#include "thinning/point_sink.h"

namespace ostrivel {

// Told of a run's points on their way to `next` (which may be null), ends the run at a point
// kept whose value a double cannot hold (1E400), which a format of doubles cannot write: with
// an EConvertError naming the text, the line and `formatName`, as a bad number ends it. Plain
// points (digits and a separator, 37 bytes at most) always fit and are not looked at.
class FormatValueCheck : public PointSink {
public:
    FormatValueCheck(std::string formatName, char separator, PointSink* next)
        : formatName_(std::move(formatName)), separator_(separator), next_(next) {}

    void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                         const PlainPoint* points, std::size_t count) override {
        lastPlain_ = true;
        if (next_ != nullptr) {
            next_->readPlainPoints(run, runOffset, firstLine, points, count);
        }
    }
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override;
    void startedSegment() override {
        if (next_ != nullptr) {
            next_->startedSegment();
        }
    }
    void runEnds() override {
        if (next_ != nullptr) {
            next_->runEnds();
        }
    }
    void ended() override {
        if (next_ != nullptr) {
            next_->ended();
        }
    }

private:
    std::string formatName_;
    char separator_;
    PointSink* next_;
    bool lastPlain_ = true;
    std::string lastLine_;  // of the point read last, when it was not plain
    std::size_t lastTab_ = 0;
    std::uint64_t lastLineNumber_ = 0;
};

}  // namespace ostrivel
