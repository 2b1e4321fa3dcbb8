#include "repair.h"

#include <algorithm>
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

// The points read again, segment by segment in order of their ordinals.
class ReadPoints {
public:
    // Whether every point inside the span has been read.
    bool hold(const PieceSpan& span) const {
        const auto found = points_.find(span.segment);
        if (found == points_.end()) {
            return false;
        }
        const auto [begin, end] = inside(found->second, span);
        return static_cast<std::uint32_t>(end - begin) == span.to - span.from - 1;
    }
    void add(std::size_t segment, std::uint32_t ordinal, const Vertex& at) {
        points_[segment].push_back({ordinal, at});
    }
    // Puts what was added in order; a point read twice is kept once.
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
    std::pair<const ReadPoint*, const ReadPoint*> between(const PieceSpan& span) const {
        const Points& points = points_.at(span.segment);
        const auto [begin, end] = inside(points, span);
        return {points.data() + (begin - points.begin()), points.data() + (end - points.begin())};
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

class Repairer {
public:
    Repairer(ThinnedLines& lines, LeftOutPoints& input, const PieceMeasure& measure)
        : lines_(lines), input_(input), measure_(measure) {}

    RepairSummary run() {
        std::vector<std::size_t> changed;
        for (bool first = true;; first = false) {
            const PieceTree tree(lines_);
            std::vector<std::size_t> toSplit;
            const FaultVisitor choose = [this, &toSplit](std::size_t i, std::size_t j) {
                chooseOf(i, j, toSplit);
            };
            if (first) {
                FindFaults(lines_, tree, choose);
            } else {
                FindFaultsOf(lines_, tree, changed, choose);
            }
            if (toSplit.empty()) {
                toSplit = piecesTurningRings();
            }
            if (toSplit.empty()) {
                break;
            }
            ++summary_.rounds;
            split(toSplit);
            chosen_.clear();
            changed = lines_.mergePutBack();
        }
        return summary_;
    }

private:
    PieceSpan spanOf(std::size_t piece) const {
        return {lines_.segmentOf(piece), lines_.ordinal(piece), lines_.ordinal(piece + 1)};
    }

    // Of a fault's two pieces, the one to split, unless one of them already is.
    void chooseOf(std::size_t i, std::size_t j, std::vector<std::size_t>& toSplit) {
        if (chosen_.count(i) != 0 || chosen_.count(j) != 0) {
            return;
        }
        const std::size_t piece = lines_.leftOut(j) > lines_.leftOut(i) ? j : i;
        chosen_.insert(piece);
        toSplit.push_back(piece);
    }

    // A simplified piece of each closed ring that lost its area or turns the other way now:
    // the one that left out most.
    std::vector<std::size_t> piecesTurningRings() const {
        std::vector<std::size_t> pieces;
        for (std::size_t s = 0; s < lines_.segmentCount(); ++s) {
            const Segment& segment = lines_.segment(s);
            if (!segment.ring || segment.orientation == 0 ||
                lines_.keptOrientation(s) == segment.orientation) {
                continue;
            }
            std::size_t widest = segment.firstKept;
            for (std::size_t i = segment.firstKept; i + 1 < lines_.segmentEnd(s); ++i) {
                widest = lines_.leftOut(i) > lines_.leftOut(widest) ? i : widest;
            }
            if (lines_.simplified(widest)) {
                pieces.push_back(widest);
            }
        }
        return pieces;
    }

    // Reads what the pieces left out, where not read yet, then splits each.
    void split(std::vector<std::size_t> pieces) {
        std::sort(pieces.begin(), pieces.end());
        std::vector<PieceSpan> unread;
        for (const std::size_t piece : pieces) {
            const PieceSpan span = spanOf(piece);
            if (!read_.hold(span)) {
                unread.push_back(span);
            }
        }
        if (!unread.empty()) {
            ++summary_.reads;
            input_.read(unread, [this](std::size_t segment, std::uint32_t ordinal,
                                       const Vertex& at) { read_.add(segment, ordinal, at); });
            read_.settle();
        }
        for (const std::size_t piece : pieces) {
            splitWithinBound(spanOf(piece), lines_.at(piece), lines_.at(piece + 1));
        }
    }

    // Puts back the point farthest from the piece a–b, then splits its halves while a point
    // they leave out lies beyond the bound: the point farthest from the piece need not be the
    // farthest from each half.
    void splitWithinBound(const PieceSpan& whole, const Vertex& a, const Vertex& b) {
        struct Part {
            PieceSpan span;
            Vertex from;
            Vertex to;
        };
        std::vector<Part> parts{{whole, a, b}};
        for (bool mustSplit = true; !parts.empty(); mustSplit = false) {
            std::vector<Part> next;
            for (const Part& part : parts) {
                const auto [begin, end] = read_.between(part.span);
                const ReadPoint* farthest = nullptr;
                double distance = -1;
                for (const ReadPoint* p = begin; p != end; ++p) {
                    const double d = measure_.distance(p->at, part.from, part.to);
                    if (d > distance) {
                        distance = d;
                        farthest = p;
                    }
                }
                if (farthest == nullptr || (!mustSplit && distance <= measure_.bound())) {
                    continue;
                }
                lines_.putBack(part.span.segment, farthest->ordinal, farthest->at);
                ++summary_.pointsPutBack;
                next.push_back({{part.span.segment, part.span.from, farthest->ordinal},
                                part.from,
                                farthest->at});
                next.push_back(
                    {{part.span.segment, farthest->ordinal, part.span.to}, farthest->at, part.to});
            }
            parts = std::move(next);
        }
    }

    ThinnedLines& lines_;
    LeftOutPoints& input_;
    const PieceMeasure& measure_;
    ReadPoints read_;
    std::unordered_set<std::size_t> chosen_;
    RepairSummary summary_;
};

}  // namespace

RepairSummary Repair(ThinnedLines& lines, LeftOutPoints& input, const PieceMeasure& measure) {
    return Repairer(lines, input, measure).run();
}

}  // namespace ostrivel::validity
