#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "thinned_lines.h"

namespace ostrivel::validity {

// An axis-aligned box.
template <typename Number>
struct BasicBox {
    Number minX = 0;
    Number minY = 0;
    Number maxX = 0;
    Number maxY = 0;
    bool overlaps(const BasicBox& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

// A box in single precision, rounded outwards, so that it holds whatever the doubles inside
// it hold and takes half the room: the index's.
using Box = BasicBox<float>;

// The box around the piece a–b.
Box BoxAround(const Vertex& a, const Vertex& b);

// An index over the pieces of thinned lines: a packed R-tree (Hilbert-sorted, 16 children a
// node) whose leaves are runs of up to kLeafPieces pieces of one segment, numbered in the
// tree's order. A coastline's consecutive pieces lie close together, so a run's box is tight,
// and only the runs are stored, not the pieces: 8 bytes a run for its place and 16 for its box,
// about 3 bytes a piece on a long segment.
class PieceTree {
public:
    static constexpr std::size_t kLeafPieces = 8;
    static constexpr std::size_t kNodeChildren = 16;

    explicit PieceTree(const ThinnedLines& lines);

    std::size_t leafCount() const { return leaves_.size(); }
    const Box& leafBox(std::size_t leaf) const { return nodes_[leaf]; }
    // The pieces a leaf holds, by their first kept points: [firstPiece, endPiece).
    std::size_t firstPiece(std::size_t leaf) const { return leaves_[leaf] >> kSizeBits; }
    std::size_t endPiece(std::size_t leaf) const {
        return firstPiece(leaf) + (leaves_[leaf] & ((1U << kSizeBits) - 1));
    }
    // Calls `visit` with every leaf whose box overlaps `box`.
    template <typename Visit>
    void forEachLeafOver(const Box& box, const Visit& visit) const;

private:
    static constexpr unsigned kSizeBits = 4;  // of a leaf's place: its pieces

    void sortLeaves(const ThinnedLines& lines);
    void buildLevels(const ThinnedLines& lines);

    std::vector<std::uint64_t> leaves_;  // first piece and count, in the tree's order
    std::vector<Box> nodes_;             // the levels, the leaves' first
    std::vector<std::size_t> levelStarts_;
};

template <typename Visit>
void PieceTree::forEachLeafOver(const Box& box, const Visit& visit) const {
    if (nodes_.empty()) {
        return;
    }
    struct Place {
        std::size_t level;
        std::size_t index;  // within the level
    };
    // At most 15 siblings wait on each level of a tree of 2^64 leaves.
    std::array<Place, 16 * 17> stack;
    std::size_t waiting = 0;
    stack[waiting++] = {levelStarts_.size() - 1, 0};
    while (waiting > 0) {
        const Place place = stack[--waiting];
        if (!nodes_[levelStarts_[place.level] + place.index].overlaps(box)) {
            continue;
        }
        if (place.level == 0) {
            visit(place.index);
            continue;
        }
        const std::size_t below = place.level - 1;
        const std::size_t levelSize = levelStarts_[place.level] - levelStarts_[below];
        const std::size_t first = place.index * kNodeChildren;
        for (std::size_t child = first; child < std::min(first + kNodeChildren, levelSize);
             ++child) {
            stack[waiting++] = {below, child};
        }
    }
}

}  // namespace ostrivel::validity
