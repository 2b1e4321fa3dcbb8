#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/point_sink.h"
#include "conversion/thinning_ratio.h"
#include "deviation.h"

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
    void add(double deviation, std::uint64_t line) {
        sum += deviation;
        ++pointsLeftOut;
        if (deviation > largest || largestLine == 0) {
            largest = deviation;
            largestLine = line;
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

// What every ratio would give, from one reading.
struct SurveyFigures {
    // Every point lies within longitudes [-360, 360] and latitudes [-90, 90]: deviations are
    // in metres. Otherwise in the file's own units.
    bool geographic = true;
    std::uint64_t pointsRead = 0;
    std::uint64_t segments = 0;
    std::array<RatioFigures, kRatioCount> ratios{};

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

// A point as the survey holds it.
struct SurveyPoint {
    Coordinates at;
    double cosine = 1;  // of its latitude
    std::uint64_t line = 0;
    std::uint32_t lineBytes = 0;  // its line as written, without the line end
};

// Every ratio's conversion followed point by point as the engine would make it, each point it
// leaves out measured against the piece between its kept neighbours in the same segment (the
// only one there is, before the first kept point of the points ahead of the first header).
// Memory stays the same whatever the input: at most a ratio's points wait for their piece.
class SurveyTracks {
public:
    SurveyTracks();

    void take(const SurveyPoint& point, SurveyUnits units);
    void startSegment();
    // `ring`: the segment is a closed ring, which collapses where fewer than 4 points stay.
    void endSegment(bool ring, SurveyUnits units);
    // Each ratio's figures, in metres when `metres`.
    void fill(SurveyFigures& figures, bool metres) const;

private:
    struct Track {
        int ratio = kMinRatio;
        enum class State { Interior, AwaitFirst, AwaitSecond } state = State::Interior;
        int counter = 0;
        bool hasKept = false;  // a kept point earlier in the segment: `kept`
        SurveyPoint kept;
        bool hasPending = false;  // the last point read, written at the segment's end
        bool pendingWritten = false;
        SurveyPoint pending;
        std::array<SurveyPoint, kMaxRatio + 1> leftOut{};
        std::size_t leftOutCount = 0;
        int keptInSegment = 0;  // distinct points kept, for closed rings
        std::uint64_t writes = 0;
        std::uint64_t writtenBytes = 0;
        DeviationFigures metres;
        DeviationFigures units;
        std::uint64_t ringsCollapsed = 0;
    };

    static void follow(Track& track, const SurveyPoint& point, SurveyUnits units);
    static void keep(Track& track, const SurveyPoint& point, SurveyUnits units);
    static void write(Track& track, const SurveyPoint& point);

    std::array<Track, kRatioCount> tracks_{};
};

// Told of a run's points, works out for every ratio at once which points a conversion keeps and
// how far the points it leaves out lie from the thinned line (SurveyTracks).
class RatioSurvey : public PointSink {
public:
    explicit RatioSurvey(char separator,
                         SurveyUnits units = SurveyUnits::MetresUnlessTheFirstPointIsNot);

    void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                         const PlainPoint* points, std::size_t count) override;
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override {}
    void startedSegment() override;
    void ended() override;

    // The figures once the run has ended.
    SurveyFigures figures() const;

private:
    void takePoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t lineNumber);
    void endSegment();

    char separator_;
    SurveyUnits units_;
    bool geographic_ = true;
    std::uint64_t pointsRead_ = 0;
    std::uint64_t segments_ = 0;
    // The segment under way, for closed rings: a header started it, its points, and the text of
    // its first and its last point line.
    bool afterHeader_ = false;
    std::uint64_t segmentPoints_ = 0;
    std::string firstLine_;
    std::string lastLine_;

    SurveyTracks tracks_;
};

}  // namespace ostrivel::measure
