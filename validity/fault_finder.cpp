#include "fault_finder.h"

#include <algorithm>
#include <array>

#include "piece_contact.h"

namespace ostrivel::validity {
namespace {

// A piece's box in full precision, for the last test before the exact one.
struct PieceBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    bool overlaps(const PieceBox& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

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

}  // namespace

bool IsFault(const ThinnedLines& lines, std::size_t i, std::size_t j) {
    if (!lines.simplified(i) && !lines.simplified(j)) {
        return false;
    }
    return ContactOf(lines.at(i), lines.at(i + 1), lines.at(j), lines.at(j + 1)) ==
           Contact::Elsewhere;
}

void FindFaults(const ThinnedLines& lines, const PieceTree& tree, const FaultVisitor& visit) {
    for (std::size_t leaf = 0; leaf < tree.leafCount(); ++leaf) {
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
                        visit(i, j);
                    }
                }
            }
        });
    }
}

void FindFaultsOf(const ThinnedLines& lines, const PieceTree& tree,
                  const std::vector<std::size_t>& pieces, const FaultVisitor& visit) {
    for (const std::size_t i : pieces) {
        const PieceBox box = pieceBox(lines, i);
        tree.forEachLeafOver(BoxAround(lines.at(i), lines.at(i + 1)), [&](std::size_t leaf) {
            const LeafPieces theirs(lines, tree, leaf);
            for (std::size_t j = theirs.first(); j < theirs.end(); ++j) {
                // A pair of two pieces asked about is found from the first of them.
                if (j == i || (j < i && std::binary_search(pieces.begin(), pieces.end(), j)) ||
                    !box.overlaps(theirs.box(j)) ||
                    !IsFault(lines, std::min(i, j), std::max(i, j))) {
                    continue;
                }
                visit(std::min(i, j), std::max(i, j));
            }
        });
    }
}

}  // namespace ostrivel::validity
