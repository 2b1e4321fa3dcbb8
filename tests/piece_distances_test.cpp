// Each kernel measures many points as Piece::distanceTo measures one, to the last bit.
#include "measure/piece_distances.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ostrivel::measure {
namespace {

struct KernelCase {
    const char* name = "";
    Coordinates a;
    Coordinates b;
    bool metres = true;
};

// Points beside, before and past the piece, across the antimeridian either way, and on it.
const std::vector<Coordinates> kPoints = {
    {0.5, 0.5},   {-1, 0},      {3, 2},      {179.5, 10}, {-179.5, 10}, {180, -3},
    {-180, 89.9}, {0.25, -0.1}, {1e-9, 0},   {359, 45},   {-359, -45},  {2, 2},
    {1, 1},       {0, 0},       {-0.5, 1.5}, {90, 60},    {10.125, 3},
};

const KernelCase kCases[] = {
    {"a right angle", {0, 0}, {2, 2}, true},
    {"a chord across the antimeridian", {179, 10}, {-179, 10}, true},
    {"a zero-length chord", {1, 1}, {1, 1}, true},
    {"a chord far north", {-10, 89}, {10, 89.5}, true},
    {"a planar chord", {0, 0}, {2, 2}, false},
    {"a planar zero-length chord", {3, 2}, {3, 2}, false},
};

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(PieceDistances, EveryKernelMeasuresAsOnePointAtATime) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Coordinates& p : kPoints) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    xs.resize(kPoints.size() + kPieceLanes);
    ys.resize(kPoints.size() + kPieceLanes);
    for (const KernelCase& c : kCases) {
        const Piece piece =
            c.metres ? GeographicPiece(c.a, c.b, LatitudeCosine(c.a)) : PlanarPiece(c.a, c.b);
        for (const scan::InstructionSet set : scan::UsableInstructionSets()) {
            // Every count, so that each kernel's last lanes meet every point.
            for (std::size_t count = 1; count <= kPoints.size(); ++count) {
                std::vector<double> distances(count + kPieceLanes);
                const std::size_t from = kPoints.size() - count;
                PieceDistancesFor(set)(piece, &xs[from], &ys[from], count, distances.data());
                for (std::size_t i = 0; i < count; ++i) {
                    EXPECT_TRUE(sameBits(distances[i], piece.distanceTo(kPoints[from + i])))
                        << c.name << ", " << scan::NameOf(set) << ", point " << from + i << ": "
                        << distances[i] << " against " << piece.distanceTo(kPoints[from + i]);
                }
            }
        }
    }
}

// The gaps of a block, each measured against its own piece, as the survey measures them: one
// point alone, several, a gap with no point kept before it (a = b), and fours of one length,
// which a kernel may measure side by side, across the antimeridian too, where it may not.
TEST(PieceDistances, EveryGapKernelMeasuresEachGapAgainstItsOwnPiece) {
    struct GapsCase {
        const char* name;
        std::vector<Gap> gaps;
    };
    const GapsCase cases[] = {
        {"lengths mixed", {{0, 2, 1}, {2, 7, 3}, {9, 9, 8}, {9, 11, 10}, {11, 16, 12}}},
        {"four of one point and one more",
         {{0, 2, 1}, {11, 13, 12}, {12, 14, 13}, {13, 15, 14}, {14, 16, 15}}},
        {"four of two points", {{0, 3, 1}, {11, 14, 12}, {12, 15, 13}, {13, 16, 14}}},
        {"four across the antimeridian", {{2, 4, 3}, {3, 5, 4}, {4, 6, 5}, {5, 7, 6}}},
        {"four beyond a longitude's half turn", {{8, 10, 9}, {9, 11, 10}, {0, 2, 1}, {1, 3, 2}}},
        {"four with no point kept before them", {{1, 1, 0}, {3, 3, 2}, {12, 12, 11}, {14, 14, 13}}},
    };
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> cosines;
    for (const Coordinates& p : kPoints) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        cosines.push_back(LatitudeCosine(p));
    }
    xs.resize(kPoints.size() + kPieceLanes);
    ys.resize(kPoints.size() + kPieceLanes);
    cosines.resize(kPoints.size() + kPieceLanes);
    for (const GapsCase& c : cases) {
        for (const bool metres : {true, false}) {
            for (const scan::InstructionSet set : scan::UsableInstructionSets()) {
                std::vector<double> distances(4 * kPoints.size() + kPieceLanes);
                GapDistancesFor(set)({xs.data(), ys.data(), cosines.data()}, c.gaps.data(),
                                     c.gaps.size(), metres, distances.data());
                std::size_t at = 0;
                for (const Gap& gap : c.gaps) {
                    const Coordinates& a = kPoints[gap.a];
                    const Piece piece = metres ? GeographicPiece(a, kPoints[gap.b], cosines[gap.a])
                                               : PlanarPiece(a, kPoints[gap.b]);
                    for (std::size_t i = gap.from; i < gap.b; ++i, ++at) {
                        EXPECT_TRUE(sameBits(distances[at], piece.distanceTo(kPoints[i])))
                            << c.name << ", " << scan::NameOf(set)
                            << (metres ? ", metres" : ", units") << ", point " << i;
                    }
                }
            }
        }
    }
}

// Within two ulps of the cosine worked out in a wider type, at every latitude: near the poles too,
// where the cosine of the latitude in radians would lose digits.
TEST(LatitudeCosine, LiesWithinTwoUlpsOfTheTrueCosine) {
    const auto ulpsApart = [](double a, double b) {
        const auto bitsA = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(a));
        const auto bitsB = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(b));
        return bitsA > bitsB ? bitsA - bitsB : bitsB - bitsA;
    };
    const auto trueCosine = [](double latitude) {
        const long double pi = 3.141592653589793238462643383279502884L;
        const long double toPole = 90 - std::fabs(static_cast<long double>(latitude));
        return static_cast<double>(std::sin(toPole * pi / 180));
    };
    std::vector<double> latitudes = {
        0,     1e-9,       41.6931, 44.999999999, 45,  45.000000001, 83.1294728008,
        89.99, 89.9999999, 90,      -90,          -45, -0.5};
    for (int i = -900000; i <= 900000; i += 7) {
        latitudes.push_back(i / 10000.0);
    }
    for (const double latitude : latitudes) {
        EXPECT_LE(ulpsApart(LatitudeCosine({0, latitude}), trueCosine(latitude)), 2) << latitude;
    }
}

}  // namespace
}  // namespace ostrivel::measure
