#include "position_source.h"

#include "thinning_ratio.h"

namespace ostrivel {

ThinSummary MapgenPositions::read(PointSink& points, const LineHook& onLine) {
    TextReader& reader = again_ ? *again_ : first_;
    // Any ratio reads and checks every point; without an output nothing is written.
    ThinSummary summary = ThinMapgen(reader, nullptr, kMinRatio, onLine, separator_,
                                     scan::BestInstructionSet(), &points);
    summary.pointsWritten = 0;  // a reading writes nothing
    return summary;
}

bool MapgenPositions::rewind() {
    if (!input_.rewind()) {
        return false;
    }
    again_.emplace(input_);
    return true;
}

}  // namespace ostrivel
