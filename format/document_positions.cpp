#include "document_positions.h"

namespace ostrivel {

ThinSummary DocumentPositions::read(PointSink& points, const LineHook& onLine) {
    ThinSummary summary;
    const auto nextLine = [&] {
        ++summary.lineCount;
        if (onLine) {
            onLine(summary.lineCount);
        }
    };
    // A sink may keep the line of the point read last until the next one comes, as a Mapgen
    // file's stays: the events that come between would overwrite it.
    SegmentEvent lastPoint;
    for (;;) {
        const SegmentEvent& event = segments_.next();
        if (tellPlaces_) {
            places_->push(event.place);
        }
        switch (event.place.event) {
            case GeoJsonScanner::Event::SegmentStart:
                nextLine();
                ++summary.segments;
                hole_ = event.place.ring && !event.place.shell;
                points.startedSegment();
                break;
            case GeoJsonScanner::Event::Position:
                nextLine();
                ++summary.pointsRead;
                lastPoint = event;
                points.readPoint(lastPoint.line(), lastPoint.tab, false, 0, summary.lineCount);
                break;
            case GeoJsonScanner::Event::SegmentEnd:
            case GeoJsonScanner::Event::PartStart:
            case GeoJsonScanner::Event::PartEnd:
            case GeoJsonScanner::Event::GeometryStart:
            case GeoJsonScanner::Event::GeometryEnd:
            case GeoJsonScanner::Event::PassedOver:
                break;
            case GeoJsonScanner::Event::End:
                points.ended();
                tellPlaces_ = false;
                return summary;
        }
    }
}

}  // namespace ostrivel
