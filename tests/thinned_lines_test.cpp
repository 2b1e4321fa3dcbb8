// The kept points' room holds a segment's places as offsets within blocks of segments and its
// first line as what it lies beyond the least it could be: each read back must be what was
// told, across blocks, empty segments, long runs of other lines and points put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "validity/thinned_lines.h"

namespace ostrivel::validity {
namespace {

// What a segment was told, kept plainly.
struct Told {
    std::uint64_t firstKept = 0;
    std::uint64_t firstPoint = 0;
    std::uint64_t firstLine = 0;
    std::uint32_t inputPoints = 0;
    bool ring = false;
};

// Segment s has s % 7 points (so some have none), but segments 10 and 11 70,000 (more than two
// bytes count, and offsets beyond them in their block), keeps every other and its last, and
// its first point stands after s % 5 lines of other text, or after 300 or 70,000 now and then.
struct Built {
    ThinnedLines lines;
    std::vector<Told> told;
};

void build(Built& built, std::size_t segments) {
    std::uint64_t line = 1;
    std::uint64_t kept = 0;
    std::uint64_t read = 0;
    for (std::size_t s = 0; s < segments; ++s) {
        if (s > 0) {
            built.lines.startSegment();
            ++line;  // the header
        }
        line += s % 5 + (s % 61 == 3 ? 300 : 0) + (s % 97 == 5 ? 70000 : 0);
        const auto points = static_cast<std::uint32_t>(s == 10 || s == 11 ? 70000 : s % 7);
        Told told{kept, read, points > 0 ? line : 0, points, points >= 4};
        for (std::uint32_t p = 0; p < points; ++p) {
            const bool keep = p % 2 == 0 || p + 1 == points;
            built.lines.point({static_cast<double>(s), static_cast<double>(p)}, line++, keep);
            kept += keep ? 1 : 0;
            ++read;
        }
        if (told.ring) {
            built.lines.markRing();
        }
        built.told.push_back(told);
    }
    built.lines.finish();
}

void expectAsTold(const Built& built) {
    const ThinnedLines& lines = built.lines;
    ASSERT_EQ(lines.segmentCount(), built.told.size());
    for (std::size_t s = 0; s < built.told.size(); ++s) {
        const Told& told = built.told[s];
        SCOPED_TRACE(s);
        EXPECT_EQ(lines.firstKept(s), told.firstKept);
        EXPECT_EQ(lines.segment(s).firstKept, told.firstKept);
        EXPECT_EQ(lines.firstPoint(s), told.firstPoint);
        EXPECT_EQ(lines.segment(s).inputPoints, told.inputPoints);
        EXPECT_EQ(lines.segment(s).ring, told.ring);
        if (told.inputPoints > 0) {
            EXPECT_EQ(lines.firstLine(s), told.firstLine);
        }
        for (std::size_t i = told.firstKept; i < lines.segmentEnd(s); ++i) {
            EXPECT_EQ(lines.segmentOf(i), s);
        }
    }
}

TEST(ThinnedLines, TellsEverySegmentAsItWasToldAcrossBlocks) {
    for (const std::size_t segments :
         {std::size_t{1}, std::size_t{64}, std::size_t{65}, std::size_t{300}}) {
        SCOPED_TRACE(segments);
        Built built;
        build(built, segments);
        expectAsTold(built);
    }
}

// Points put back move the first kept point of every later segment, in every block.
TEST(ThinnedLines, PointsPutBackMoveTheSegmentsAfterThem) {
    Built built;
    build(built, 300);
    std::uint64_t added = 0;
    for (std::size_t s = 0; s < built.told.size(); ++s) {
        built.told[s].firstKept += added;
        // A segment of 5 or 6 points left out its second: it comes back.
        if (built.told[s].inputPoints >= 5) {
            built.lines.putBack(s, 1, {static_cast<double>(s), 1});
            ++added;
        }
    }
    built.lines.mergePutBack();
    EXPECT_GT(added, 64U);
    expectAsTold(built);
    for (std::size_t s = 0; s < built.told.size(); ++s) {
        if (built.told[s].inputPoints >= 5) {
            EXPECT_EQ(built.lines.ordinal(built.told[s].firstKept + 1), 1U) << s;
        }
    }
}

// Rewritten in place, segments keeping more points than before (which displace the next ones
// before they are taken), fewer, all, or the same, taken seven ahead of their puts, across
// blocks and the long segments: each holds what it was given, in order, and the places of all
// move with them.
TEST(ThinnedLines, ARewriteInPlaceKeepsWhatEachSegmentIsGiven) {
    Built built;
    build(built, 300);
    ThinnedLines::Rewrite rewrite(built.lines);
    std::vector<std::vector<ThinnedLines::KeptPoint>> given;
    std::uint64_t kept = 0;
    constexpr std::size_t kAhead = 7;
    for (std::size_t group = 0; group < built.told.size(); group += kAhead) {
        const std::size_t end = std::min(group + kAhead, built.told.size());
        std::vector<std::vector<ThinnedLines::KeptPoint>> old(end - group);
        for (std::size_t s = group; s < end; ++s) {
            rewrite.take(old[s - group]);
        }
        for (std::size_t s = group; s < end; ++s) {
            const std::uint32_t points = built.told[s].inputPoints;
            built.told[s].firstKept = kept;
            std::vector<ThinnedLines::KeptPoint> now;
            // Every point, only the ends, or the old ones, by turns.
            for (std::uint32_t p = 0; p < points; ++p) {
                if (s % 4 == 0 || p == 0 || p + 1 == points) {
                    now.push_back({p, {static_cast<double>(s), p + 0.5}});
                }
            }
            if (s % 4 >= 2) {
                now = old[s - group];
            }
            rewrite.put(now.data(), now.data() + now.size());
            given.push_back(now);
            kept += now.size();
        }
    }
    rewrite.finish();
    EXPECT_EQ(built.lines.pointCount(), kept);
    expectAsTold(built);
    for (std::size_t s = 0; s < given.size(); ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(built.lines.segmentEnd(s) - built.lines.firstKept(s), given[s].size());
        for (std::size_t k = 0; k < given[s].size(); ++k) {
            const std::size_t i = built.lines.firstKept(s) + k;
            EXPECT_EQ(built.lines.ordinal(i), given[s][k].ordinal);
            EXPECT_EQ(built.lines.at(i), given[s][k].at);
            EXPECT_EQ(built.lines.isPiece(i), k + 1 < given[s].size());
        }
    }
}

}  // namespace
}  // namespace ostrivel::validity
