// Neighbours keep one border: thinned to a distance, a position that several rings and lines
// share is kept by all of them or by none, every junction by all, the bound holds and every
// ring stays a ring; and, judged by GEOS, no polygon is made invalid, none overlaps another and
// their union opens no hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "deviation_check.h"
#include "mapgen_lines.h"
#include "measure/valid_thinning.h"
#include "memory_stream.h"
#include "temp_dir.h"
#include "thinning/position_source.h"
#ifdef OSTRIVEL_WITH_GEOS
#include "geos_coverage.h"
#endif

namespace ostrivel {
namespace {

using Point = std::pair<double, double>;
using Path = std::vector<Point>;
using Polygon = std::vector<Path>;  // a shell, then its holes, each closed

constexpr double kTolerance = 100;  // metres; 0.001 degree is 111 m here, near the equator

// From a to b with `between` points between: straight, or ragged, each point off the line by
// up to 0.003 degree in a fixed pattern, some of them nearer than the tolerance, and less near
// the ends, so that ragged paths from one corner never cross.
Path path(Point a, Point b, int between, bool ragged) {
    Path points{a};
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const double length = std::max(std::abs(dx), std::abs(dy));
    for (int i = 1; i <= between; ++i) {
        const double t = static_cast<double>(i) / (between + 1);
        const double taper = std::min(1.0, 4 * std::min(t, 1 - t));
        const double off = ragged ? 0.003 * taper * ((i * 37 % 17) - 8) / 8.0 : 0;
        points.emplace_back(a.first + t * dx - off * dy / length,
                            a.second + t * dy + off * dx / length);
    }
    points.push_back(b);
    return points;
}
Path ragged(Point a, Point b, int between = 60) {
    return path(a, b, between, true);
}
Path straight(Point a, Point b, int between = 3) {
    return path(a, b, between, false);
}
Path reversed(Path points) {
    std::reverse(points.begin(), points.end());
    return points;
}
// Paths joined end to start into a closed ring.
Path ringOf(const std::vector<Path>& paths) {
    Path ring;
    for (const Path& piece : paths) {
        ring.insert(ring.end(), piece.begin() + (ring.empty() ? 0 : 1), piece.end());
    }
    if (ring.front() != ring.back()) {
        ring.push_back(ring.front());
    }
    return ring;
}
// The closed ring started at its point k.
Path startingAt(Path ring, std::size_t k) {
    ring.pop_back();
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(k), ring.end());
    ring.push_back(ring.front());
    return ring;
}
// The cell [x0, x1] × [y0, y1] with its sides from `sides` where given (bottom, right, top,
// left, each running counterclockwise), straight elsewhere.
Path cell(double x0, double y0, double x1, double y1, const std::map<int, Path>& sides = {}) {
    const Point corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<Path> paths;
    for (int side = 0; side < 4; ++side) {
        const auto given = sides.find(side);
        paths.push_back(given != sides.end() ? given->second
                                             : straight(corners[side], corners[(side + 1) % 4]));
    }
    return ringOf(paths);
}

struct Coverage {
    const char* name;
    std::vector<Polygon> polygons;
    std::vector<Path> lines;
};

std::string pointLine(const Point& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f\t%.7f", p.first, p.second);
    return text;
}

std::string mapgenOf(const Coverage& coverage) {
    std::string text;
    const auto add = [&text](const Path& points) {
        text += "# -b\n";
        for (const Point& p : points) {
            text += pointLine(p) + "\n";
        }
    };
    for (const Polygon& polygon : coverage.polygons) {
        std::for_each(polygon.begin(), polygon.end(), add);
    }
    std::for_each(coverage.lines.begin(), coverage.lines.end(), add);
    return text;
}

std::string thinned(const std::string& input) {
    const testing::TempDir dir;
    MemorySource source(input);
    TextReader reader(source);
    MapgenPositions positions(reader, source, '.');
    MemorySink sink;
    TextWriter writer(sink);
    const ValidThinning result = ThinToValidTolerance(positions, writer, kTolerance, true, '.',
                                                      nullptr, nullptr, true, dir.file("out.dat"));
    writer.close();
    const validity::GeometryReport& report = *result.geometry;
    EXPECT_EQ(report.ringsCollapsed + report.ringsCrossingThemselves +
                  report.linesCrossingThemselves + report.segmentPairsMeeting,
              0U);
    return sink.bytes();
}

// How the output kept the shared positions of the input: those kept by some copies and not
// by others, and the junctions some copy left out. A copy is a place in a ring or line (a
// closed ring's last is its first); a junction where the copies' neighbours differ or a line
// ends.
struct SharedVerdict {
    std::size_t shared = 0;
    std::size_t parted = 0;
    std::size_t junctionsLeftOut = 0;
};

SharedVerdict judgeShared(const std::string& input, const std::string& output) {
    const auto in = testing::segmentLines(input);
    const auto out = testing::segmentLines(output);
    struct Copy {
        std::optional<std::set<std::string>> neighbours;
        bool kept;
    };
    std::map<std::string, std::vector<Copy>> copies;
    for (std::size_t s = 1; s < in.size(); ++s) {
        const auto& points = in[s];
        std::vector<bool> kept(points.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (s < out.size() && next < out[s].size() && out[s][next] == points[i]) {
                kept[i] = true;
                ++next;
            }
        }
        const bool ring = points.size() > 3 && points.front() == points.back();
        const std::size_t count = ring ? points.size() - 1 : points.size();
        for (std::size_t k = 0; k < count; ++k) {
            std::optional<std::set<std::string>> neighbours;
            if (ring) {
                neighbours = std::set<std::string>{points[(k + count - 1) % count], points[k + 1]};
            } else if (k > 0 && k + 1 < count) {
                neighbours = std::set<std::string>{points[k - 1], points[k + 1]};
            }
            copies[points[k]].push_back({neighbours, kept[k]});
        }
    }
    SharedVerdict verdict;
    for (const auto& entry : copies) {
        const std::vector<Copy>& held = entry.second;
        if (held.size() < 2) {
            continue;
        }
        ++verdict.shared;
        const bool junction = std::any_of(held.begin(), held.end(), [&](const Copy& c) {
            return !c.neighbours || c.neighbours != held.front().neighbours;
        });
        const auto kept =
            std::count_if(held.begin(), held.end(), [](const Copy& c) { return c.kept; });
        verdict.parted += kept > 0 && static_cast<std::size_t>(kept) < held.size() ? 1 : 0;
        verdict.junctionsLeftOut += junction && static_cast<std::size_t>(kept) < held.size();
    }
    return verdict;
}

// The exact rule and the bound: positions are shared, and each kept by all its copies or none,
// every junction by all; the output its input's lines, every left-out point within the bound.
testing::DeviationCheck expectOneBorderEach(const std::string& input, const std::string& output) {
    const SharedVerdict shared = judgeShared(input, output);
    EXPECT_GT(shared.shared, 0U);
    EXPECT_EQ(shared.parted, 0U);
    EXPECT_EQ(shared.junctionsLeftOut, 0U);
    const testing::DeviationCheck check = testing::checkDeviations(input, output);
    EXPECT_TRUE(check.subsequence);
    EXPECT_LE(check.largest, kTolerance);
    return check;
}

std::vector<Coverage> coverages() {
    const Path border = ragged({0.02, 0}, {0.02, 0.02});
    const Path left = cell(0, 0, 0.02, 0.02, {{1, border}});
    const Path right = cell(0.02, 0, 0.04, 0.02, {{3, reversed(border)}});
    // Three cells at a junction (0.02, 0.02): two below, one above both.
    const Path up = ragged({0, 0.02}, {0.02, 0.02});
    const Path along = ragged({0.02, 0.02}, {0.04, 0.02});
    const Path over =
        ringOf({reversed(along), reversed(up), straight({0, 0.02}, {0, 0.04}),
                straight({0, 0.04}, {0.04, 0.04}), straight({0.04, 0.04}, {0.04, 0.02})});
    // Four cells at a point.
    const Path downLow = ragged({0.02, 0}, {0.02, 0.02});
    const Path downHigh = ragged({0.02, 0.02}, {0.02, 0.04});
    const Path acrossLeft = ragged({0, 0.02}, {0.02, 0.02});
    const Path acrossRight = ragged({0.02, 0.02}, {0.04, 0.02});
    // An enclave filling a hole.
    const Path hole =
        ringOf({ragged({0.02, 0.02}, {0.04, 0.02}, 30), ragged({0.04, 0.02}, {0.04, 0.04}, 30),
                ragged({0.04, 0.04}, {0.02, 0.04}, 30), ragged({0.02, 0.04}, {0.02, 0.02}, 30)});
    // Four cells in a row, the outer two the parts of one MultiPolygon.
    const Path first = ragged({0.02, 0}, {0.02, 0.02});
    const Path middle = straight({0.03, 0}, {0.03, 0.02}, 10);
    const Path last = ragged({0.04, 0}, {0.04, 0.02});
    // A coastline's island cut into two tiles at x = 0.02: the cut is a straight stretch.
    const Path cut = straight({0.02, 0}, {0.02, 0.02}, 10);
    const Path westCoast = cell(0, 0, 0.02, 0.02,
                                {{0, ragged({0, 0}, {0.02, 0})},
                                 {1, cut},
                                 {2, ragged({0.02, 0.02}, {0, 0.02})},
                                 {3, ragged({0, 0.02}, {0, 0})}});
    const Path eastCoast = cell(0.02, 0, 0.04, 0.02,
                                {{0, ragged({0.02, 0}, {0.04, 0})},
                                 {1, ragged({0.04, 0}, {0.04, 0.02})},
                                 {2, ragged({0.04, 0.02}, {0.02, 0.02})},
                                 {3, reversed(cut)}});
    // A river that runs down the border from its 11th point, then leaves it, above both.
    Path river(border.begin() + 10, border.end());
    river.emplace_back(0.021, 0.03);
    river.emplace_back(0.025, 0.04);
    return {
        {"two squares with a ragged border", {{left}, {right}}, {}},
        {"three neighbours at a junction",
         {{cell(0, 0, 0.02, 0.02, {{1, border}, {2, reversed(up)}})},
          {cell(0.02, 0, 0.04, 0.02, {{2, reversed(along)}, {3, reversed(border)}})},
          {over}},
         {}},
        {"four at a point",
         {{cell(0, 0, 0.02, 0.02, {{1, downLow}, {2, reversed(acrossLeft)}})},
          {cell(0.02, 0, 0.04, 0.02, {{2, reversed(acrossRight)}, {3, reversed(downLow)}})},
          {cell(0, 0.02, 0.02, 0.04, {{0, acrossLeft}, {1, downHigh}})},
          {cell(0.02, 0.02, 0.04, 0.04, {{0, acrossRight}, {3, reversed(downHigh)}})}},
         {}},
        {"an enclave filling a hole, from another start the other way",
         {{cell(0, 0, 0.06, 0.06), reversed(hole)}, {startingAt(hole, 45)}},
         {}},
        {"a MultiPolygon whose parts touch different neighbours",
         {{cell(0, 0, 0.02, 0.02, {{1, first}})},
          {cell(0.02, 0, 0.03, 0.02, {{1, middle}, {3, reversed(first)}})},
          {cell(0.03, 0, 0.04, 0.02, {{1, last}, {3, reversed(middle)}})},
          {cell(0.04, 0, 0.06, 0.02, {{3, reversed(last)}})}},
         {}},
        {"a border that is one straight piece",
         {{cell(0, 0, 0.02, 0.02, {{1, straight({0.02, 0}, {0.02, 0.02}, 40)}})},
          {cell(0.02, 0, 0.04, 0.02, {{3, straight({0.02, 0.02}, {0.02, 0}, 40)}})}},
         {}},
        {"rings that start inside the border and run opposite ways",
         {{startingAt(left, 30)}, {reversed(startingAt(right, 50))}},
         {}},
        {"a river that follows a border for a stretch", {{left}, {right}}, {river}},
        {"tiles of a coastline sharing their cut", {{westCoast}, {eastCoast}}, {}},
    };
}

TEST(SharedBorders, NeighboursKeepOneBorderThinnedOnce) {
    for (const Coverage& coverage : coverages()) {
        SCOPED_TRACE(coverage.name);
        const std::string input = mapgenOf(coverage);
        const std::string output = thinned(input);
        const testing::DeviationCheck check = expectOneBorderEach(input, output);
        EXPECT_LT(check.pointsKept,
                  static_cast<std::size_t>(std::count(input.begin(), input.end(), '\t')));
        const auto out = testing::segmentPoints(output);
        std::size_t s = 1;
        std::vector<Polygon> before;
        std::vector<Polygon> after;
        for (const Polygon& polygon : coverage.polygons) {
            before.emplace_back();
            after.emplace_back();
            for (const Path& ring : polygon) {
                EXPECT_GE(out[s].size(), 4U) << "ring " << s;
                before.back().push_back(ring);
                after.back().push_back(out[s++]);
            }
        }
#ifdef OSTRIVEL_WITH_GEOS
        testing::GeosCoverage geos;
        const testing::CoverageVerdict verdict = geos.judge(before, after);
        EXPECT_EQ(verdict.polygonsMadeInvalid, 0U);
        EXPECT_LE(verdict.overlapArea, 1e-9 * verdict.area);
        EXPECT_EQ(verdict.newHoles, 0U);
        EXPECT_FALSE(verdict.unionFailed);
#endif
    }
}

// A ring repeated whole, from another start and the other way: one border with no junction,
// thinned once, so that both copies keep the same positions.
TEST(SharedBorders, ARingRepeatedWholeKeepsTheSamePositionsInEveryCopy) {
    const Path ring = cell(0, 0, 0.02, 0.02,
                           {{0, ragged({0, 0}, {0.02, 0})}, {2, ragged({0.02, 0.02}, {0, 0.02})}});
    const std::string input = mapgenOf({"twice", {{ring}, {reversed(startingAt(ring, 70))}}, {}});
    const std::string output = thinned(input);
    EXPECT_EQ(judgeShared(input, output).parted, 0U);
    const auto out = testing::segmentPoints(output);
    ASSERT_EQ(out.size(), 3U);
    std::set<Point> first(out[1].begin(), out[1].end());
    std::set<Point> second(out[2].begin(), out[2].end());
    EXPECT_EQ(first, second);
    EXPECT_LT(first.size(), ring.size() / 2);
    EXPECT_LE(testing::checkDeviations(input, output).largest, kTolerance);
}

// Random coverages: cells of a grid with ragged sides of random lengths, some cells left out,
// each ring started at a random place and run either way, with lines along some sides: every
// position shared is kept by all its copies or by none, every junction by all, within the bound.
TEST(SharedBorders, RandomCoveragesKeepEveryBorderWhole) {
    constexpr int kCells = 5;
    constexpr double kSize = 0.02;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto between = [&random] { return static_cast<int>(5 + random() % 40); };
        // The sides, each made once: rows of bottoms, then columns of lefts.
        std::vector<Path> across;
        std::vector<Path> up;
        for (int row = 0; row <= kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                const Point a{column * kSize, row * kSize};
                const Point b{(column + 1) * kSize, row * kSize};
                across.push_back(row == 0 || row == kCells ? straight(a, b)
                                                           : ragged(a, b, between()));
            }
        }
        for (int column = 0; column <= kCells; ++column) {
            for (int row = 0; row < kCells; ++row) {
                const Point a{column * kSize, row * kSize};
                const Point b{column * kSize, (row + 1) * kSize};
                up.push_back(column == 0 || column == kCells ? straight(a, b)
                                                             : ragged(a, b, between()));
            }
        }
        Coverage coverage{"random", {}, {}};
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                if (random() % 4 == 0) {
                    continue;
                }
                const auto side = [](const std::vector<Path>& sides, int line,
                                     int along) -> const Path& {
                    return sides[static_cast<std::size_t>(line) * kCells +
                                 static_cast<std::size_t>(along)];
                };
                const Path& bottom = side(across, row, column);
                const Path& top = side(across, row + 1, column);
                const Path& left = side(up, column, row);
                const Path& right = side(up, column + 1, row);
                Path ring = ringOf({bottom, right, reversed(top), reversed(left)});
                ring = startingAt(ring, random() % (ring.size() - 1));
                coverage.polygons.push_back({random() % 2 == 0 ? ring : reversed(ring)});
                if (random() % 5 == 0) {
                    coverage.lines.push_back(bottom);  // a river along its bottom
                }
            }
        }
        const std::string input = mapgenOf(coverage);
        expectOneBorderEach(input, thinned(input));
    }
}

}  // namespace
}  // namespace ostrivel
