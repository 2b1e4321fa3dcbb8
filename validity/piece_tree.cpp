#include "piece_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace ostrivel::validity {
namespace {

// Beyond a float's range a coordinate still has a box: one that reaches to infinity.
constexpr double kFloatLargest = std::numeric_limits<float>::max();

float below(double value) {
    if (!(value < kFloatLargest)) {
        return std::numeric_limits<float>::max();
    }
    if (value < -kFloatLargest) {
        return -std::numeric_limits<float>::infinity();
    }
    const auto rounded = static_cast<float>(value);
    return static_cast<double>(rounded) <= value
               ? rounded
               : std::nextafter(rounded, -std::numeric_limits<float>::infinity());
}

float above(double value) {
    if (!(value > -kFloatLargest)) {
        return std::numeric_limits<float>::lowest();
    }
    if (value > kFloatLargest) {
        return std::numeric_limits<float>::infinity();
    }
    const auto rounded = static_cast<float>(value);
    return static_cast<double>(rounded) >= value
               ? rounded
               : std::nextafter(rounded, std::numeric_limits<float>::infinity());
}

Box joined(const Box& a, const Box& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

// The place of (x, y) along a Hilbert curve over a 65536 × 65536 grid (Warren's method, as
// flatbush has it).
std::uint32_t hilbertIndex(std::uint32_t x, std::uint32_t y) {
    std::uint32_t a = x ^ y;
    std::uint32_t b = 0xFFFF ^ a;
    std::uint32_t c = 0xFFFF ^ (x | y);
    std::uint32_t d = x & (y ^ 0xFFFF);
    std::uint32_t A = a | (b >> 1);
    std::uint32_t B = (a >> 1) ^ a;
    std::uint32_t C = ((c >> 1) ^ (b & (d >> 1))) ^ c;
    std::uint32_t D = ((a & (c >> 1)) ^ (d >> 1)) ^ d;
    a = A;
    b = B;
    c = C;
    d = D;
    A = ((a & (a >> 2)) ^ (b & (b >> 2)));
    B = ((a & (b >> 2)) ^ (b & ((a ^ b) >> 2)));
    C ^= ((a & (c >> 2)) ^ (b & (d >> 2)));
    D ^= ((b & (c >> 2)) ^ ((a ^ b) & (d >> 2)));
    a = A;
    b = B;
    c = C;
    d = D;
    A = ((a & (a >> 4)) ^ (b & (b >> 4)));
    B = ((a & (b >> 4)) ^ (b & ((a ^ b) >> 4)));
    C ^= ((a & (c >> 4)) ^ (b & (d >> 4)));
    D ^= ((b & (c >> 4)) ^ ((a ^ b) & (d >> 4)));
    a = A;
    b = B;
    c = C;
    d = D;
    C ^= ((a & (c >> 8)) ^ (b & (d >> 8)));
    D ^= ((b & (c >> 8)) ^ ((a ^ b) & (d >> 8)));
    a = C ^ (C >> 1);
    b = D ^ (D >> 1);
    std::uint32_t i0 = x ^ y;
    std::uint32_t i1 = b | (0xFFFF ^ (i0 | a));
    i0 = (i0 | (i0 << 8)) & 0x00FF00FF;
    i0 = (i0 | (i0 << 4)) & 0x0F0F0F0F;
    i0 = (i0 | (i0 << 2)) & 0x33333333;
    i0 = (i0 | (i0 << 1)) & 0x55555555;
    i1 = (i1 | (i1 << 8)) & 0x00FF00FF;
    i1 = (i1 | (i1 << 4)) & 0x0F0F0F0F;
    i1 = (i1 | (i1 << 2)) & 0x33333333;
    i1 = (i1 | (i1 << 1)) & 0x55555555;
    return (i1 << 1) | i0;
}

// The box of the pieces [first, end), all of one segment.
Box boxOfRun(const ThinnedLines& lines, std::size_t first, std::size_t end) {
    Vertex low = lines.at(first);
    Vertex high = low;
    for (std::size_t i = first + 1; i <= end; ++i) {
        const Vertex& at = lines.at(i);
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    return BoxAround(low, high);
}

// A place from 0 to 1 on the Hilbert grid's 65,536; an infinite extent leaves none, and takes
// the first.
std::uint32_t gridPlace(double place) {
    return place >= 0 && place <= 1 ? static_cast<std::uint32_t>(place * 65535) : 0;
}

// A side of a box in steps of its parent's from `low` to `high`, a step outwards more so that
// no rounding brings it inside; the whole parent where it has no finite extent.
std::uint16_t toSteps(float side, float low, float high, bool upper) {
    const double extent = static_cast<double>(high) - low;
    if (!(extent > 0) || !std::isfinite(extent)) {
        return upper ? PieceTree::kSteps : 0;
    }
    const double steps = (static_cast<double>(side) - low) / extent * PieceTree::kSteps;
    const double rounded = upper ? std::ceil(steps) + 1 : std::floor(steps) - 1;
    return static_cast<std::uint16_t>(std::clamp(rounded, 0.0, double{PieceTree::kSteps}));
}

// The side back from its steps, rounded outwards; the parent's own at either end.
float fromSteps(std::uint16_t steps, float low, float high, bool upper) {
    if (steps == 0) {
        return low;
    }
    if (steps == PieceTree::kSteps) {
        return high;
    }
    const double side =
        low + (static_cast<double>(high) - low) * (static_cast<double>(steps) / PieceTree::kSteps);
    return upper ? above(side) : below(side);
}

}  // namespace

Box BoxAround(const Vertex& a, const Vertex& b) {
    return {below(std::min(a.x, b.x)), below(std::min(a.y, b.y)), above(std::max(a.x, b.x)),
            above(std::max(a.y, b.y))};
}

PieceTree::PieceTree(const ThinnedLines& lines) {
    // A leaf never reaches across two segments, which may lie far apart.
    std::size_t count = 0;
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const std::size_t pieces = lines.segmentEnd(s) - lines.firstKept(s);
        count += pieces > 1 ? (pieces - 1 + kLeafPieces - 1) / kLeafPieces : 0;
    }
    leaves_.reserve(count);
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const std::size_t last = lines.segmentEnd(s);
        for (std::size_t first = lines.firstKept(s); first + 1 < last; first += kLeafPieces) {
            const std::size_t end = std::min(first + kLeafPieces, last - 1);
            leaves_.push_back((std::uint64_t{first} << kSizeBits) | (end - first));
        }
    }
    if (leaves_.empty()) {
        return;
    }
    sortLeaves(lines);
    buildLevels(lines);
}

// Puts the leaves in the order of their centres along a Hilbert curve, their boxes worked out
// as they are needed rather than held: the sort's keys and order are what it holds beside them.
void PieceTree::sortLeaves(const ThinnedLines& lines) {
    const std::size_t count = leaves_.size();
    const auto boxOf = [this, &lines](std::size_t leaf) {
        return boxOfRun(lines, firstPiece(leaf), endPiece(leaf));
    };
    Box all = boxOf(0);
    for (std::size_t leaf = 1; leaf < count; ++leaf) {
        all = joined(all, boxOf(leaf));
    }
    const double width = std::max(static_cast<double>(all.maxX) - all.minX, 1e-300);
    const double height = std::max(static_cast<double>(all.maxY) - all.minY, 1e-300);
    std::vector<std::uint32_t> order(count);
    {
        std::vector<std::uint32_t> keys(count);
        for (std::size_t leaf = 0; leaf < count; ++leaf) {
            const Box box = boxOf(leaf);
            const double x = ((static_cast<double>(box.minX) + box.maxX) / 2 - all.minX) / width;
            const double y = ((static_cast<double>(box.minY) + box.maxY) / 2 - all.minY) / height;
            keys[leaf] = hilbertIndex(gridPlace(x), gridPlace(y));
        }
        std::iota(order.begin(), order.end(), 0U);
        // Stable, so that equal keys keep the lines' order on every platform.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    }
    // In place, cycle by cycle: a second copy of the leaves would cost as much as the order.
    std::vector<bool> placed(count);
    for (std::size_t start = 0; start < count; ++start) {
        if (placed[start]) {
            continue;
        }
        const std::uint64_t first = leaves_[start];
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = order[at];
            if (from == start) {
                leaves_[at] = first;
                break;
            }
            leaves_[at] = leaves_[from];
            at = from;
        }
    }
}

// The leaves' boxes, sixteen at a time, each group's joined into its parent's and kept in
// steps of it; then the levels above, each node's box the join of its children's.
void PieceTree::buildLevels(const ThinnedLines& lines) {
    const std::size_t leaves = leaves_.size();
    std::size_t nodes = 0;
    std::size_t levels = 0;
    for (std::size_t level = leaves; level > 1 || levels == 0; ++levels) {
        level = (level + kNodeChildren - 1) / kNodeChildren;
        nodes += level;
    }
    // Exactly: a vector that outgrows its room holds its boxes twice for a moment.
    nodes_.reserve(nodes);
    leafBoxes_.reserve(leaves);
    levelStarts_.push_back(0);
    std::array<Box, kNodeChildren> group;
    for (std::size_t first = 0; first < leaves; first += kNodeChildren) {
        const std::size_t count = std::min(kNodeChildren, leaves - first);
        Box parent = group[0] = boxOfRun(lines, firstPiece(first), endPiece(first));
        for (std::size_t i = 1; i < count; ++i) {
            group[i] = boxOfRun(lines, firstPiece(first + i), endPiece(first + i));
            parent = joined(parent, group[i]);
        }
        nodes_.push_back(parent);
        for (std::size_t i = 0; i < count; ++i) {
            leafBoxes_.push_back(stepsOf(group[i], parent));
        }
    }
    for (std::size_t start = 0, count = nodes_.size(); count > 1;) {
        const std::size_t next = nodes_.size();
        for (std::size_t i = 0; i < count; i += kNodeChildren) {
            Box box = nodes_[start + i];
            for (std::size_t j = i + 1; j < std::min(i + kNodeChildren, count); ++j) {
                box = joined(box, nodes_[start + j]);
            }
            nodes_.push_back(box);
        }
        levelStarts_.push_back(next);
        start = next;
        count = nodes_.size() - next;
    }
}

PieceTree::StepBox PieceTree::stepsOf(const Box& box, const Box& parent) {
    return {toSteps(box.minX, parent.minX, parent.maxX, false),
            toSteps(box.minY, parent.minY, parent.maxY, false),
            toSteps(box.maxX, parent.minX, parent.maxX, true),
            toSteps(box.maxY, parent.minY, parent.maxY, true)};
}

Box PieceTree::leafBox(std::size_t leaf) const {
    const Box& parent = nodes_[leaf / kNodeChildren];
    const StepBox& steps = leafBoxes_[leaf];
    return {fromSteps(steps.minX, parent.minX, parent.maxX, false),
            fromSteps(steps.minY, parent.minY, parent.maxY, false),
            fromSteps(steps.maxX, parent.minX, parent.maxX, true),
            fromSteps(steps.maxY, parent.minY, parent.maxY, true)};
}

}  // namespace ostrivel::validity
