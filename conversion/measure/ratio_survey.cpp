#include "ratio_survey.h"

#include "coordinate_value.h"

namespace ostrivel::measure {
namespace {

// A closed ring keeps at least this many points, or it collapses into a line.
constexpr int kRingPoints = 4;
constexpr std::uint64_t kHeaderBytes = 6;  // "# -b" CR LF
constexpr std::uint64_t kLineEndBytes = 2;

// Adds the distance of each of `points` from `piece` to `figures`.
template <class Piece>
void measure(const Piece& piece, const std::array<SurveyPoint, kMaxRatio + 1>& points,
             std::size_t count, DeviationFigures& figures) {
    // Gathered in a local, which nothing else can reach: the sums then wait on no store.
    DeviationFigures sums = figures;
    for (std::size_t i = 0; i < count; ++i) {
        sums.add(piece.distanceTo(points[i].at), points[i].line);
    }
    figures = sums;
}

}  // namespace

SurveyTracks::SurveyTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].ratio = kMinRatio + static_cast<int>(i);
    }
}

void SurveyTracks::take(const SurveyPoint& point, SurveyUnits units) {
    for (Track& track : tracks_) {
        follow(track, point, units);
    }
}

// The engine's rule: the first point after a header is written at once, the second waits, and
// from the third on every ratio-th is written, the count running on across segments; the point
// read last is written when the segment ends.
void SurveyTracks::follow(Track& track, const SurveyPoint& point, SurveyUnits units) {
    if (track.state == Track::State::AwaitFirst) {
        write(track, point);
        keep(track, point, units);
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
        keep(track, point, units);
        track.pendingWritten = true;
    } else {
        ++track.counter;
    }
}

// `point` is kept: the points left out since the last kept one are measured against the piece
// between the two, or against `point` alone when none was kept before them.
void SurveyTracks::keep(Track& track, const SurveyPoint& point, SurveyUnits units) {
    if (track.leftOutCount > 0) {
        const SurveyPoint& a = track.hasKept ? track.kept : point;
        if (units != SurveyUnits::FileUnits) {
            measure(GeographicPiece(a.at, point.at, a.cosine), track.leftOut, track.leftOutCount,
                    track.metres);
        }
        if (units != SurveyUnits::MetresUnlessTheFirstPointIsNot) {
            measure(PlanarPiece(a.at, point.at), track.leftOut, track.leftOutCount, track.units);
        }
    }
    track.leftOutCount = 0;
    track.kept = point;
    track.hasKept = true;
    ++track.keptInSegment;
}

void SurveyTracks::write(Track& track, const SurveyPoint& point) {
    ++track.writes;
    track.writtenBytes += point.lineBytes + kLineEndBytes;
}

void SurveyTracks::startSegment() {
    for (Track& track : tracks_) {
        track.state = Track::State::AwaitFirst;
    }
}

void SurveyTracks::endSegment(bool ring, SurveyUnits units) {
    for (Track& track : tracks_) {
        if (track.hasPending) {
            write(track, track.pending);
            if (!track.pendingWritten) {
                keep(track, track.pending, units);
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
}

void SurveyTracks::fill(SurveyFigures& figures, bool metres) const {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Track& track = tracks_[i];
        RatioFigures& ratio = figures.ratios[i];
        ratio.ratio = track.ratio;
        ratio.pointsKept = track.writes;
        ratio.outputBytes = track.writtenBytes + figures.segments * kHeaderBytes;
        ratio.deviation = metres ? track.metres : track.units;
        ratio.ringsCollapsed = track.ringsCollapsed;
    }
}

RatioSurvey::RatioSurvey(char separator, SurveyUnits units)
    : separator_(separator), units_(units) {}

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
    SurveyPoint point;
    point.at = MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    point.cosine = LatitudeCosine(point.at);
    point.line = lineNumber;
    point.lineBytes = static_cast<std::uint32_t>(line.size());
    if (geographic_ && !IsGeographic(point.at)) {
        geographic_ = false;
        if (units_ == SurveyUnits::MetresUnlessTheFirstPointIsNot) {
            if (pointsRead_ > 0) {
                throw NeedsFileUnits{};
            }
            units_ = SurveyUnits::FileUnits;  // nothing was measured in metres yet
        }
    }
    ++pointsRead_;
    if (segmentPoints_++ == 0) {
        firstLine_.assign(line);
    }
    lastLine_.assign(line);
    tracks_.take(point, units_);
}

void RatioSurvey::startedSegment() {
    endSegment();
    ++segments_;
    afterHeader_ = true;
    tracks_.startSegment();
}

void RatioSurvey::endSegment() {
    const bool ring = afterHeader_ && segmentPoints_ >= kRingPoints && firstLine_ == lastLine_;
    tracks_.endSegment(ring, units_);
    segmentPoints_ = 0;
}

void RatioSurvey::ended() {
    endSegment();
}

SurveyFigures RatioSurvey::figures() const {
    SurveyFigures figures;
    figures.geographic = geographic_ && units_ != SurveyUnits::FileUnits;
    figures.pointsRead = pointsRead_;
    figures.segments = segments_;
    tracks_.fill(figures, figures.geographic);
    return figures;
}

}  // namespace ostrivel::measure
