#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "thinned_lines.h"
#include "vertex.h"

namespace ostrivel::validity {

// What names a shared border whichever copy of it is read: its positions in its canonical
// direction (from the lesser end, by value), by its first, its last, the one after its first,
// and how many it has.
struct BorderKey {
    Vertex first;
    Vertex last;
    Vertex second;
    std::uint32_t count = 0;
};

// The stretches of shared borders in the thinned lines, each in the segment that holds it: its
// input points from ordinal `from` to `to`, both kept, every one between them on one border
// that every copy thins the same. Which pieces are one piece with a piece of another copy, and
// the pieces of the other copies that a split must split too. About 40 bytes a stretch.
class SharedBorders {
public:
    // Building, in the segments' order and each segment's: a stretch, `reversed` when the
    // segment runs it against its canonical direction.
    void add(std::size_t segment, std::uint32_t from, std::uint32_t to, bool reversed,
             const BorderKey& key);
    // Once every stretch is added: stretches of one key are copies of one border.
    void finish();

    // Whether the piece lies on a stretch of a shared border.
    bool holds(const PieceSpan& piece) const { return stretchOf(piece) != nullptr; }
    // The same piece in every other copy of its border: none when it lies on none.
    std::vector<PieceSpan> copiesOf(const PieceSpan& piece) const;
    // Whether two pieces are one: the same piece of one border, in two of its copies.
    bool onePiece(const PieceSpan& a, const PieceSpan& b) const;

private:
    struct Stretch {
        std::size_t segment = 0;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::uint32_t border = 0;
        bool reversed = false;
        // Where an ordinal of the stretch stands along its border, from its canonical start.
        std::uint32_t along(std::uint32_t ordinal) const {
            return reversed ? to - ordinal : ordinal - from;
        }
        std::uint32_t ordinalAt(std::uint32_t along) const {
            return reversed ? to - along : from + along;
        }
    };
    const Stretch* stretchOf(const PieceSpan& piece) const;

    std::vector<Stretch> stretches_;  // by segment and ordinal
    std::vector<BorderKey> keys_;     // while building
    // The stretches of each border: members_[firstMember_[b], firstMember_[b + 1]).
    std::vector<std::size_t> members_;
    std::vector<std::size_t> firstMember_;
};

}  // namespace ostrivel::validity
