// Which positions neighbours share, found in bounded memory: a border's points where every copy
// lies between the same two neighbours, junctions where they part or a line ends, whatever the
// direction a ring runs in or where it starts, and the same when the copies spill to disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "mapgen_lines.h"
#include "measure/shared_point_digests.h"
#include "measure/shared_points.h"
#include "support/memory_stream.h"
#include "temp_dir.h"
#include "thinning/closed_ring.h"
#include "thinning/position_source.h"
#include "thinning/ratio_thinning.h"

namespace ostrivel {
namespace {

std::string kindsIn(SharedPoints shared, std::uint64_t points) {
    std::string kinds;
    for (std::uint64_t index = 0; index < points; ++index) {
        const PointKind kind = shared.kindAt(index);
        kinds += kind == PointKind::Alone ? '.' : kind == PointKind::Border ? 'b' : 'J';
    }
    return kinds;
}

// The kind of each position of `mapgen` in reading order: '.' alone, 'b' on a border, 'J' a
// junction; a closed ring's last position, which is its first and has no kind of its own,
// reads '.'.
std::string kindsOf(const std::string& mapgen, std::size_t budgetBytes = std::size_t{1} << 20) {
    const testing::TempDir dir;
    MemorySource source(mapgen);
    TextReader reader(source);
    MapgenPositions positions(reader, source, '.');
    SharedPointFinder finder('.', dir.file("out.dat"), budgetBytes);
    const ThinSummary summary = positions.read(finder, nullptr);
    return kindsIn(finder.finish(), summary.pointsRead);
}

// The same found by digests, as a run to a distance finds them.
std::string kindsByDigests(const std::string& mapgen) {
    const testing::TempDir dir;
    SharedPointDigests digests(dir.file("out.dat"));
    const auto lines = testing::segmentLines(mapgen);
    const auto points = testing::segmentPoints(mapgen);
    std::uint64_t count = 0;
    for (std::size_t s = 0; s < lines.size(); ++s) {
        for (const auto& [x, y] : points[s]) {
            digests.add({x, y});
        }
        count += points[s].size();
        digests.endSegment(!lines[s].empty() &&
                           IsClosedRing(s > 0, lines[s].size(), lines[s].front(), lines[s].back()));
    }
    return kindsIn(digests.finish(), count);
}

// A segment of "x y" pairs.
std::string segment(const std::vector<std::pair<double, double>>& points) {
    std::string text = "# -b\n";
    for (const auto& [x, y] : points) {
        text += std::to_string(x) + "\t" + std::to_string(y) + "\n";
    }
    return text;
}

struct KindsCase {
    const char* name;
    std::string mapgen;
    std::string kinds;
};

TEST(SharedPoints, TellsBordersFromJunctionsByTheCopiesNeighbours) {
    const std::string left = segment({{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}, {0, 0}});
    const KindsCase cases[] = {
        {"a coastline that shares nothing", segment({{0, 0}, {1, 0}, {2, 1}, {3, 1}}), "...."},
        {"two squares sharing a ragged border: its inside a border, its ends junctions",
         left + segment({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0.5}, {1, 0}}), ".JbJ..J..Jb."},
        {"the same neighbour starting inside the border, running the other way",
         left + segment({{1, 0.5}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 0.5}}), ".JbJ..bJ..J."},
        {"a ring repeated whole, from another start and the other way: all one border",
         segment({{0, 0}, {1, 0}, {1, 1}, {0, 0}}) + segment({{1, 1}, {1, 0}, {0, 0}, {1, 1}}),
         "bbb.bbb."},
        {"a line that ends on a ring: a junction in both",
         segment({{0, 0}, {2, 0}, {2, 2}, {0, 0}}) + segment({{2, 2}, {3, 3}}), "..J.J."},
        {"a line that follows a ring for a stretch",
         segment({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}) +
             segment({{5, -1}, {4, 0}, {4, 4}, {5, 5}}),
         ".JJ...JJ."},
        {"minus zero is zero", segment({{0, 1}, {1, 1}}) + "# -b\n-0\t1\n2\t2\n", "J.J."},
    };
    for (const KindsCase& c : cases) {
        EXPECT_EQ(kindsOf(c.mapgen), c.kinds) << c.name;
        EXPECT_EQ(kindsByDigests(c.mapgen), c.kinds) << c.name;
    }
}

struct PartedCase {
    const char* name;
    std::string mapgen;
    int ratio;
    std::uint64_t parted;
    std::uint64_t firstLine;
};

// A ratio keeps each segment's points by their order, so the copies of a shared position can
// differ: each such position counts once, at its first line.
TEST(SharedPoints, CountsThePositionsARatioKeepsOnOneSideOnly) {
    const std::string ring = segment({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    const PartedCase cases[] = {
        {"two squares sharing a ragged border",
         segment({{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}, {0, 0}}) +
             segment({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0.5}, {1, 0}}),
         2, 1, 3},
        {"a ring repeated whole", ring + ring, 2, 0, 0},
        {"the same where the count running on keeps another point", ring + ring, 3, 1, 4},
    };
    for (const PartedCase& c : cases) {
        const testing::TempDir dir;
        MemorySource source(c.mapgen);
        TextReader reader(source);
        MapgenPositions positions(reader, source, '.');
        SharedPointFinder finder('.', dir.file("out.dat"));
        RatioThinning thinning(c.ratio, finder);
        positions.read(thinning, nullptr);
        const SharedPoints shared = finder.finish();
        EXPECT_EQ(shared.parted(), c.parted) << c.name;
        EXPECT_EQ(shared.firstPartedLine(), c.firstLine) << c.name;
    }
}

// A grid of squares, each a ring of its own with sides shared with its neighbours.
std::string gridOf(int cells) {
    std::string grid;
    const int steps = 5;  // points along each side
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            std::vector<std::pair<double, double>> ring;
            const auto side = [&](double x0, double y0, double dx, double dy) {
                for (int s = 0; s < steps; ++s) {
                    ring.emplace_back(x0 + dx * s / steps, y0 + dy * s / steps);
                }
            };
            side(column, row, 1, 0);
            side(column + 1, row, 0, 1);
            side(column + 1, row + 1, -1, 0);
            side(column, row + 1, 0, -1);
            ring.push_back(ring.front());
            grid += segment(ring);
        }
    }
    return grid;
}

// Far more copies than the smallest budget holds: every block sorted on disk and merged gives
// what one block in memory gives; and the digests, spilled from every bucket of a grid of
// 300,000 points, give the same.
TEST(SharedPoints, FindsTheSameWhenTheCopiesSpillToDisk) {
    const std::string grid = gridOf(12);
    const std::string inMemory = kindsOf(grid);
    EXPECT_EQ(kindsOf(grid, 1), inMemory);
    EXPECT_NE(inMemory.find('b'), std::string::npos);
    EXPECT_NE(inMemory.find('J'), std::string::npos);
    const std::string large = gridOf(120);
    EXPECT_EQ(kindsByDigests(large), kindsOf(large));
}

// Random coverages: cells of a grid, some left out, each ring started at a random place and
// run either way, with lines along some sides; the kinds the finder gives, its copies spilled
// in the smallest blocks, are those of a model that holds every copy in memory.
TEST(SharedPoints, AgreesWithAModelOnRandomCoverages) {
    using Point = std::pair<double, double>;
    constexpr int kCells = 6;
    constexpr int kSteps = 4;  // quarters, exact in a double and in the text
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::vector<std::pair<std::vector<Point>, bool>> pieces;  // points, and whether a ring
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                if (random() % 4 == 0) {
                    continue;
                }
                std::vector<Point> ring;
                for (int side = 0; side < 4; ++side) {
                    for (int s = 0; s < kSteps; ++s) {
                        const double t = static_cast<double>(s) / kSteps;
                        const double x = column;
                        const double y = row;
                        const double along[4][2] = {
                            {x + t, y}, {x + 1, y + t}, {x + 1 - t, y + 1}, {x, y + 1 - t}};
                        ring.emplace_back(along[side][0], along[side][1]);
                    }
                }
                const auto start = static_cast<std::ptrdiff_t>(random() % ring.size());
                std::rotate(ring.begin(), ring.begin() + start, ring.end());
                if (random() % 2 == 0) {
                    std::reverse(ring.begin(), ring.end());
                }
                ring.push_back(ring.front());
                pieces.emplace_back(ring, true);
                if (random() % 3 == 0) {
                    // A line along the cell's bottom, from a corner.
                    std::vector<Point> line;
                    for (int s = 0; s <= kSteps; ++s) {
                        line.emplace_back(column + static_cast<double>(s) / kSteps, row);
                    }
                    pieces.emplace_back(line, false);
                }
            }
        }
        std::string mapgen;
        std::map<Point, std::vector<std::optional<std::set<Point>>>> copies;
        for (const auto& [points, ring] : pieces) {
            mapgen += segment(points);
            const std::size_t count = ring ? points.size() - 1 : points.size();
            for (std::size_t k = 0; k < count; ++k) {
                std::optional<std::set<Point>> neighbours;
                if (ring) {
                    neighbours = std::set<Point>{points[(k + count - 1) % count], points[k + 1]};
                } else if (k > 0 && k + 1 < count) {
                    neighbours = std::set<Point>{points[k - 1], points[k + 1]};
                }
                copies[points[k]].push_back(neighbours);
            }
        }
        std::string expected;
        for (const auto& [points, ring] : pieces) {
            for (std::size_t k = 0; k < points.size(); ++k) {
                const auto& held = copies[points[k]];
                const bool border = std::all_of(held.begin(), held.end(), [&](const auto& n) {
                    return n && n == held.front();
                });
                expected += ring && k + 1 == points.size() ? '.'
                            : held.size() < 2              ? '.'
                            : border                       ? 'b'
                                                           : 'J';
            }
        }
        EXPECT_EQ(kindsOf(mapgen, 1), expected) << "seed " << seed;
        EXPECT_EQ(kindsByDigests(mapgen), expected) << "seed " << seed;
    }
}

}  // namespace
}  // namespace ostrivel
