/*
 * Feeds one thinner run by run until an empty run marks the end of the input; only then may finish
 * write the point still pending.
 */
#include "thin_mapgen.h"

#include "thinning_machine.h"

namespace ostrivel {

ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator, scan::InstructionSet instructionSet,
                       PointSink* points) {
    MapgenThinner thinner(output, ratio, onLine, decimalSeparator, instructionSet, points);
    for (std::string_view run = input.nextRun(); !run.empty(); run = input.nextRun()) {
        thinner.feed(run);
    }
    thinner.finish();
    return thinner.summary();
}

}  // namespace ostrivel
