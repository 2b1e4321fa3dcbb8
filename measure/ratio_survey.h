#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deviation.h"
#include "piece_distances.h"
#include "platform/block_queue.h"
#include "ring_area.h"
#include "thinning/closed_ring.h"
#include "thinning/field_buffer.h"
#include "thinning/point_sink.h"
#include "thinning/thinning_ratio.h"

namespace ostrivel::measure {

// How far the points left out stray from the thinned line, in one unit.
struct DeviationFigures {
    double largest = 0;
    std::uint64_t largestLine = 0;  // the first line where the largest occurs; 0 for none
    double sum = 0;
    std::uint64_t pointsLeftOut = 0;

    double mean() const {
        return pointsLeftOut == 0 ? 0 : sum / static_cast<double>(pointsLeftOut);
    }
    // The deviations of `count` points, on `lines`, as if each were added in turn; without a
    // branch on each, as which of them lies furthest out is anyone's guess.
    void addRun(const double* deviations, const std::uint64_t* lines, std::size_t count) {
        if (count == 0) {
            return;
        }
        double total = sum;
        double top = deviations[0];
        for (std::size_t i = 0; i < count; ++i) {
            total += deviations[i];
            top = std::max(top, deviations[i]);
        }
        sum = total;
        pointsLeftOut += count;
        if (top > largest || largestLine == 0) {
            std::size_t first = 0;
            while (first + 1 < count && !(deviations[first] == top)) {
                ++first;
            }
            largest = deviations[first];
            largestLine = lines[first];
        }
    }
};

// What a conversion at one ratio would give.
struct RatioFigures {
    int ratio = kMinRatio;
    std::uint64_t pointsKept = 0;   // point lines written, a repeated last point twice
    std::uint64_t outputBytes = 0;  // the size of the output file
    DeviationFigures deviation;     // in the survey's unit
    std::uint64_t ringsCollapsed = 0;
};

inline constexpr std::size_t kRatioCount = kMaxRatio - kMinRatio + 1;

// The areas a survey counts the closed rings below, so that a user can pick a least area: in
// square kilometres for a geographic file, else in the file's units squared.
inline constexpr std::array<double, 4> kSurveyAreas = {1, 10, 100, 1000};
inline constexpr double kSquareMetresPerSquareKilometre = 1e6;

// The closed rings below one of kSurveyAreas, and their points.
struct SmallRingFigures {
    std::uint64_t rings = 0;
    std::uint64_t points = 0;
};

// What every ratio would give, from one reading.
struct SurveyFigures {
    // Every point lies within longitudes [-360, 360] and latitudes [-90, 90]: deviations are
    // in metres. Otherwise in the file's own units.
    bool geographic = true;
    std::uint64_t pointsRead = 0;
    std::uint64_t segments = 0;
    std::array<RatioFigures, kRatioCount> ratios{};
    std::array<SmallRingFigures, kSurveyAreas.size()> smallRings{};  // by kSurveyAreas

    const RatioFigures& at(int ratio) const {
        return ratios[static_cast<std::size_t>(ratio - kMinRatio)];
    }
};

// Which unit a survey measures in. A file is geographic only when every point is, which is known
// for sure only at its end.
enum class SurveyUnits {
    // Metres while every point is geographic, the file's units when the first point is not;
    // NeedsFileUnits is thrown when a later point is not, to survey the input again.
    MetresUnlessTheFirstPointIsNot,
    FileUnits,
    // Both at once, for an input that cannot be read again.
    Both,
};

// A point that left the geographic range after others were measured in metres: the input is
// to be surveyed again in the file's units.
struct NeedsFileUnits {};

// A point as the survey holds it, in 24 bytes, as points cross from one thread to the other:
// its line's number and length (two fields and a TAB, 75 bytes at most) share a word, made in a
// register, as a store into part of a word that is then read whole waits for the store.
class SurveyPoint {
public:
    SurveyPoint() = default;
    SurveyPoint(const Coordinates& where, std::uint64_t line, std::size_t lineBytes)
        : at(where),
          lineAndBytes_((line & kLineMask) | (std::uint64_t{lineBytes} << kBytesShift)) {}

    std::uint64_t line() const { return lineAndBytes_ & kLineMask; }
    // Its line as written, without the line end.
    std::uint32_t lineBytes() const {
        return static_cast<std::uint32_t>(lineAndBytes_ >> kBytesShift);
    }

    Coordinates at;

private:
    static constexpr unsigned kBytesShift = 56;
    static constexpr std::uint64_t kLineMask = (std::uint64_t{1} << kBytesShift) - 1;
    std::uint64_t lineAndBytes_ = 0;
};
static_assert(2 * kFieldCapacity + 1 < 256, "a point line's length fits beside its number");

// Every ratio's conversion followed point by point as the engine would make it, each point it
// leaves out measured against the piece between its kept neighbours in the same segment (the
// only one there is, before the first kept point of the points ahead of the first header).
// Points are measured a block at a time, long after they were stored, so that the kernel's wide
// reads never wait on a store. Memory stays the same whatever the input. Aligned to a cache
// line of its own, as the measuring thread writes to it while the reading one writes beside it.
class alignas(64) SurveyTracks {
public:
    SurveyTracks();

    void take(const SurveyPoint& point, SurveyUnits units);
    void startSegment();
    // `ring`: the segment is a closed ring, which collapses where fewer than 4 points stay.
    void endSegment(bool ring, SurveyUnits units);
    // Each ratio's figures, in metres when `metres`.
    void fill(SurveyFigures& figures, bool metres) const;
    // Only ratios whose largest deviation stays within these are wanted, in metres and in the
    // file's units: one that strays further is followed no more, its figures left as they stood
    // when it did; all but 1/2, whose figures say how far a choice missed.
    void followOnlyWithin(double metres, double units);

private:
    // Points of the segment kept back once a block is done: more than lie between two points a
    // ratio keeps.
    static constexpr std::size_t kHistory = 16;
    static_assert(kMaxRatio + 2 <= kHistory, "a piece's points stay in the block");
    static constexpr std::size_t kBlock = 512;
    // Room for the kernel's last whole lanes past the last point.
    static constexpr std::size_t kSlots = kHistory + kBlock + kPieceLanes;
    struct Block {
        std::array<double, kSlots> x{};
        std::array<double, kSlots> y{};
        std::array<double, kSlots> cosine{};  // of the latitude, when measuring in metres
        std::array<std::uint64_t, kSlots> line{};
        std::array<std::uint32_t, kSlots> lineBytes{};
    };

    struct Track {
        int ratio = kMinRatio;
        // The segment's index of its last point kept, or -1 for none yet.
        std::int64_t keptAt = -1;
        int keptInSegment = 0;  // distinct points kept, for closed rings
        std::uint64_t writes = 0;
        std::uint64_t writtenBytes = 0;
        DeviationFigures metres;
        DeviationFigures units;
        std::uint64_t ringsCollapsed = 0;
        bool followed = true;  // false once it strayed beyond the limits
        // The gaps to measure, each point in one at most; a ratio's gaps measured together are
        // nearly all alike, so that no branch on their lengths goes astray.
        std::array<Gap, kHistory + kBlock> gaps{};
        std::size_t gapCount = 0;
    };

    void follow();
    void measureBlock(SurveyUnits units);
    void keep(std::size_t track, std::int64_t at);
    void measureGaps(SurveyUnits units);
    void measureGaps(bool metres);
    void dropThoseBeyondTheLimits(SurveyUnits units);
    std::size_t slotOf(std::int64_t at) const { return static_cast<std::size_t>(at - base_); }
    static void write(Track& track, std::uint32_t lineBytes);

    GapsKernel gapDistances_;
    std::array<Track, kRatioCount> tracks_{};
    Block block_;
    // The distances of a track's gaps' points, one gap after another.
    std::array<double, kHistory + kBlock + kPieceLanes> distances_{};
    std::size_t stored_ = 0;    // slots that hold a point
    std::size_t followed_ = 0;  // slots whose point the tracks have followed
    std::int64_t base_ = 0;     // the segment's index of the point in slot 0
    bool afterHeader_ = false;
    // Points the engine counts, those after the first two of a segment, modulo kCountCycle.
    std::uint32_t counted_ = 0;
    double metresLimit_;
    double unitsLimit_;
};

// Points read and where segments end, in order, as the reading thread hands them to the
// measuring one.
struct SurveyBatch {
    static constexpr std::size_t kCapacity = 4096;

    // A segment ends before `before` points of the batch; `ring` when it is a closed ring, and
    // `header` when a header starts the next one.
    struct Boundary {
        std::size_t before;
        bool ring;
        bool header;
    };
    // Written in place, field by field: a point made aside and copied in whole would wait on
    // the stores that made it.
    std::array<SurveyPoint, kCapacity> points;
    std::size_t size = 0;
    std::vector<Boundary> boundaries;
    SurveyUnits units = SurveyUnits::MetresUnlessTheFirstPointIsNot;

    void clear() {
        size = 0;
        boundaries.clear();
    }
};

// Told of a run's points, works out for every ratio at once which points a conversion keeps and
// how far the points it leaves out lie from the thinned line (SurveyTracks). The points are read
// on the run's thread and followed and measured on a thread of its own.
class RatioSurvey : public PointSink {
public:
    explicit RatioSurvey(char separator,
                         SurveyUnits units = SurveyUnits::MetresUnlessTheFirstPointIsNot);
    // As SurveyTracks::followOnlyWithin; before the first point.
    void followOnlyWithin(double metres, double units) { tracks_.followOnlyWithin(metres, units); }

    void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                         const PlainPoint* points, std::size_t count) override;
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override {}
    void startedSegment() override;
    void runEnds() override;
    void ended() override;

    // The figures once the run has ended.
    SurveyFigures figures() const;

private:
    void takePoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t lineNumber);
    void endSegment(bool header);
    void countSmallRing(double area,
                        std::array<SmallRingFigures, kSurveyAreas.size()>& rings) const;
    void send();
    void follow(const SurveyBatch& batch);

    char separator_;
    SurveyUnits units_;
    bool geographic_ = true;
    std::uint64_t pointsRead_ = 0;
    std::uint64_t segments_ = 0;
    SegmentEnds segment_;  // the segment under way, for closed rings
    // The segment's area in both units, and the closed rings below each of kSurveyAreas.
    RingArea metresArea_{true};
    RingArea unitsArea_{false};
    std::array<SmallRingFigures, kSurveyAreas.size()> metresRings_{};
    std::array<SmallRingFigures, kSurveyAreas.size()> unitsRings_{};

    SurveyTracks tracks_;  // the measuring thread's alone until the run has ended
    BlockQueue<SurveyBatch> handoff_;
};

}  // namespace ostrivel::measure
