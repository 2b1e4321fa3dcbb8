#include "ratio_survey.h"

#include "coordinate_value.h"

namespace ostrivel::measure {
namespace {

// A closed ring keeps at least this many points, or it collapses into a line.
constexpr int kRingPoints = 4;
constexpr std::uint64_t kHeaderBytes = 6;  // "# -b" CR LF
constexpr std::uint64_t kLineEndBytes = 2;

}  // namespace

RatioSurvey::RatioSurvey(char separator) : separator_(separator) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].ratio = kMinRatio + static_cast<int>(i);
    }
}

void RatioSurvey::readPlainPoints(const char* run, std::uint64_t /*runOffset*/,
                                  std::uint64_t firstLine, const PlainPoint* points,
                                  std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        takePoint({run + points[i].start, points[i].size}, points[i].tab, true, firstLine + i);
    }
}

void RatioSurvey::readPoint(std::string_view line, std::size_t tab, bool plain,
                            std::uint64_t /*textOffset*/, std::uint64_t lineNumber) {
    takePoint(line, tab, plain, lineNumber);
}

void RatioSurvey::takePoint(std::string_view line, std::size_t tab, bool plain,
                            std::uint64_t lineNumber) {
    Point point;
    point.at = MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    point.cosine = LatitudeCosine(point.at);
    point.line = lineNumber;
    point.lineBytes = static_cast<std::uint32_t>(line.size());
    geographic_ = geographic_ && IsGeographic(point.at);
    ++pointsRead_;
    if (segmentPoints_++ == 0) {
        firstLine_.assign(line);
    }
    lastLine_.assign(line);
    for (Track& track : tracks_) {
        follow(track, point);
    }
}

// The engine's rule: the first point after a header is written at once, the second waits, and
// from the third on every ratio-th is written, the count running on across segments; the point
// read last is written when the segment ends.
void RatioSurvey::follow(Track& track, const Point& point) {
    if (track.state == Track::State::AwaitFirst) {
        write(track, point);
        keep(track, point);
        track.state = Track::State::AwaitSecond;
        return;
    }
    if (track.hasPending && !track.pendingWritten) {
        track.leftOut[track.leftOutCount++] = track.pending;
    }
    track.hasPending = true;
    track.pendingWritten = false;
    track.pending = point;
    if (track.state == Track::State::AwaitSecond) {
        track.state = Track::State::Interior;
        return;
    }
    if (track.counter == track.ratio - 1) {
        track.counter = 0;
        write(track, point);
        keep(track, point);
        track.pendingWritten = true;
    } else {
        ++track.counter;
    }
}

// `point` is kept: the points left out since the last kept one are measured against the piece
// between the two, or against `point` alone when none was kept before them.
void RatioSurvey::keep(Track& track, const Point& point) {
    if (track.leftOutCount > 0) {
        const Point& a = track.hasKept ? track.kept : point;
        const GeographicPiece inMetres(a.at, point.at, a.cosine);
        const PlanarPiece inUnits(a.at, point.at);
        // Gathered in locals, which nothing else can reach: the sums then wait on no store.
        DeviationFigures metres = track.metres;
        DeviationFigures units = track.units;
        for (std::size_t i = 0; i < track.leftOutCount; ++i) {
            const Point& p = track.leftOut[i];
            metres.add(inMetres.distanceTo(p.at), p.line);
            units.add(inUnits.distanceTo(p.at), p.line);
        }
        track.metres = metres;
        track.units = units;
    }
    track.leftOutCount = 0;
    track.kept = point;
    track.hasKept = true;
    ++track.keptInSegment;
}

void RatioSurvey::write(Track& track, const Point& point) {
    ++track.writes;
    track.writtenBytes += point.lineBytes + kLineEndBytes;
}

void RatioSurvey::startedSegment() {
    endSegment();
    ++segments_;
    afterHeader_ = true;
    for (Track& track : tracks_) {
        track.state = Track::State::AwaitFirst;
    }
}

void RatioSurvey::endSegment() {
    const bool ring = afterHeader_ && segmentPoints_ >= kRingPoints && firstLine_ == lastLine_;
    for (Track& track : tracks_) {
        if (track.hasPending) {
            write(track, track.pending);
            if (!track.pendingWritten) {
                keep(track, track.pending);
            }
        }
        if (ring && track.keptInSegment < kRingPoints) {
            ++track.ringsCollapsed;
        }
        track.hasPending = false;
        track.hasKept = false;
        track.leftOutCount = 0;
        track.keptInSegment = 0;
    }
    segmentPoints_ = 0;
}

SurveyFigures RatioSurvey::figures() const {
    SurveyFigures figures;
    figures.geographic = geographic_;
    figures.pointsRead = pointsRead_;
    figures.segments = segments_;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Track& track = tracks_[i];
        RatioFigures& ratio = figures.ratios[i];
        ratio.ratio = track.ratio;
        ratio.pointsKept = track.writes;
        ratio.outputBytes = track.writtenBytes + segments_ * kHeaderBytes;
        ratio.deviation = geographic_ ? track.metres : track.units;
        ratio.ringsCollapsed = track.ringsCollapsed;
    }
    return figures;
}

}  // namespace ostrivel::measure
