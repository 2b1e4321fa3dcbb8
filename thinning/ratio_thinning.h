#pragma once

#include <cstdint>

#include "point_sink.h"
#include "ratio_rule.h"

namespace ostrivel {

// The ratio rule as one consumer of a reading's positions among the others: it passes each
// event on to `next` and tells it, after a point, that the rule wrote it. A segment's last point
// is known only when the next segment starts or the input ends, and is told written then, the
// point read last as it is.
class RatioThinning : public PointSinkRelay {
public:
    RatioThinning(int ratio, PointSink& next) : PointSinkRelay(&next), rule_(ratio) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override {
        PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
        const RatioRule::Step step = rule_.takePoint();
        pending_ = step.pending;
        if (step.written) {
            written();
        }
    }
    // What a reading tells as written means nothing here: the rule decides.
    void wrotePoint() override {}
    void startedSegment() override {
        writePending();
        rule_.startSegment();
        PointSinkRelay::startedSegment();
    }
    void ended() override {
        writePending();
        PointSinkRelay::ended();
    }

    std::uint64_t pointsWritten() const { return pointsWritten_; }

private:
    void written() {
        ++pointsWritten_;
        PointSinkRelay::wrotePoint();
    }
    void writePending() {
        if (pending_) {
            written();
            pending_ = false;
        }
    }

    RatioRule rule_;
    bool pending_ = false;
    std::uint64_t pointsWritten_ = 0;
};

}  // namespace ostrivel
