#include "ratio_survey.h"

#include <algorithm>
#include <cstddef>

#include "coordinate_value.h"

namespace ostrivel::measure {
namespace {

// A closed ring keeps at least this many points, or it collapses into a line.
constexpr int kRingPoints = 4;
constexpr std::uint64_t kHeaderBytes = 6;  // "# -b" CR LF
constexpr std::uint64_t kLineEndBytes = 2;

// The ratios that keep a counted point repeat every this many (the least common multiple of
// every ratio).
constexpr std::uint32_t kCountCycle = 2520;
static_assert(kMaxRatio <= 10, "kCountCycle is the least common multiple of 2..10");

// For each count modulo kCountCycle, a bit for each ratio that keeps the point counted then: a
// ratio N keeps every N-th.
constexpr std::array<std::uint16_t, kCountCycle> kKeepingRatios = [] {
    std::array<std::uint16_t, kCountCycle> masks{};
    for (std::uint32_t count = 0; count < kCountCycle; ++count) {
        for (int ratio = kMinRatio; ratio <= kMaxRatio; ++ratio) {
            if (count % static_cast<std::uint32_t>(ratio) == 0) {
                masks[count] |= static_cast<std::uint16_t>(1U << (ratio - kMinRatio));
            }
        }
    }
    return masks;
}();

}  // namespace

SurveyTracks::SurveyTracks() : distances_(PieceDistancesFor(scan::BestInstructionSet())) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        tracks_[i].ratio = kMinRatio + static_cast<int>(i);
    }
}

void SurveyTracks::take(const SurveyPoint& point, SurveyUnits units) {
    if (stored_ == kHistory + kBlock) {
        measureBlock(units);
        const std::size_t dropped = stored_ - kHistory;
        const auto keepLast = [dropped](auto& values) {
            std::copy(values.begin() + static_cast<std::ptrdiff_t>(dropped),
                      values.begin() + static_cast<std::ptrdiff_t>(dropped + kHistory),
                      values.begin());
        };
        keepLast(block_.x);
        keepLast(block_.y);
        keepLast(block_.cosine);
        keepLast(block_.line);
        keepLast(block_.lineBytes);
        keepLast(block_.hasCosine);
        base_ += static_cast<std::int64_t>(dropped);
        stored_ = followed_ = kHistory;
    }
    block_.x[stored_] = point.at.x;
    block_.y[stored_] = point.at.y;
    block_.line[stored_] = point.line;
    block_.lineBytes[stored_] = point.lineBytes;
    block_.hasCosine[stored_] = false;
    ++stored_;
}

void SurveyTracks::measureBlock(SurveyUnits units) {
    for (; followed_ < stored_; ++followed_) {
        follow(followed_);
    }
    measureGaps(units);
}

// The engine's rule: the first point after a header is written at once, the second waits, and
// from the third on every ratio-th is written, the count running on across segments; the point
// read last is written when the segment ends.
void SurveyTracks::follow(std::size_t slot) {
    const std::int64_t at = base_ + static_cast<std::int64_t>(slot);
    const std::uint32_t lineBytes = block_.lineBytes[slot];
    if (afterHeader_ && at < 2) {
        if (at == 0) {
            for (std::size_t track = 0; track < tracks_.size(); ++track) {
                write(tracks_[track], lineBytes);
                keep(track, at);
            }
        }
        return;
    }
    counted_ = counted_ + 1 == kCountCycle ? 0 : counted_ + 1;
    for (unsigned ratios = kKeepingRatios[counted_]; ratios != 0; ratios &= ratios - 1) {
        const auto track = static_cast<std::size_t>(__builtin_ctz(ratios));
        write(tracks_[track], lineBytes);
        keep(track, at);
    }
}

// The point at `at` is kept: the gap of points left out since the last kept one is measured
// against the piece between the two, or against that point alone when none was kept before.
void SurveyTracks::keep(std::size_t track, std::int64_t at) {
    Track& kept = tracks_[track];
    const std::int64_t from = kept.keptAt + 1;
    if (from < at) {
        const std::int64_t a = kept.keptAt >= 0 ? kept.keptAt : at;
        gaps_[gapCount_++] = {
            static_cast<std::uint16_t>(track), static_cast<std::uint16_t>(slotOf(a)),
            static_cast<std::uint16_t>(slotOf(at)), static_cast<std::uint16_t>(slotOf(from))};
    }
    kept.keptAt = at;
    ++kept.keptInSegment;
}

void SurveyTracks::measureGaps(SurveyUnits units) {
    for (std::size_t i = 0; i < gapCount_; ++i) {
        Track& track = tracks_[gaps_[i].track];
        if (units != SurveyUnits::FileUnits) {
            measure(gaps_[i], true, track.metres);
        }
        if (units != SurveyUnits::MetresUnlessTheFirstPointIsNot) {
            measure(gaps_[i], false, track.units);
        }
    }
    gapCount_ = 0;
}

void SurveyTracks::measure(const Gap& gap, bool metres, DeviationFigures& figures) {
    const Coordinates a{block_.x[gap.a], block_.y[gap.a]};
    const Coordinates b{block_.x[gap.b], block_.y[gap.b]};
    const Piece piece = metres ? GeographicPiece(a, b, cosineAt(gap.a)) : PlanarPiece(a, b);
    const std::size_t count = gap.b - gap.from;
    std::array<double, kHistory> distances;
    distances_(piece, &block_.x[gap.from], &block_.y[gap.from], count, distances.data());
    figures.addRun(distances.data(), &block_.line[gap.from], count);
}

// Worked out once a point, as the pieces of several ratios may start there, and only for the
// points that start one.
double SurveyTracks::cosineAt(std::size_t slot) {
    if (!block_.hasCosine[slot]) {
        block_.cosine[slot] = LatitudeCosine({block_.x[slot], block_.y[slot]});
        block_.hasCosine[slot] = true;
    }
    return block_.cosine[slot];
}

void SurveyTracks::write(Track& track, std::uint32_t lineBytes) {
    ++track.writes;
    track.writtenBytes += lineBytes + kLineEndBytes;
}

void SurveyTracks::startSegment() {
    afterHeader_ = true;
}

void SurveyTracks::endSegment(bool ring, SurveyUnits units) {
    measureBlock(units);
    const std::int64_t last = base_ + static_cast<std::int64_t>(stored_) - 1;
    // A segment's only point after a header was written as it was read.
    const bool lastWaits = last >= 0 && !(afterHeader_ && last == 0);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (lastWaits) {
            write(tracks_[i], block_.lineBytes[slotOf(last)]);
            if (tracks_[i].keptAt != last) {
                keep(i, last);
            }
        }
    }
    measureGaps(units);
    for (Track& track : tracks_) {
        if (ring && track.keptInSegment < kRingPoints) {
            ++track.ringsCollapsed;
        }
        track.keptAt = -1;
        track.keptInSegment = 0;
    }
    stored_ = followed_ = 0;
    base_ = 0;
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
    lastLine_ = line;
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

void RatioSurvey::runEnds() {
    if (lastLine_.data() != lastLineCopy_.data()) {
        lastLineCopy_.assign(lastLine_);
        lastLine_ = lastLineCopy_;
    }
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
