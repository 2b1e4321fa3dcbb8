#include "segments_at_ratio.h"

#include "thinning/ratio_rule.h"

namespace ostrivel {

ThinSummary ThinSegmentsAtRatio(GeoJsonSegments& segments, int ratio, const LineHook& onLine,
                                DocumentPlaces* places, PointSink& points) {
    ThinSummary summary;
    RatioRule rule(ratio);
    bool pending = false;  // the point read last is to be written again when its segment ends
    // A sink may keep the line of the point read last until the next one comes, as a Mapgen
    // file's stays: the events that come between would overwrite it.
    SegmentEvent lastPoint;
    const auto writePending = [&] {
        if (pending) {
            ++summary.pointsWritten;
            points.wrotePoint();
            pending = false;
        }
    };
    for (;;) {
        const SegmentEvent& event = segments.next();
        if (places != nullptr) {
            places->push(event.place);
        }
        switch (event.place.event) {
            case GeoJsonScanner::Event::SegmentStart:
                onLine(++summary.lineCount);
                writePending();
                rule.startSegment();
                ++summary.segments;
                points.startedSegment();
                break;
            case GeoJsonScanner::Event::Position: {
                onLine(++summary.lineCount);
                ++summary.pointsRead;
                lastPoint = event;
                points.readPoint(lastPoint.line(), lastPoint.tab, false, 0, summary.lineCount);
                const RatioRule::Step step = rule.takePoint();
                pending = step.pending;
                if (step.written) {
                    ++summary.pointsWritten;
                    points.wrotePoint();
                }
                break;
            }
            case GeoJsonScanner::Event::SegmentEnd:
                break;
            case GeoJsonScanner::Event::End:
                writePending();
                points.ended();
                return summary;
        }
    }
}

}  // namespace ostrivel
