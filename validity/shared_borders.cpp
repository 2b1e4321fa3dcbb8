/*
 * Groups the stretches of lines that run along the same border, then translates a piece on one
 * stretch into the matching piece on the others. Stretches and their keys are gathered first;
 * finish() must then run before any lookup, since it numbers the borders and drops the keys.
 * Lookups find the stretch by binary search and compare positions counted along the border, not
 * ordinals.
 */
#include "shared_borders.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace ostrivel::validity {
namespace {

auto tied(const BorderKey& key) {
    return std::tie(key.first.x, key.first.y, key.last.x, key.last.y, key.second.x, key.second.y,
                    key.count);
}

}  // namespace

void SharedBorders::add(std::size_t segment, std::uint32_t from, std::uint32_t to, bool reversed,
                        const BorderKey& key) {
    // Keeps the caller's order, which stretchOf() searches by; the border number stays 0 until
    // finish().
    stretches_.push_back({segment, from, to, 0, reversed});
    keys_.push_back(key);
}

void SharedBorders::finish() {
    std::vector<std::size_t> order(stretches_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return tied(keys_[a]) < tied(keys_[b]);
    });
    members_ = order;
    firstMember_.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Equal keys are now adjacent, so a change of key opens a new border.
        if (k == 0 || tied(keys_[order[k]]) != tied(keys_[order[k - 1]])) {
            firstMember_.push_back(k);
        }
        stretches_[order[k]].border = static_cast<std::uint32_t>(firstMember_.size() - 1);
    }
    // An end mark, so that the last border's range closes like the others.
    firstMember_.push_back(order.size());
    keys_.clear();
    keys_.shrink_to_fit();
}

const SharedBorders::Stretch* SharedBorders::stretchOf(const PieceSpan& piece) const {
    // The last stretch that starts at or before the piece, in its segment.
    const auto after = std::upper_bound(
        stretches_.begin(), stretches_.end(), piece, [](const PieceSpan& p, const Stretch& s) {
            return p.segment != s.segment ? p.segment < s.segment : p.from < s.from;
        });
    // Where stretches 0–10 and 10–20 touch, a piece 10–15 finds the second and 5–10 the first;
    // 8–12 fits neither and gives null.
    if (after == stretches_.begin()) {
        return nullptr;
    }
    const Stretch& stretch = *(after - 1);
    return stretch.segment == piece.segment && piece.to <= stretch.to ? &stretch : nullptr;
}

std::vector<PieceSpan> SharedBorders::copiesOf(const PieceSpan& piece) const {
    std::vector<PieceSpan> copies;
    const Stretch* stretch = stretchOf(piece);
    if (stretch == nullptr) {
        return copies;
    }
    const std::uint32_t a = stretch->along(piece.from);
    const std::uint32_t b = stretch->along(piece.to);
    for (std::size_t k = firstMember_[stretch->border]; k < firstMember_[stretch->border + 1];
         ++k) {
        const Stretch& copy = stretches_[members_[k]];
        if (&copy == stretch) {
            continue;
        }
        // A reversed copy swaps the ends: piece 12–15 of forward stretch 10–20 stands at 2 and 5,
        // which in a reversed copy 30–40 are ordinals 38 and 35, so the span is 35–38.
        const std::uint32_t from = copy.ordinalAt(a);
        const std::uint32_t to = copy.ordinalAt(b);
        copies.push_back({copy.segment, std::min(from, to), std::max(from, to)});
    }
    return copies;
}

bool SharedBorders::onePiece(const PieceSpan& a, const PieceSpan& b) const {
    const Stretch* one = stretchOf(a);
    const Stretch* other = stretchOf(b);
    // Pieces of the same stretch are never copies of each other, even a piece and itself.
    if (one == nullptr || other == nullptr || one == other || one->border != other->border) {
        return false;
    }
    const std::uint32_t oneFrom = one->along(a.from);
    const std::uint32_t oneTo = one->along(a.to);
    const std::uint32_t otherFrom = other->along(b.from);
    const std::uint32_t otherTo = other->along(b.to);
    return std::min(oneFrom, oneTo) == std::min(otherFrom, otherTo) &&
           std::max(oneFrom, oneTo) == std::max(otherFrom, otherTo);
}

}  // namespace ostrivel::validity
