#include "ratio_survey.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "coordinate_value.h"
#include "thinning/closed_ring.h"
#include "thinning/mapgen_header.h"

namespace ostrivel::measure {
namespace {

constexpr std::uint64_t kHeaderBytes = kSegmentHeader.size() + 2;  // and CR LF
constexpr std::uint64_t kLineEndBytes = 2;

// The points a ratio keeps repeat every this many counted points (the least common multiple
// of every ratio), so the count is kept modulo it.
constexpr std::uint32_t kCountCycle = 2520;
static_assert(kMaxRatio <= 10, "kCountCycle is the least common multiple of 2..10");

}  // namespace

SurveyTracks::SurveyTracks()
    : gapDistances_(GapDistancesFor(scan::BestInstructionSet())),
      metresLimit_(std::numeric_limits<double>::infinity()),
      unitsLimit_(std::numeric_limits<double>::infinity()) {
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
        base_ += static_cast<std::int64_t>(dropped);
        stored_ = followed_ = kHistory;
    }
    block_.x[stored_] = point.at.x;
    block_.y[stored_] = point.at.y;
    block_.line[stored_] = point.line();
    block_.lineBytes[stored_] = point.lineBytes();
    // For every point, though pieces start at only some: a branch on which would go astray.
    block_.cosine[stored_] = units != SurveyUnits::FileUnits ? LatitudeCosine(point.at) : 1;
    ++stored_;
}

void SurveyTracks::measureBlock(SurveyUnits units) {
    follow();
    measureGaps(units);
    dropThoseBeyondTheLimits(units);
}

void SurveyTracks::followOnlyWithin(double metres, double units) {
    metresLimit_ = metres;
    unitsLimit_ = units;
}

// Strayed beyond the limit in every unit measured: a ratio that cannot be chosen.
void SurveyTracks::dropThoseBeyondTheLimits(SurveyUnits units) {
    for (std::size_t i = 1; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        const bool beyondInMetres =
            units == SurveyUnits::FileUnits || track.metres.largest > metresLimit_;
        const bool beyondInUnits = units == SurveyUnits::MetresUnlessTheFirstPointIsNot ||
                                   track.units.largest > unitsLimit_;
        if (beyondInMetres && beyondInUnits) {
            track.followed = false;
        }
    }
}

// The engine's rule: the first point after a header is written at once, the second waits, and
// from the third on every ratio-th is written, the count running on across segments; the point
// read last is written when the segment ends. A block holds one segment's points, so past its
// first two every point is counted, and a ratio's kept points lie that ratio apart.
void SurveyTracks::follow() {
    std::size_t slot = followed_;
    for (; slot < stored_ && afterHeader_ && base_ + static_cast<std::int64_t>(slot) < 2; ++slot) {
        if (base_ + static_cast<std::int64_t>(slot) == 0) {
            for (std::size_t track = 0; track < tracks_.size(); ++track) {
                if (tracks_[track].followed) {
                    write(tracks_[track], block_.lineBytes[slot]);
                    keep(track, 0);
                }
            }
        }
    }
    const std::size_t counted = stored_ - slot;
    for (std::size_t track = 0; track < tracks_.size(); ++track) {
        if (!tracks_[track].followed) {
            continue;
        }
        const auto ratio = static_cast<std::size_t>(tracks_[track].ratio);
        // The k-th counted point from here is the (counted_ + 1 + k)-th of the run.
        for (std::size_t k = (ratio - (counted_ + 1) % ratio) % ratio; k < counted; k += ratio) {
            write(tracks_[track], block_.lineBytes[slot + k]);
            keep(track, base_ + static_cast<std::int64_t>(slot + k));
        }
    }
    counted_ = static_cast<std::uint32_t>((counted_ + counted) % kCountCycle);
    followed_ = stored_;
}

// The point at `at` is kept: the gap of points left out since the last kept one is measured
// against the piece between the two, or against that point alone when none was kept before.
void SurveyTracks::keep(std::size_t track, std::int64_t at) {
    Track& kept = tracks_[track];
    const std::int64_t from = kept.keptAt + 1;
    if (from < at) {
        const std::int64_t a = kept.keptAt >= 0 ? kept.keptAt : at;
        kept.gaps[kept.gapCount++] = {static_cast<std::uint16_t>(slotOf(a)),
                                      static_cast<std::uint16_t>(slotOf(at)),
                                      static_cast<std::uint16_t>(slotOf(from))};
    }
    kept.keptAt = at;
    ++kept.keptInSegment;
}

void SurveyTracks::measureGaps(SurveyUnits units) {
    if (units != SurveyUnits::FileUnits) {
        measureGaps(true);
    }
    if (units != SurveyUnits::MetresUnlessTheFirstPointIsNot) {
        measureGaps(false);
    }
    for (Track& track : tracks_) {
        track.gapCount = 0;
    }
}

// A track's distances first, then their figures: no piece's measuring then waits on the
// figures of the one before.
void SurveyTracks::measureGaps(bool metres) {
    const BlockPoints points{block_.x.data(), block_.y.data(), block_.cosine.data()};
    for (Track& track : tracks_) {
        gapDistances_(points, track.gaps.data(), track.gapCount, metres, distances_.data());
        // Gathered in a local, which nothing else can reach: the sums then wait on no store.
        DeviationFigures figures = metres ? track.metres : track.units;
        std::size_t end = 0;
        for (std::size_t i = 0; i < track.gapCount; ++i) {
            const Gap& gap = track.gaps[i];
            const std::size_t count = gap.b - gap.from;
            figures.addRun(&distances_[end], &block_.line[gap.from], count);
            end += count;
        }
        (metres ? track.metres : track.units) = figures;
    }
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
        if (lastWaits && tracks_[i].followed) {
            write(tracks_[i], block_.lineBytes[slotOf(last)]);
            if (tracks_[i].keptAt != last) {
                keep(i, last);
            }
        }
    }
    measureGaps(units);
    for (Track& track : tracks_) {
        if (ring && track.keptInSegment < static_cast<int>(kRingPoints)) {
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
    : separator_(separator),
      units_(units),
      handoff_(BlocksInRing(sizeof(SurveyBatch)), [this](SurveyBatch& batch) { follow(batch); }) {}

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
    const Coordinates at = MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    if (geographic_ && !IsGeographic(at)) {
        geographic_ = false;
        if (units_ == SurveyUnits::MetresUnlessTheFirstPointIsNot) {
            if (pointsRead_ > 0) {
                throw NeedsFileUnits{};
            }
            units_ = SurveyUnits::FileUnits;  // nothing was measured in metres yet
        }
    }
    ++pointsRead_;
    metresArea_.add(at);
    unitsArea_.add(at);
    segment_.point(line);
    SurveyBatch& batch = handoff_.filling();
    batch.points[batch.size++] = SurveyPoint(at, lineNumber, line.size());
    if (batch.size == SurveyBatch::kCapacity) {
        send();
    }
}

void RatioSurvey::send() {
    handoff_.filling().units = units_;
    handoff_.send();
}

void RatioSurvey::startedSegment() {
    endSegment(true);
    ++segments_;
    segment_.startSegment();
}

void RatioSurvey::endSegment(bool header) {
    const bool ring = segment_.closedRing();
    SurveyBatch& batch = handoff_.filling();
    batch.boundaries.push_back({batch.size, ring, header});
    if (ring) {
        countSmallRing(metresArea_.area() / kSquareMetresPerSquareKilometre, metresRings_);
        countSmallRing(unitsArea_.area(), unitsRings_);
    }
    metresArea_.restart();
    unitsArea_.restart();
}

void RatioSurvey::countSmallRing(double area,
                                 std::array<SmallRingFigures, kSurveyAreas.size()>& rings) const {
    for (std::size_t k = 0; k < kSurveyAreas.size(); ++k) {
        if (area < kSurveyAreas[k]) {
            ++rings[k].rings;
            rings[k].points += segment_.points();
        }
    }
}

// On the measuring thread.
void RatioSurvey::follow(const SurveyBatch& batch) {
    std::size_t next = 0;
    for (const SurveyBatch::Boundary& boundary : batch.boundaries) {
        for (; next < boundary.before; ++next) {
            tracks_.take(batch.points[next], batch.units);
        }
        tracks_.endSegment(boundary.ring, batch.units);
        if (boundary.header) {
            tracks_.startSegment();
        }
    }
    for (; next < batch.size; ++next) {
        tracks_.take(batch.points[next], batch.units);
    }
}

void RatioSurvey::runEnds() {
    segment_.runEnds();
}

void RatioSurvey::ended() {
    endSegment(false);
    handoff_.filling().units = units_;
    handoff_.finish();
}

SurveyFigures RatioSurvey::figures() const {
    SurveyFigures figures;
    figures.geographic = geographic_ && units_ != SurveyUnits::FileUnits;
    figures.pointsRead = pointsRead_;
    figures.segments = segments_;
    figures.smallRings = figures.geographic ? metresRings_ : unitsRings_;
    tracks_.fill(figures, figures.geographic);
    return figures;
}

}  // namespace ostrivel::measure
