#include "fault_finder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <utility>

#include "piece_contact.h"

namespace ostrivel::validity {
namespace {

// A piece's box in full precision, for the last test before the exact one.
using PieceBox = BasicBox<double>;

PieceBox pieceBox(const ThinnedLines& lines, std::size_t i) {
    const Vertex& a = lines.at(i);
    const Vertex& b = lines.at(i + 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The pieces of one leaf, with their boxes.
class LeafPieces {
public:
    LeafPieces(const ThinnedLines& lines, const PieceTree& tree, std::size_t leaf)
        : first_(tree.firstPiece(leaf)), end_(tree.endPiece(leaf)) {
        for (std::size_t i = first_; i < end_; ++i) {
            simplified_ = simplified_ || lines.simplified(i);
            boxes_[i - first_] = pieceBox(lines, i);
        }
    }
    std::size_t first() const { return first_; }
    std::size_t end() const { return end_; }
    const PieceBox& box(std::size_t i) const { return boxes_[i - first_]; }
    // Whether any of its pieces left points out: two leaves of pieces that kept every point
    // have no fault between them.
    bool simplified() const { return simplified_; }

private:
    std::size_t first_;
    std::size_t end_;
    std::array<PieceBox, PieceTree::kLeafPieces> boxes_{};
    bool simplified_ = false;
};

// The faults between the pieces of `leaf` and those of the leaves after it, and among its own.
void faultsFrom(const ThinnedLines& lines, const PieceTree& tree, std::size_t leaf,
                std::vector<std::pair<std::size_t, std::size_t>>& faults) {
    const LeafPieces mine(lines, tree, leaf);
    tree.forEachLeafOver(tree.leafBox(leaf), [&](std::size_t other) {
        if (other < leaf) {
            return;
        }
        const LeafPieces theirs(lines, tree, other);
        if (!mine.simplified() && !theirs.simplified()) {
            return;
        }
        for (std::size_t i = mine.first(); i < mine.end(); ++i) {
            const std::size_t from = other == leaf ? i + 1 : theirs.first();
            for (std::size_t j = from; j < theirs.end(); ++j) {
                if (mine.box(i).overlaps(theirs.box(j)) && IsFault(lines, i, j)) {
                    // In the lines' order, whatever the leaves' order: the repair's choices
                    // follow it.
                    faults.emplace_back(std::min(i, j), std::max(i, j));
                }
            }
        }
    });
}

}  // namespace

bool MeetWrongly(const Vertex& a0, const Vertex& a1, bool aSimplified, const Vertex& b0,
                 const Vertex& b1, bool bSimplified) {
    return (aSimplified || bSimplified) && ContactOf(a0, a1, b0, b1) == Contact::Elsewhere;
}

bool IsFault(const ThinnedLines& lines, std::size_t i, std::size_t j) {
    return MeetWrongly(lines.at(i), lines.at(i + 1), lines.simplified(i), lines.at(j),
                       lines.at(j + 1), lines.simplified(j));
}

void FindFaults(const ThinnedLines& lines, const PieceTree& tree, const FaultVisitor& visit) {
    // Two threads, each on every other stretch of leaves: stretches of the index's order, so
    // that each thread's leaves lie together and the work of a crowded coast is shared.
    constexpr std::size_t kStretch = 1024;
    constexpr std::size_t kThreads = 2;
    std::array<std::vector<std::pair<std::size_t, std::size_t>>, kThreads> found;
    const auto search = [&lines, &tree](std::size_t part,
                                        std::vector<std::pair<std::size_t, std::size_t>>& faults) {
        for (std::size_t start = part * kStretch; start < tree.leafCount();
             start += kThreads * kStretch) {
            for (std::size_t leaf = start; leaf < std::min(start + kStretch, tree.leafCount());
                 ++leaf) {
                faultsFrom(lines, tree, leaf, faults);
            }
        }
    };
    std::thread helper([&search, &found] { search(1, found[1]); });
    search(0, found[0]);
    helper.join();
    std::vector<std::pair<std::size_t, std::size_t>> faults = std::move(found[0]);
    faults.insert(faults.end(), found[1].begin(), found[1].end());
    std::sort(faults.begin(), faults.end());
    for (const auto& [i, j] : faults) {
        visit(i, j);
    }
}

}  // namespace ostrivel::validity
