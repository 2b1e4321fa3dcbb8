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

// Told of a run's points, works out for every ratio at once which points a conversion keeps and
// how far each point it leaves out lies from the piece between its kept neighbours in the same
// segment (the only one there is, before the first kept point of the points ahead of the first
// header). Both in metres and in the file's units, as which holds is known only at the end.
// Memory stays the same whatever the input: at most a ratio's points wait for their piece.
class RatioSurvey : public PointSink {
public:
    explicit RatioSurvey(char separator);

    void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                         const PlainPoint* points, std::size_t count) override;
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override {}
    void startedSegment() override;
    void ended() override { endSegment(); }

    // The figures once the run has ended.
    SurveyFigures figures() const;

    // A point as the survey holds it.
    struct Point {
        Coordinates at;
        double cosine = 1;  // of its latitude
        std::uint64_t line = 0;
        std::uint32_t lineBytes = 0;  // its line as written, without the line end
    };

private:
    // One ratio's conversion, followed point by point as the engine would make it.
    struct Track {
        int ratio = kMinRatio;
        enum class State { Interior, AwaitFirst, AwaitSecond } state = State::Interior;
        int counter = 0;
        bool hasKept = false;  // a kept point earlier in the segment: `kept`
        Point kept;
        bool hasPending = false;  // the last point read, written at the segment's end
        bool pendingWritten = false;
        Point pending;
        std::array<Point, kMaxRatio + 1> leftOut{};
        std::size_t leftOutCount = 0;
        int keptInSegment = 0;  // distinct points kept, for closed rings
        std::uint64_t writes = 0;
        std::uint64_t writtenBytes = 0;
        DeviationFigures metres;
        DeviationFigures units;
        std::uint64_t ringsCollapsed = 0;
    };

    void takePoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t lineNumber);
    void endSegment();
    static void follow(Track& track, const Point& point);
    static void keep(Track& track, const Point& point);
    static void write(Track& track, const Point& point);

    char separator_;
    std::array<Track, kRatioCount> tracks_{};
    bool geographic_ = true;
    std::uint64_t pointsRead_ = 0;
    std::uint64_t segments_ = 0;
    // The segment under way, for closed rings: a header started it, its points, and the text of
    // its first and its last point line.
    bool afterHeader_ = false;
    std::uint64_t segmentPoints_ = 0;
    std::string firstLine_;
    std::string lastLine_;
};

}  // namespace ostrivel::measure
