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
// and only the runs are stored, not the pieces: 8 bytes a run for its place and 8 for its box,
// kept in sixteen-bit steps of its parent's box rounded outwards, about 2 bytes a piece on a
// long segment.
class PieceTree {
public:
    static constexpr std::size_t kLeafPieces = 8;
    static constexpr std::size_t kNodeChildren = 16;

    explicit PieceTree(const ThinnedLines& lines);

    std::size_t leafCount() const { return leaves_.size(); }
    // A box that holds the leaf's pieces, a step of its parent's at most larger than theirs.
    Box leafBox(std::size_t leaf) const;
    // The pieces a leaf holds, by their first kept points: [firstPiece, endPiece).
    std::size_t firstPiece(std::size_t leaf) const { return leaves_[leaf] >> kSizeBits; }
    std::size_t endPiece(std::size_t leaf) const {
        return firstPiece(leaf) + (leaves_[leaf] & ((1U << kSizeBits) - 1));
    }
    // Calls `visit` with every leaf whose box overlaps `box`.
    template <typename Visit>
    void forEachLeafOver(const Box& box, const Visit& visit) const;

    // A leaf's box in steps of its parent's: 0 and kSteps are the parent's own sides.
    struct StepBox {
        std::uint16_t minX;
        std::uint16_t minY;
        std::uint16_t maxX;
        std::uint16_t maxY;
    };
    static constexpr std::uint32_t kSteps = 65535;
    // `box` in steps of `parent`, rounded outwards.
    static StepBox stepsOf(const Box& box, const Box& parent);

private:
    static constexpr unsigned kSizeBits = 4;  // of a leaf's place: its pieces

    void sortLeaves(const ThinnedLines& lines);
    void buildLevels(const ThinnedLines& lines);
    // Level 1 and up: nodes_ from levelStarts_[level - 1].
    const Box& node(std::size_t level, std::size_t index) const {
        return nodes_[levelStarts_[level - 1] + index];
    }
    std::size_t levelSize(std::size_t level) const {
        if (level == 0) {
            return leaves_.size();
        }
        const std::size_t end = level < levelStarts_.size() ? levelStarts_[level] : nodes_.size();
        return end - levelStarts_[level - 1];
    }

    std::vector<std::uint64_t> leaves_;  // first piece and count, in the tree's order
    std::vector<StepBox> leafBoxes_;
    std::vector<Box> nodes_;  // the levels above the leaves, the first first
    std::vector<std::size_t> levelStarts_;
};

template <typename Visit>
void PieceTree::forEachLeafOver(const Box& box, const Visit& visit) const {
    if (leaves_.empty()) {
        return;
    }
    struct Place {
        std::size_t level;  // 0 for the leaves
        std::size_t index;  // within the level
    };
    // At most 15 siblings wait on each level of a tree of 2^64 leaves.
    std::array<Place, 16 * 17> stack;
    std::size_t waiting = 0;
    stack[waiting++] = {levelStarts_.size(), 0};
    while (waiting > 0) {
        const Place place = stack[--waiting];
        const Box& nodeBox = node(place.level, place.index);
        if (!nodeBox.overlaps(box)) {
            continue;
        }
        const std::size_t first = place.index * kNodeChildren;
        if (place.level == 1) {
            // The leaves, in their steps of this box: the query goes into steps once.
            const StepBox query = stepsOf(box, nodeBox);
            for (std::size_t leaf = first; leaf < std::min(first + kNodeChildren, leafCount());
                 ++leaf) {
                const StepBox& steps = leafBoxes_[leaf];
                if (steps.minX <= query.maxX && query.minX <= steps.maxX &&
                    steps.minY <= query.maxY && query.minY <= steps.maxY) {
                    visit(leaf);
                }
            }
            continue;
        }
        const std::size_t below = place.level - 1;
        const std::size_t size = levelSize(below);
        for (std::size_t child = first; child < std::min(first + kNodeChildren, size); ++child) {
            stack[waiting++] = {below, child};
        }
    }
}

}  // namespace ostrivel::validity
