// The survey's figures for small inputs whose deviations are worked out by hand.
#include "measure/ratio_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "measure/coordinate_value.h"
#include "memory_stream.h"
#include "platform/convert_error.h"
#include "thin_model.h"
#include "thinning/thin_mapgen.h"

namespace ostrivel::measure {
namespace {

constexpr double kMetresPerDegree = 6'371'008.8 * std::numbers::pi / 180;

SurveyFigures surveyIn(SurveyUnits units, const std::string& text, char separator,
                       double limit = std::numeric_limits<double>::infinity()) {
    MemorySource source(text);
    TextReader reader(source);
    RatioSurvey sink(separator, units);
    sink.followOnlyWithin(limit, limit);
    ThinMapgen(reader, nullptr, kMinRatio, nullptr, separator, scan::BestInstructionSet(), &sink);
    return sink.figures();
}

void expectSameFigures(const SurveyFigures& a, const SurveyFigures& b) {
    EXPECT_EQ(a.geographic, b.geographic);
    for (int ratio = kMinRatio; ratio <= kMaxRatio; ++ratio) {
        EXPECT_EQ(a.at(ratio).pointsKept, b.at(ratio).pointsKept) << ratio;
        EXPECT_EQ(a.at(ratio).deviation.largest, b.at(ratio).deviation.largest) << ratio;
        EXPECT_EQ(a.at(ratio).deviation.largestLine, b.at(ratio).deviation.largestLine) << ratio;
        EXPECT_EQ(a.at(ratio).deviation.sum, b.at(ratio).deviation.sum) << ratio;
    }
}

// The figures as a survey of a file gives them: in metres unless the first point is not
// geographic, read again in the file's units when a later point is not. An input that cannot
// be read again is measured in both units at once, to the same figures.
SurveyFigures survey(const std::string& text, char separator = '.') {
    SurveyFigures figures;
    try {
        figures = surveyIn(SurveyUnits::MetresUnlessTheFirstPointIsNot, text, separator);
    } catch (const NeedsFileUnits&) {
        figures = surveyIn(SurveyUnits::FileUnits, text, separator);
    }
    expectSameFigures(figures, surveyIn(SurveyUnits::Both, text, separator));
    return figures;
}

struct DeviationCase {
    std::string name;
    std::string text;
    int ratio;
    bool geographic;
    double largest;
    std::uint64_t line;
    double mean;
};

TEST(RatioSurvey, MeasuresEachPointLeftOutAgainstItsKeptNeighbours) {
    const double cos5 = std::cos(5 * std::numbers::pi / 180);
    const std::vector<DeviationCase> cases = {
        // At 60° a degree of longitude is half one of latitude: p stands a degree north of the
        // middle of the chord.
        {"a right angle at 60 degrees", "# -b\n0\t60\n1\t61\n2\t60\n", 2, true, kMetresPerDegree, 3,
         kMetresPerDegree},
        {"the same with CR LF", "# -b\r\n0\t60\r\n1\t61\r\n2\t60\r\n", 2, true, kMetresPerDegree, 3,
         kMetresPerDegree},
        // Across the antimeridian the chord is a degree long, not 359.
        {"a chord across the antimeridian", "# -b\n179.5\t0\n-180\t0.001\n-179.5\t0\n", 2, true,
         0.001 * kMetresPerDegree, 3, 0.001 * kMetresPerDegree},
        // Ahead of the first point kept before the header, only the one after it is there.
        {"a point before the first header", "0\t0\n0\t1\n# -b\n5\t5\n", 2, true, kMetresPerDegree,
         1, kMetresPerDegree},
        // A chord from a point back to it: the distance to that point, at its latitude.
        {"a zero-length chord", "# -b\n5\t5\n6\t5\n5\t5\n", 2, true, cos5 * kMetresPerDegree, 3,
         cos5 * kMetresPerDegree},
        // A latitude beyond 90: the file is measured in its own units.
        {"a planar file", "# -b\n0\t0\n1\t100\n2\t0\n", 2, false, 100, 3, 100},
        {"a planar file from its first point", "# -b\n0\t100\n1\t0\n2\t100\n", 2, false, 100, 3,
         100},
        // Three left out, two of them equally far: the first of the two names the line.
        {"the first line of the largest", "# -b\n0\t0\n1\t1\n2\t0\n3\t-1\n4\t0\n", 3, true,
         kMetresPerDegree, 3, 2 * kMetresPerDegree / 3},
        {"nothing left out", "# -b\n0\t0\n1\t1\n", 2, true, 0, 0, 0},
    };
    for (const DeviationCase& c : cases) {
        const SurveyFigures figures = survey(c.text);
        EXPECT_EQ(figures.geographic, c.geographic) << c.name;
        const DeviationFigures& deviation = figures.at(c.ratio).deviation;
        EXPECT_NEAR(deviation.largest, c.largest, 1e-6 * std::max(1.0, c.largest)) << c.name;
        EXPECT_EQ(deviation.largestLine, c.line) << c.name;
        EXPECT_NEAR(deviation.mean(), c.mean, 1e-6 * std::max(1.0, c.mean)) << c.name;
    }
}

TEST(RatioSurvey, ReadsTheRunsDecimalSeparator) {
    const SurveyFigures figures = survey("# -b\n0,0\t0\n1\t1,5\n2\t0\n", ',');
    EXPECT_TRUE(figures.geographic);
    EXPECT_NEAR(figures.at(2).deviation.largest, 1.5 * kMetresPerDegree, 1e-6);
}

// A closed ring of nine points keeps four at 1/3 and three at 1/4; the same points in a segment
// that does not close are no ring, and neither are points before the first header.
TEST(RatioSurvey, CountsTheRingsThatCollapse) {
    const std::string ring = "0\t0\n1\t0\n2\t0\n2\t1\n2\t2\n1\t2\n0\t2\n0\t1\n0\t0\n";
    const SurveyFigures closed = survey("# -b\n" + ring);
    EXPECT_EQ(closed.at(2).ringsCollapsed, 0u);
    EXPECT_EQ(closed.at(3).ringsCollapsed, 0u);
    EXPECT_EQ(closed.at(4).ringsCollapsed, 1u);
    EXPECT_EQ(closed.at(10).ringsCollapsed, 1u);
    EXPECT_EQ(survey("# -b\n" + ring + "0\t0.5\n").at(10).ringsCollapsed, 0u);
    EXPECT_EQ(survey(ring).at(10).ringsCollapsed, 0u);
}

// The closed rings below each area the survey counts, with their points: geographic in km²,
// planar in square units. Open lines and the points before the first header are no rings.
TEST(RatioSurvey, CountsTheClosedRingsBelowEachArea) {
    // 0.0089° a side at the equator is 0.98 km², 0.0284° 9.97 km².
    const std::string islets =
        "# -b\n0\t0\n0.0089\t0\n0.0089\t0.0089\n0\t0.0089\n0\t0\n"
        "# -b\n1\t0\n1.0284\t0\n1.0284\t0.0284\n1\t0.0284\n1\t0\n"
        "# -b\n2\t0\n2\t0.001\n2.001\t0.001\n"
        "# -b\n3\t0\n4\t0\n4\t1\n3\t1\n3\t0\n";
    const SurveyFigures geographic = survey(islets);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {1, 5}, {2, 10}, {2, 10}, {2, 10}};
    for (std::size_t k = 0; k < kSurveyAreas.size(); ++k) {
        EXPECT_EQ(geographic.smallRings[k].rings, expected[k].first) << kSurveyAreas[k];
        EXPECT_EQ(geographic.smallRings[k].points, expected[k].second) << kSurveyAreas[k];
    }
    // A planar file: a 3-unit square and a 40-unit one, counted in square units.
    const SurveyFigures planar = survey(
        "500\t0\n# -b\n500\t0\n503\t0\n503\t3\n500\t3\n500\t0\n"
        "# -b\n0\t0\n40\t0\n40\t40\n0\t40\n0\t0\n");
    EXPECT_FALSE(planar.geographic);
    EXPECT_EQ(planar.smallRings[0].rings, 0u);
    EXPECT_EQ(planar.smallRings[1].rings, 1u);
    EXPECT_EQ(planar.smallRings[3].rings, 1u);
}

// What a conversion at each ratio writes, counted as the survey counts it.
TEST(RatioSurvey, CountsWhatEachRatioWrites) {
    const std::string input =
        "1\t1\n2\t2\n# -b\n1\t2\n3\t4\n5\t6\n# -b\n7\t8\n# -b\n# -b\n9\t10\n11\t12\n";
    const SurveyFigures figures = survey(input);
    for (int ratio = kMinRatio; ratio <= kMaxRatio; ++ratio) {
        const std::string written = testing::modelThin(input, ratio);
        const RatioFigures& figure = figures.at(ratio);
        std::uint64_t points = 0;
        for (std::size_t at = 0; (at = written.find('\t', at)) != std::string::npos; ++at) {
            ++points;
        }
        EXPECT_EQ(figure.pointsKept, points) << ratio;
        EXPECT_EQ(figure.outputBytes, written.size()) << ratio;
    }
    EXPECT_EQ(figures.segments, 4u);
    EXPECT_EQ(figures.pointsRead, 8u);
}

// Only the ratios within a limit wanted: those within it, and 1/2, come out whole; the others
// strayed beyond it, whatever else they left unfollowed.
TEST(RatioSurvey, FollowsOnlyTheRatiosWithinALimitAndOneHalf) {
    std::ifstream file(OSTRIVEL_EXAMPLES_DIR "/cape-cod-full.dat", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const SurveyFigures whole = survey(text);
    for (const double limit : {0.0, 400.0, 800.0, 1000.0, 1200.0}) {
        for (const SurveyUnits units :
             {SurveyUnits::MetresUnlessTheFirstPointIsNot, SurveyUnits::Both}) {
            const SurveyFigures within = surveyIn(units, text, '.', limit);
            for (int ratio = kMinRatio; ratio <= kMaxRatio; ++ratio) {
                const RatioFigures& all = whole.at(ratio);
                const RatioFigures& some = within.at(ratio);
                if (ratio == kMinRatio || all.deviation.largest <= limit) {
                    EXPECT_EQ(some.pointsKept, all.pointsKept) << limit << ", 1/" << ratio;
                    EXPECT_EQ(some.outputBytes, all.outputBytes) << limit << ", 1/" << ratio;
                    EXPECT_EQ(some.deviation.largest, all.deviation.largest) << ratio;
                    EXPECT_EQ(some.deviation.largestLine, all.deviation.largestLine) << ratio;
                    EXPECT_EQ(some.deviation.sum, all.deviation.sum) << ratio;
                    EXPECT_EQ(some.ringsCollapsed, all.ringsCollapsed) << ratio;
                } else {
                    EXPECT_GT(some.deviation.largest, limit) << limit << ", 1/" << ratio;
                }
            }
        }
    }
}

TEST(RatioSurvey, RefusesAValueBeyondADouble) {
    try {
        survey("# -b\n1\t1\n1E400\t2\n");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'1E400' is too large to measure");
        EXPECT_EQ(error.lineNumber(), 3u);
    }
}

TEST(CoordinateValue, ReadsEveryTextTheNumberRuleAccepts) {
    struct Case {
        const char* text;
        char separator;
        bool plain;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"-70.9966735332", '.', true, -70.9966735332},
        {"41.2415808347", '.', true, 41.2415808347},
        {"0.1", '.', true, 0.1},
        {"12345678901234567890.5", '.', true, 12345678901234567890.5},
        {"1,5", ',', true, 1.5},
        // A reader that does not tell a plain field gets the same value for it.
        {"-70.9966735332", '.', false, -70.9966735332},
        {"1,5", ',', false, 1.5},
        {"+5", '.', false, 5},
        {"12345678901234567890.5", '.', false, 12345678901234567890.5},
        {" +5 ", '.', false, 5},
        {".5", '.', false, 0.5},
        {"5.", '.', false, 5},
        {"007", '.', false, 7},
        {"1E", '.', false, 1},
        {"1e-", '.', false, 1},
        {"-2.5E+3", '.', false, -2500},
        {".", '.', false, 0},
        {"1E-400", '.', false, 0},
        {"1E400", '.', false, std::nullopt},
        {"-0.00001E309", '.', false, -1e304},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoordinateValue(c.text, c.separator, c.plain), c.value) << c.text;
    }
}

}  // namespace
}  // namespace ostrivel::measure
