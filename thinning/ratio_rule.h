#pragma once

namespace ostrivel {

// Where a run stands within the current segment: what the next point is.
enum class ScanState {
    Interior = 0,     // the third or a later point, or a point before the first header
    AwaitFirst = 1,   // the first point after a header
    AwaitSecond = 2,  // the second point after a header
};

// The ratio rule, for every reader: of every segment it keeps the first point, the last, and
// every ratio-th point from the third on, the count running on across segments. The point read
// last is pending: it is written once more when its segment ends (or the input), unless it was
// a segment's first; a point before the first header is counted as a third one is.
class RatioRule {
public:
    explicit RatioRule(int ratio) : ratio_(ratio) {}

    // What becomes of a point read.
    struct Step {
        bool written;  // now
        bool pending;  // it is the segment's last so far, to be written when the segment ends
    };
    Step takePoint() {
        switch (state) {
            case ScanState::Interior: {
                const bool written = sampleCounter == ratio_ - 1;
                sampleCounter = written ? 0 : sampleCounter + 1;
                return {written, true};
            }
            case ScanState::AwaitFirst:
                state = ScanState::AwaitSecond;
                return {true, false};
            case ScanState::AwaitSecond:
                state = ScanState::Interior;
                return {false, true};
        }
        return {false, false};
    }
    // A header: the next point starts a segment.
    void startSegment() { state = ScanState::AwaitFirst; }

    // The reading state, under the names the format's description gives it.
    ScanState state = ScanState::Interior;
    int sampleCounter = 0;

private:
    int ratio_;
};

}  // namespace ostrivel
