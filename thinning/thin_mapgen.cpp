#include "thin_mapgen.h"

#include "thinning_machine.h"

namespace ostrivel {

ThinSummary ThinMapgen(TextReader& input, TextWriter* output, int ratio, const LineHook& onLine,
                       char decimalSeparator, scan::InstructionSet instructionSet,
                       PointSink* points) {
    MapgenThinner thinner(output, ratio, onLine, decimalSeparator, instructionSet, points);
    // Whether the text after the last LF so far holds a TAB; one look at the end of each run.
    bool tailHasTab = false;
    for (std::string_view run = input.nextRun(); !run.empty(); run = input.nextRun()) {
        thinner.feed(run);
        const std::size_t lastLineFeed = run.rfind('\n');
        const std::string_view tail =
            lastLineFeed == std::string_view::npos ? run : run.substr(lastLineFeed + 1);
        tailHasTab = (tailHasTab && lastLineFeed == std::string_view::npos) ||
                     tail.find('\t') != std::string_view::npos;
    }
    thinner.finish();
    ThinSummary summary = thinner.summary();
    summary.unterminatedPointLine = tailHasTab;
    return summary;
}

}  // namespace ostrivel
