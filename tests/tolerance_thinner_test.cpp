// Thinning to a distance on small inputs: which points stay, and that every point left out lies
// within the tolerance by the survey's measure.
#include "measure/tolerance_thinner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deviation_check.h"
#include "memory_stream.h"
#include "thinning/thin_mapgen.h"
#include "thinning/thinning_ratio.h"

namespace ostrivel::measure {
namespace {

// Told of every point and nothing more: a thinner with a sink after it thins on the run's own
// thread.
class IgnoredPoints : public PointSink {
public:
    void readPoint(std::string_view /*line*/, std::size_t /*tab*/, bool /*plain*/,
                   std::uint64_t /*textOffset*/, std::uint64_t /*lineNumber*/) override {}
    void wrotePoint() override {}
    void startedSegment() override {}
    void ended() override {}
};

std::string thinTo(const std::string& input, double tolerance, bool metres,
                   PointSink* next = nullptr) {
    MemorySource source(input);
    TextReader reader(source);
    MemorySink sink;
    TextWriter writer(sink, 64);
    ToleranceThinner thinner(&writer, tolerance, metres, '.', next);
    ThinMapgen(reader, nullptr, kMinRatio, nullptr, '.', scan::BestInstructionSet(), &thinner);
    writer.close();
    return sink.bytes();
}

std::string lineOf(double x, double y) {
    return std::to_string(x) + "\t" + std::to_string(y) + "\n";
}

std::string zigzag(double height) {
    std::string text = "# -b\n";
    for (int i = 0; i <= 10; ++i) {
        text += lineOf(i * 100.0, (i % 2) * height);
    }
    return text;
}

struct Case {
    std::string name;
    std::string input;
    double tolerance;
    bool metres;
    std::size_t pointsKept;  // 0: not checked
};

TEST(ToleranceThinner, KeepsWhatTheBoundNeedsAndHoldsIt) {
    std::string straight = "# -b\n";
    std::string antimeridian = "# -b\n";
    for (int i = 0; i < 1000; ++i) {
        straight += lineOf(i * 0.001, 10);
        antimeridian += lineOf(i < 500 ? 179.5 + i * 0.001 : -180 + (i - 500) * 0.001, 0);
    }
    std::string spike = "# -b\n";
    for (int i = 0; i < 21; ++i) {
        spike += lineOf(i * 0.001, i == 10 ? 0.01 : 0);
    }
    // A small island: every point within 100 m of its first.
    const std::string island =
        "# -b\n0\t0\n0.0001\t0\n0.0002\t0\n0.0002\t0.0001\n0.0002\t0.0002\n0.0001\t0.0002\n"
        "0\t0.0002\n0\t0.0001\n0\t0\n";
    const std::vector<Case> cases = {
        {"a straight line keeps its ends", straight, 1, true, 2},
        {"a zigzag just within the bound", zigzag(0.99), 1, false, 2},
        {"a zigzag just beyond it", zigzag(1.01), 1, false, 0},
        {"a spike stays, with the points at its foot", spike, 10, true, 5},
        {"an island stays a ring of four", island, 100, true, 4},
        {"a line across the antimeridian keeps its ends", antimeridian, 1, true, 2},
        {"a planar file", "# -b\n0\t0\n500\t1\n1000\t0\n", 1, false, 2},
        {"points before the first header", "0\t0\n0.001\t0.00001\n0.002\t0\n# -b\n1\t1\n", 10, true,
         3},
        {"segments of one and of two points", "# -b\n1\t1\n# -b\n2\t2\n3\t3\n", 1000, true, 3},
        {"CR LF", "# -b\r\n0\t0\r\n500\t1\r\n1000\t0\r\n", 1, false, 2},
    };
    for (const Case& c : cases) {
        const std::string output = thinTo(c.input, c.tolerance, c.metres);
        const testing::DeviationCheck check = testing::checkDeviations(c.input, output);
        // Also no point written twice: each kept line must match a point of its own.
        EXPECT_TRUE(check.subsequence) << c.name << "\n" << output;
        EXPECT_EQ(check.geographic, c.metres) << c.name;
        EXPECT_LE(check.largest, c.tolerance) << c.name;
        if (c.pointsKept != 0) {
            EXPECT_EQ(check.pointsKept, c.pointsKept) << c.name << "\n" << output;
        }
    }
    EXPECT_GT(testing::checkDeviations(zigzag(1.01), thinTo(zigzag(1.01), 1, false)).pointsKept,
              2u);
}

// A closed ring stays one of at least four points, whether the thinning kept none, one or two
// of the points between its ends; a segment that only ends where it began before any header is
// no ring.
TEST(ToleranceThinner, KeepsEveryRingAtLeastFourPoints) {
    struct RingCase {
        std::string name;
        std::string input;
        double tolerance;
        std::size_t pointsKept;
    };
    const std::string lens = "# -b\n0\t0\n1\t0.001\n2\t0\n1\t-0.001\n0\t0\n";
    const std::string square = "# -b\n0\t0\n1\t0\n1\t1\n0\t1\n0\t0\n";
    std::string sliver = "# -b\n0\t0\n";
    for (int i = 1; i <= 20; ++i) {
        sliver += lineOf(i * 0.01, 0.0001 * (i % 2));
    }
    sliver += "0.2\t0.002\n0.1\t0.0001\n0\t0\n";
    const std::vector<RingCase> cases = {
        {"a lens that keeps no point between its ends", lens, 1000000, 4},
        {"a lens that keeps one", lens, 100000, 4},
        {"a square that keeps its corners", square, 1000, 5},
        {"a sliver that keeps one of many", sliver, 5000, 4},
    };
    for (const RingCase& c : cases) {
        const std::string output = thinTo(c.input, c.tolerance, true);
        const testing::DeviationCheck check = testing::checkDeviations(c.input, output);
        EXPECT_TRUE(check.subsequence) << c.name << "\n" << output;
        EXPECT_LE(check.largest, c.tolerance) << c.name;
        EXPECT_EQ(check.pointsKept, c.pointsKept) << c.name << "\n" << output;
    }
    const std::string beforeHeader = "0\t0\n1\t0.001\n2\t0\n1\t-0.001\n0\t0\n";
    EXPECT_LT(testing::checkDeviations(beforeHeader, thinTo(beforeHeader, 100000, true)).pointsKept,
              4u);
}

// A long segment of wandering points: the window ends pieces, and the bound still holds.
TEST(ToleranceThinner, HoldsTheBoundOnALongSegment) {
    std::string input = "# -b\n";
    double x = 0;
    double y = 0;
    for (int i = 0; i < 20000; ++i) {
        x += 0.0001 * (1 + (i * 7919) % 13);
        y += 0.0001 * (((i * 104729) % 9) - 4);
        input += lineOf(x, y);
    }
    for (const double tolerance : {20.0, 50.0, 1000.0}) {
        const testing::DeviationCheck check =
            testing::checkDeviations(input, thinTo(input, tolerance, true));
        EXPECT_TRUE(check.subsequence);
        EXPECT_LE(check.largest, tolerance);
        EXPECT_LT(check.pointsKept, 20000u);
    }
}

// The points handed from the reading thread to the thinning one in batches, headers among
// them and at a batch's edge, thin as on one thread.
TEST(ToleranceThinner, ThinsOnItsOwnThreadAsOnTheRunsThread) {
    std::string input = "0\t0\n1\t1\n";  // points before the first header
    double x = 0;
    for (int i = 0; i < 5000; ++i) {
        if (i % 613 == 0 || i == 1022 || i == 1024) {
            input += "# -b\n";
        }
        x += 0.001 * (1 + (i * 31) % 7);
        input += lineOf(x, 0.001 * ((i * 104729) % 11));
    }
    // Lines of 71 bytes (a field holds at most 37): a batch's room for their text fills before
    // its room for points does.
    input += "# -b\n";
    const std::string padding(37 - 10, '0');
    for (int i = 0; i < 3000; ++i) {
        x += 0.001;
        input += std::to_string(x).substr(0, 10);
        input += padding;
        input += '\t';
        input += std::to_string(0.001 * (i % 5)).substr(0, 10);
        input += padding;
        input += '\n';
    }
    IgnoredPoints ignored;
    for (const double tolerance : {10.0, 300.0}) {
        EXPECT_EQ(thinTo(input, tolerance, true), thinTo(input, tolerance, true, &ignored))
            << tolerance;
    }
}

TEST(ToleranceThinner, RefusesMetresForAFileThatIsNotGeographic) {
    EXPECT_THROW(thinTo("# -b\n0\t0\n1\t100\n", 1, true), NotGeographicError);
}

}  // namespace
}  // namespace ostrivel::measure
