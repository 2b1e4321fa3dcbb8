#include "repair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "fault_finder.h"
#include "piece_tree.h"

namespace ostrivel::validity {
namespace {

struct ReadPoint {
    std::uint32_t ordinal;
    Vertex at;
};

using ReadRange = std::pair<const ReadPoint*, const ReadPoint*>;

// Points of segments in order of their ordinals: what was read again, or what was put back.
class SegmentPoints {
public:
    void add(std::size_t segment, std::uint32_t ordinal, const Vertex& at) {
        points_[segment].push_back({ordinal, at});
    }
    // Room for as many more of segment s's points, so that no growth doubles what they take.
    void expect(std::size_t segment, std::size_t more) {
        Points& points = points_[segment];
        points.reserve(points.size() + more);
    }
    // Puts what was added in order; a point added twice is kept once.
    void settle() {
        for (auto& [segment, points] : points_) {
            std::sort(points.begin(), points.end(),
                      [](const ReadPoint& a, const ReadPoint& b) { return a.ordinal < b.ordinal; });
            points.erase(std::unique(points.begin(), points.end(),
                                     [](const ReadPoint& a, const ReadPoint& b) {
                                         return a.ordinal == b.ordinal;
                                     }),
                         points.end());
        }
    }
    // What was read inside the span: nothing when the input read again no longer holds it.
    ReadRange between(const PieceSpan& span) const {
        const auto found = points_.find(span.segment);
        if (found == points_.end()) {
            return {nullptr, nullptr};
        }
        const Points& points = found->second;
        const auto [begin, end] = inside(points, span);
        return {points.data() + (begin - points.begin()), points.data() + (end - points.begin())};
    }
    // All of a segment's; empty when it has none.
    ReadRange of(std::size_t segment) const {
        const auto found = points_.find(segment);
        if (found == points_.end()) {
            return {nullptr, nullptr};
        }
        return {found->second.data(), found->second.data() + found->second.size()};
    }
    template <typename Visit>
    void forEach(const Visit& visit) const {
        for (const auto& [segment, points] : points_) {
            for (const ReadPoint& point : points) {
                visit(segment, point);
            }
        }
    }

private:
    using Points = std::vector<ReadPoint>;
    static std::pair<Points::const_iterator, Points::const_iterator> inside(const Points& points,
                                                                            const PieceSpan& span) {
        const auto begin = std::upper_bound(
            points.begin(), points.end(), span.from,
            [](std::uint32_t ordinal, const ReadPoint& p) { return ordinal < p.ordinal; });
        const auto end = std::lower_bound(
            begin, points.end(), span.to,
            [](const ReadPoint& p, std::uint32_t ordinal) { return p.ordinal < ordinal; });
        return {begin, end};
    }

    std::unordered_map<std::size_t, Points> points_;
};

// A piece as the repair sees it: one of the lines' (its first kept point), or one that a split
// made (kMade and its place among those).
using PieceRef = std::size_t;
constexpr PieceRef kMade = PieceRef{1} << (std::numeric_limits<PieceRef>::digits - 1);

struct MadePiece {
    Vertex from;
    Vertex to;
    PieceSpan span;
    bool split = false;
};

// The pieces made by splits, in a list sorted by their left edges, for the pieces made since
// to be checked against: few beside the lines' own, and short.
class MadeIndex {
public:
    void rebuild(const std::vector<MadePiece>& made) {
        order_.clear();
        widest_ = 0;
        for (std::size_t k = 0; k < made.size(); ++k) {
            if (!made[k].split) {
                order_.emplace_back(std::min(made[k].from.x, made[k].to.x), k);
                widest_ = std::max(widest_, std::fabs(made[k].from.x - made[k].to.x));
            }
        }
        std::sort(order_.begin(), order_.end());
    }
    // Calls `visit` with every piece whose left edge lies within reach of [minX, maxX].
    template <typename Visit>
    void forEachNear(double minX, double maxX, const Visit& visit) const {
        auto it = std::lower_bound(order_.begin(), order_.end(),
                                   std::pair<double, std::size_t>{minX - widest_, 0});
        for (; it != order_.end() && it->first <= maxX; ++it) {
            visit(it->second);
        }
    }

private:
    std::vector<std::pair<double, std::size_t>> order_;
    double widest_ = 0;
};

class Repairer {
public:
    Repairer(ThinnedLines& lines, LeftOutPoints& input, const PieceMeasure& measure,
             const SharedBorders& borders)
        : lines_(lines),
          input_(input),
          measure_(measure),
          borders_(borders),
          split_(lines.pointCount()) {}

    RepairSummary run() {
        {
            const PieceTree tree(lines_);
            std::vector<std::pair<PieceRef, PieceRef>> faults;
            FindFaults(lines_, tree, [this, &faults](std::size_t i, std::size_t j) {
                if (!onePiece(i, j)) {
                    faults.emplace_back(i, j);
                }
            });
            std::vector<PieceRef> fresh;
            for (;;) {
                std::vector<PieceRef> toSplit = choose(faults);
                for (const PieceRef piece : piecesTurningRings()) {
                    if (std::find(toSplit.begin(), toSplit.end(), piece) == toSplit.end()) {
                        toSplit.push_back(piece);
                    }
                }
                if (toSplit.empty()) {
                    break;
                }
                addCopies(toSplit);
                ++summary_.rounds;
                read(toSplit);
                fresh.clear();
                for (const PieceRef piece : toSplit) {
                    split(piece, fresh);
                }
                putBack_.settle();
                // Read again when needed rather than held: what a round reads is the most
                // the repair holds.
                read_ = {};
                faults = faultsOf(fresh, tree);
            }
        }
        putBack_.forEach([this](std::size_t segment, const ReadPoint& point) {
            lines_.putBack(segment, point.ordinal, point.at);
        });
        lines_.mergePutBack();
        return summary_;
    }

private:
    static bool made(PieceRef piece) { return (piece & kMade) != 0; }
    const MadePiece& madePiece(PieceRef piece) const { return made_[piece & ~kMade]; }
    const Vertex& from(PieceRef piece) const {
        return made(piece) ? madePiece(piece).from : lines_.at(piece);
    }
    const Vertex& to(PieceRef piece) const {
        return made(piece) ? madePiece(piece).to : lines_.at(piece + 1);
    }
    PieceSpan spanOf(PieceRef piece) const {
        if (made(piece)) {
            return madePiece(piece).span;
        }
        return lines_.spanOf(piece);
    }
    std::uint32_t leftOut(PieceRef piece) const {
        return made(piece) ? madePiece(piece).span.to - madePiece(piece).span.from - 1
                           : lines_.leftOut(piece);
    }
    bool meetWrongly(PieceRef a, PieceRef b) const {
        return MeetWrongly(from(a), to(a), leftOut(a) > 0, from(b), to(b), leftOut(b) > 0) &&
               !onePiece(a, b);
    }
    bool onePiece(PieceRef a, PieceRef b) const { return borders_.onePiece(spanOf(a), spanOf(b)); }

    // The pieces to split, with the same pieces of every other copy of their borders: a split
    // puts the same points back into each.
    void addCopies(std::vector<PieceRef>& toSplit) const {
        const std::size_t own = toSplit.size();
        for (std::size_t k = 0; k < own; ++k) {
            for (const PieceSpan& copy : borders_.copiesOf(spanOf(toSplit[k]))) {
                const std::optional<PieceRef> piece = pieceStarting(copy.segment, copy.from);
                if (piece && spanOf(*piece) == copy && !unsplittable_.contains(*piece) &&
                    std::find(toSplit.begin(), toSplit.end(), *piece) == toSplit.end()) {
                    toSplit.push_back(*piece);
                }
            }
        }
    }

    // How far p lies from the part: on a shared border the farther of the two ways along it,
    // so that every copy measures the same whichever way it runs.
    double distance(const Vertex& p, const MadePiece& part, bool onBorder) const {
        const double along = measure_.distance(p, part.from, part.to);
        return onBorder ? std::max(along, measure_.distance(p, part.to, part.from)) : along;
    }

    // Of each fault's two pieces, the one to split, unless one of them already is: the one
    // that left out more.
    std::vector<PieceRef> choose(const std::vector<std::pair<PieceRef, PieceRef>>& faults) {
        std::unordered_set<PieceRef> chosen;
        std::vector<PieceRef> toSplit;
        for (const auto& [a, b] : faults) {
            if (chosen.contains(a) || chosen.contains(b)) {
                continue;
            }
            PieceRef piece = leftOut(b) > leftOut(a) ? b : a;
            if (unsplittable_.contains(piece)) {
                piece = piece == a ? b : a;
            }
            if (unsplittable_.contains(piece) || leftOut(piece) == 0) {
                continue;
            }
            chosen.insert(piece);
            toSplit.push_back(piece);
        }
        return toSplit;
    }

    // The faults that the pieces just made take part in: with the lines' pieces left as they
    // were, and with every piece made, each pair once.
    std::vector<std::pair<PieceRef, PieceRef>> faultsOf(const std::vector<PieceRef>& fresh,
                                                        const PieceTree& tree) {
        madeIndex_.rebuild(made_);
        std::vector<std::pair<PieceRef, PieceRef>> faults;
        for (const PieceRef piece : fresh) {
            const Vertex& a = from(piece);
            const Vertex& b = to(piece);
            tree.forEachLeafOver(BoxAround(a, b), [&](std::size_t leaf) {
                for (std::size_t j = tree.firstPiece(leaf); j < tree.endPiece(leaf); ++j) {
                    if (!split_[j] && meetWrongly(piece, j)) {
                        faults.emplace_back(piece, j);
                    }
                }
            });
            madeIndex_.forEachNear(std::min(a.x, b.x), std::max(a.x, b.x), [&](std::size_t k) {
                const PieceRef other = k | kMade;
                // Two fresh pieces: found from the later one.
                if (other < piece && meetWrongly(piece, other)) {
                    faults.emplace_back(piece, other);
                }
            });
        }
        return faults;
    }

    // The ring's points as they stand: those kept and those put back, in order.
    std::vector<ReadPoint> ringPoints(std::size_t s) const {
        std::vector<ReadPoint> points;
        for (std::size_t i = lines_.firstKept(s); i < lines_.segmentEnd(s); ++i) {
            points.push_back({lines_.ordinal(i), lines_.at(i)});
        }
        const auto [begin, end] = putBack_.of(s);
        points.insert(points.end(), begin, end);
        std::sort(points.begin(), points.end(),
                  [](const ReadPoint& a, const ReadPoint& b) { return a.ordinal < b.ordinal; });
        return points;
    }

    // A simplified piece of each closed ring that lost its area or turns the other way now:
    // the one that left out most. Rings left as they were are looked at once.
    std::vector<PieceRef> piecesTurningRings() {
        std::vector<PieceRef> pieces;
        if (!ringsLookedAt_) {
            ringsLookedAt_ = true;
            for (std::size_t s = 0; s < lines_.segmentCount(); ++s) {
                const Segment segment = lines_.segment(s);
                if (segment.ring && segment.orientation != 0 && putBack_.of(s).first == nullptr &&
                    lines_.keptOrientation(s) != segment.orientation) {
                    turned_.insert(s);
                }
            }
        }
        // In the input's order, so that every platform puts back the same points.
        std::vector<std::size_t> rings(turned_.begin(), turned_.end());
        rings.insert(rings.end(), touched_.begin(), touched_.end());
        std::sort(rings.begin(), rings.end());
        rings.erase(std::unique(rings.begin(), rings.end()), rings.end());
        touched_.clear();
        for (const std::size_t s : rings) {
            const Segment segment = lines_.segment(s);
            if (!segment.ring || segment.orientation == 0) {
                continue;
            }
            const std::vector<ReadPoint> points = ringPoints(s);
            double doubleArea = 0;
            for (std::size_t i = 1; i + 1 < points.size(); ++i) {
                const Vertex& o = points[0].at;
                const Vertex& a = points[i].at;
                const Vertex& b = points[i + 1].at;
                doubleArea += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
            }
            if ((doubleArea > 0 ? 1 : doubleArea < 0 ? -1 : 0) == segment.orientation) {
                turned_.erase(s);
                continue;
            }
            std::size_t widest = 0;
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                if (points[i + 1].ordinal - points[i].ordinal >
                    points[widest + 1].ordinal - points[widest].ordinal) {
                    widest = i;
                }
            }
            const PieceRef piece = pieceAt(s, points[widest].ordinal);
            if (points[widest + 1].ordinal - points[widest].ordinal > 1 &&
                !unsplittable_.contains(piece)) {
                pieces.push_back(piece);
            }
        }
        return pieces;
    }

    // The piece of segment s that starts at `ordinal` now.
    PieceRef pieceAt(std::size_t s, std::uint32_t ordinal) const {
        return *pieceStarting(s, ordinal);
    }

    // The same where the segment may hold no such piece.
    std::optional<PieceRef> pieceStarting(std::size_t s, std::uint32_t ordinal) const {
        const auto found = madeAt_.find({s, ordinal});
        if (found != madeAt_.end()) {
            return found->second | kMade;
        }
        for (std::size_t i = lines_.firstKept(s); i + 1 < lines_.segmentEnd(s); ++i) {
            if (lines_.ordinal(i) == ordinal) {
                return i;
            }
        }
        return std::nullopt;
    }

    // Reads what the pieces to split left out.
    void read(const std::vector<PieceRef>& toSplit) {
        std::vector<PieceSpan> unread;
        unread.reserve(toSplit.size());
        for (const PieceRef piece : toSplit) {
            unread.push_back(spanOf(piece));
        }
        if (unread.empty()) {
            return;
        }
        std::sort(unread.begin(), unread.end(), [](const PieceSpan& a, const PieceSpan& b) {
            return a.segment != b.segment ? a.segment < b.segment : a.from < b.from;
        });
        unread.erase(std::unique(unread.begin(), unread.end(),
                                 [](const PieceSpan& a, const PieceSpan& b) {
                                     return a.segment == b.segment && a.from == b.from;
                                 }),
                     unread.end());
        ++summary_.reads;
        for (std::size_t i = 0; i < unread.size();) {
            std::size_t more = 0;
            const std::size_t segment = unread[i].segment;
            for (; i < unread.size() && unread[i].segment == segment; ++i) {
                more += unread[i].to - unread[i].from - 1;
            }
            read_.expect(segment, more);
        }
        input_.read(unread, [this](std::size_t segment, std::uint32_t ordinal, const Vertex& at) {
            read_.add(segment, ordinal, at);
        });
        read_.settle();
    }

    // Splits the piece: puts back the point farthest from it, then splits the halves while a
    // point they leave out lies beyond the bound, for the point farthest from the piece need
    // not be the farthest from each half. The pieces that stay are made and told to `fresh`.
    void split(PieceRef piece, std::vector<PieceRef>& fresh) {
        const auto [readFrom, readTo] = read_.between(spanOf(piece));
        if (readFrom == readTo) {
            // Its points were not found again (the input changed since it was first read, which
            // the run reports as it ends): it stays as it is, and is not chosen again.
            unsplittable_.insert(piece);
            return;
        }
        if (made(piece)) {
            made_[piece & ~kMade].split = true;
        } else {
            split_[piece] = true;
        }
        const bool onBorder = borders_.holds(spanOf(piece));
        std::vector<MadePiece> parts{{from(piece), to(piece), spanOf(piece)}};
        for (bool mustSplit = true; !parts.empty(); mustSplit = false) {
            std::vector<MadePiece> next;
            for (const MadePiece& part : parts) {
                const auto [begin, end] = read_.between(part.span);
                const ReadPoint* farthest = nullptr;
                double farthestDistance = -1;
                for (const ReadPoint* p = begin; p != end; ++p) {
                    const double d = distance(p->at, part, onBorder);
                    // A tie goes to the lesser point, not the earlier: a border's copies may
                    // run it either way.
                    if (d > farthestDistance ||
                        (onBorder && d == farthestDistance && Lesser(p->at, farthest->at))) {
                        farthestDistance = d;
                        farthest = p;
                    }
                }
                if (farthest == nullptr || (!mustSplit && farthestDistance <= measure_.bound())) {
                    keep(part, fresh);
                    continue;
                }
                putBack_.add(part.span.segment, farthest->ordinal, farthest->at);
                touched_.insert(part.span.segment);
                ++summary_.pointsPutBack;
                const std::size_t s = part.span.segment;
                next.push_back({part.from, farthest->at, {s, part.span.from, farthest->ordinal}});
                next.push_back({farthest->at, part.to, {s, farthest->ordinal, part.span.to}});
            }
            parts = std::move(next);
        }
    }

    void keep(const MadePiece& part, std::vector<PieceRef>& fresh) {
        madeAt_[{part.span.segment, part.span.from}] = made_.size();
        fresh.push_back(made_.size() | kMade);
        made_.push_back(part);
    }

    struct PlaceHash {
        std::size_t operator()(const std::pair<std::size_t, std::uint32_t>& place) const {
            return std::hash<std::size_t>()(place.first * 0x9E3779B97F4A7C15ULL ^ place.second);
        }
    };

    ThinnedLines& lines_;
    LeftOutPoints& input_;
    const PieceMeasure& measure_;
    const SharedBorders& borders_;
    std::vector<bool> split_;  // of the lines' own pieces
    std::vector<MadePiece> made_;
    std::unordered_map<std::pair<std::size_t, std::uint32_t>, std::size_t, PlaceHash> madeAt_;
    MadeIndex madeIndex_;
    SegmentPoints read_;
    SegmentPoints putBack_;
    bool ringsLookedAt_ = false;
    std::unordered_set<std::size_t> turned_;
    std::unordered_set<std::size_t> touched_;  // segments that had points put back since
    std::unordered_set<PieceRef> unsplittable_;
    RepairSummary summary_;
};

}  // namespace

RepairSummary Repair(ThinnedLines& lines, LeftOutPoints& input, const PieceMeasure& measure,
                     const SharedBorders& borders) {
    return Repairer(lines, input, measure, borders).run();
}

}  // namespace ostrivel::validity
