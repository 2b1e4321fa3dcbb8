#include "border_thinning.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace ostrivel {
namespace {

using KeptPoint = validity::ThinnedLines::KeptPoint;
using validity::PieceMeasure;
using validity::Vertex;

// Keeps, of a run whose ends are kept, the points that Douglas and Peucker's rule keeps: the
// point farthest from a piece splits it while it lies beyond the bound, the earlier of two as
// far. A border's run is measured both ways along it, and when it closes on itself it is split
// until it keeps two points between its ends, so that a ring of it keeps an area.
class RunThinner {
public:
    RunThinner(const std::vector<Vertex>& run, const PieceMeasure& measure, bool border)
        : run_(run), measure_(measure), border_(border), keep_(run.size()) {}

    std::vector<bool> thin() {
        const std::size_t last = run_.size() - 1;
        keep_[0] = true;
        keep_[last] = true;
        const bool loop = border_ && run_.front() == run_.back();
        split(0, last, loop);
        while (loop && std::count(keep_.begin(), keep_.end(), true) < 4 && forceWidest()) {
        }
        return keep_;
    }

private:
    double distance(const Vertex& p, const Vertex& a, const Vertex& b) const {
        const double along = measure_.distance(p, a, b);
        return border_ ? std::max(along, measure_.distance(p, b, a)) : along;
    }
    // The point between a and b farthest from the piece a–b, and how far.
    std::pair<std::size_t, double> farthest(std::size_t a, std::size_t b) const {
        std::pair<std::size_t, double> found{a, -1};
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = distance(run_[i], run_[a], run_[b]);
            if (d > found.second) {
                found = {i, d};
            }
        }
        return found;
    }
    void split(std::size_t a, std::size_t b, bool forced) {
        std::vector<std::pair<std::size_t, std::size_t>> pieces{{a, b}};
        while (!pieces.empty()) {
            const auto [from, to] = pieces.back();
            pieces.pop_back();
            if (to - from < 2) {
                forced = false;
                continue;
            }
            const auto [k, d] = farthest(from, to);
            if (!forced && d <= measure_.bound()) {
                continue;
            }
            forced = false;
            keep_[k] = true;
            pieces.emplace_back(k, to);
            pieces.emplace_back(from, k);
        }
    }
    // Splits the piece whose farthest point lies farthest; false when no piece leaves one out.
    bool forceWidest() {
        std::size_t bestFrom = 0;
        std::size_t bestTo = 0;
        double best = -1;
        for (std::size_t from = 0, to = 1; to < keep_.size(); ++to) {
            if (!keep_[to]) {
                continue;
            }
            if (to - from > 1 && farthest(from, to).second > best) {
                best = farthest(from, to).second;
                bestFrom = from;
                bestTo = to;
            }
            from = to;
        }
        if (best < 0) {
            return false;
        }
        split(bestFrom, bestTo, true);
        return true;
    }

    const std::vector<Vertex>& run_;
    const PieceMeasure& measure_;
    bool border_;
    std::vector<bool> keep_;
};

// Points read a batch at a time: enough to amortise a reading of the input, few enough to hold.
constexpr std::uint64_t kBatchPoints = std::uint64_t{1} << 18;
// And so many segments at most, whatever they hold: each taken costs its own room.
constexpr std::size_t kBatchSegments = std::size_t{1} << 12;

// An ordinal range of a segment, both ends included.
struct Range {
    std::uint32_t first;
    std::uint32_t last;
};

// A run between two anchors of a segment that leaves points out, on a border or on none.
struct Run {
    std::uint32_t from;
    std::uint32_t to;
    bool border;
};

using Marks = std::vector<std::pair<std::uint32_t, SharedPoints::Position>>;  // by ordinal

// A segment under way: its kept points as the first thinning left them and, when it holds
// shared positions, their kinds, its anchors and runs, and the points read for them. Each is
// kept by ordinal, sparse: a segment of a million points that shares a few costs a few.
struct Taken {
    std::size_t segment = 0;
    std::size_t oldFirst = 0;  // where its old kept points start in the batch's
    std::size_t oldEnd = 0;
    Marks marks;
    std::vector<std::uint32_t> anchors;
    std::vector<Run> runs;
    std::vector<Range> needed;  // ordinals to read, in order
    std::vector<KeptPoint> read;
};

class BorderThinning {
public:
    BorderThinning(validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                   const PieceMeasure& measure)
        : lines_(lines), points_(points), measure_(measure), rewrite_(lines) {
        batch_.reserve(kBatchSegments);
    }

    // Takes the next segment, with the marks of its shared positions (none when it holds none).
    void take(Marks marks) {
        if (marks.empty() && batch_.empty()) {
            // Nothing waits to be read: the segment goes back as it was, at once.
            rewrite_.take(old_);
            rewrite_.put(old_.data(), old_.data() + old_.size());
            old_.clear();
            ++done_;
            return;
        }
        Taken taken;
        taken.segment = batch_.size() + done_;
        taken.oldFirst = old_.size();
        rewrite_.take(old_);
        taken.oldEnd = old_.size();
        if (!marks.empty()) {
            taken.marks = std::move(marks);
            plan(taken);
            batchPoints_ += lines_.segment(taken.segment).inputPoints;
        }
        batch_.push_back(std::move(taken));
    }
    bool full() const {
        return batchPoints_ >= kBatchPoints || old_.size() >= kBatchPoints ||
               batch_.size() >= kBatchSegments;
    }
    // Thins the batch's shared segments again and puts every segment of it back.
    void flush() {
        read();
        std::vector<KeptPoint> kept;
        for (const Taken& taken : batch_) {
            if (taken.marks.empty()) {
                rewrite_.put(old_.data() + taken.oldFirst, old_.data() + taken.oldEnd);
                continue;
            }
            kept = thinAgain(taken);
            rewrite_.put(kept.data(), kept.data() + kept.size());
        }
        done_ += batch_.size();
        batch_.clear();
        old_.clear();
        batchPoints_ = 0;
    }
    void finish() {
        rewrite_.finish();
        borders_.finish();
    }
    validity::SharedBorders takeBorders() { return std::move(borders_); }

private:
    PointKind kindAt(const Taken& taken, std::uint32_t ordinal) const {
        const validity::Segment segment = lines_.segment(taken.segment);
        if (segment.ring && ordinal + 1 == segment.inputPoints) {
            ordinal = 0;  // a closed ring's last position is its first
        }
        const auto mark =
            std::ranges::lower_bound(taken.marks, ordinal, {}, &Marks::value_type::first);
        return mark != taken.marks.end() && mark->first == ordinal ? mark->second.kind
                                                                   : PointKind::Alone;
    }
    // The segment's kept points as the first thinning left them.
    std::span<const KeptPoint> oldOf(const Taken& taken) const {
        return std::span(old_).subspan(taken.oldFirst, taken.oldEnd - taken.oldFirst);
    }
    static auto atOrAfter(std::span<const KeptPoint> points, std::uint32_t ordinal) {
        return std::ranges::lower_bound(points, ordinal, {}, &KeptPoint::ordinal);
    }
    bool keptFirst(const Taken& taken, std::uint32_t ordinal) const {
        const std::span<const KeptPoint> old = oldOf(taken);
        const auto found = atOrAfter(old, ordinal);
        return found != old.end() && found->ordinal == ordinal;
    }
    // Calls visit(from, to) with each of the run's pieces between the points it keeps that a
    // new anchor ends: the first thinning's other pieces hold the bound already.
    template <typename Visit>
    void forEachNewPiece(const Taken& taken, const Run& run, const Visit& visit) const {
        const std::uint32_t after = nextKept(taken, run.from);
        if (!keptFirst(taken, run.from) || after > run.to) {
            visit(run.from, std::min(after, run.to));
        }
        const std::uint32_t before = lastKeptBefore(taken, run.to);
        if (!keptFirst(taken, run.to) && before > run.from) {
            visit(before, run.to);
        }
    }

    // The points every copy keeps: the ends, junctions, ring starts, and a border's point next
    // to one that is not shared (which a sound coverage never holds); the runs between them;
    // and what must be read: the whole of each border's run, and, of the runs that share
    // nothing, the pieces of the first thinning that a new anchor ends.
    void plan(Taken& taken) const {
        const std::uint32_t count = lines_.segment(taken.segment).inputPoints;
        taken.anchors.push_back(0);
        for (const auto& [ordinal, position] : taken.marks) {
            if (ordinal == 0 || ordinal + 1 >= count) {
                continue;
            }
            const bool anchor = position.kind == PointKind::Junction || position.startsRing ||
                                (position.kind == PointKind::Border &&
                                 (kindAt(taken, ordinal - 1) == PointKind::Alone ||
                                  kindAt(taken, ordinal + 1) == PointKind::Alone));
            if (anchor) {
                taken.anchors.push_back(ordinal);
            }
        }
        if (count > 1) {
            taken.anchors.push_back(count - 1);
        }
        std::vector<Range> needed;
        for (std::size_t k = 1; k < taken.anchors.size(); ++k) {
            const std::uint32_t from = taken.anchors[k - 1];
            const std::uint32_t to = taken.anchors[k];
            if (!keptFirst(taken, to)) {
                needed.push_back({to, to});  // an anchor the first thinning left out
            }
            if (to - from < 2) {
                continue;
            }
            const Run run{from, to, kindAt(taken, from + 1) == PointKind::Border};
            taken.runs.push_back(run);
            if (run.border) {
                needed.push_back({from, to});
            } else {
                forEachNewPiece(taken, run, [&needed](std::uint32_t a, std::uint32_t b) {
                    needed.push_back({a, b});
                });
            }
        }
        // A segment's ends are kept points: only what lies between them is read.
        for (Range& range : needed) {
            range.first = std::max<std::uint32_t>(range.first, 1);
            range.last = std::min(range.last, count - 2);
        }
        std::erase_if(needed, [](const Range& range) { return range.first > range.last; });
        std::sort(needed.begin(), needed.end(),
                  [](const Range& a, const Range& b) { return a.first < b.first; });
        for (const Range& range : needed) {
            if (!taken.needed.empty() && range.first <= taken.needed.back().last + 1) {
                taken.needed.back().last = std::max(taken.needed.back().last, range.last);
            } else {
                taken.needed.push_back(range);
            }
        }
    }
    // The first point after `ordinal` that the first thinning kept (the segment's last at most).
    std::uint32_t nextKept(const Taken& taken, std::uint32_t ordinal) const {
        const std::span<const KeptPoint> old = oldOf(taken);
        const auto found = atOrAfter(old, ordinal + 1);
        return found != old.end() ? found->ordinal : ordinal;
    }
    // The last point before `ordinal` that the first thinning kept (the segment's first).
    std::uint32_t lastKeptBefore(const Taken& taken, std::uint32_t ordinal) const {
        const std::span<const KeptPoint> old = oldOf(taken);
        const auto found = atOrAfter(old, ordinal);
        return found != old.begin() ? (found - 1)->ordinal : 0;
    }

    // The points the batch's runs need, read; a segment's kept points are known already.
    void read() {
        std::vector<validity::PieceSpan> spans;
        for (const Taken& taken : batch_) {
            for (const Range& range : taken.needed) {
                spans.push_back({taken.segment, range.first - 1, range.last + 1});
            }
        }
        if (spans.empty()) {
            return;
        }
        auto into = batch_.begin();
        points_.read(spans, [&into](std::size_t s, std::uint32_t ordinal, const Vertex& at) {
            while (into->segment != s) {
                ++into;
            }
            into->read.push_back({ordinal, at});
        });
    }

    // The points from `from` to `to`, in order: the kept ones and the read ones merged.
    std::vector<Vertex> pointsOf(const Taken& taken, std::uint32_t from, std::uint32_t to) const {
        std::vector<Vertex> points;
        points.reserve(to - from + 1);
        const std::span<const KeptPoint> old = oldOf(taken);
        const std::span<const KeptPoint> read(taken.read);
        auto kept = atOrAfter(old, from);
        auto readAt = atOrAfter(read, from);
        for (std::uint32_t i = from; i <= to; ++i) {
            const bool isKept = kept != old.end() && kept->ordinal == i;
            const bool isRead = readAt != read.end() && readAt->ordinal == i;
            points.push_back(isRead ? readAt->at : kept->at);
            kept += isKept ? 1 : 0;
            readAt += isRead ? 1 : 0;
        }
        return points;
    }

    // The segment's points kept now: the first thinning's outside the borders' runs, the
    // anchors, and what each border's run and each piece a new anchor ends keeps.
    std::vector<KeptPoint> thinAgain(const Taken& taken) {
        std::vector<KeptPoint> kept;
        auto run = taken.runs.begin();
        for (std::size_t k = taken.oldFirst; k < taken.oldEnd; ++k) {
            const std::uint32_t ordinal = old_[k].ordinal;
            while (run != taken.runs.end() && run->to <= ordinal) {
                ++run;
            }
            if (run == taken.runs.end() || !run->border || ordinal <= run->from) {
                kept.push_back(old_[k]);
            }
        }
        for (const std::uint32_t anchor : taken.anchors) {
            kept.push_back({anchor, pointsOf(taken, anchor, anchor).front()});
        }
        for (const Run& each : taken.runs) {
            if (each.border) {
                thinBorder(taken, each, kept);
            } else {
                forEachNewPiece(taken, each, [&](std::uint32_t from, std::uint32_t to) {
                    thinPiece(taken, from, to, kept);
                });
            }
        }
        std::ranges::stable_sort(kept, {}, &KeptPoint::ordinal);
        kept.erase(std::unique(kept.begin(), kept.end(),
                               [](const KeptPoint& a, const KeptPoint& b) {
                                   return a.ordinal == b.ordinal;
                               }),
                   kept.end());
        return kept;
    }

    // A piece between two kept points of a run that shares nothing, in the segment's direction.
    void thinPiece(const Taken& taken, std::uint32_t from, std::uint32_t to,
                   std::vector<KeptPoint>& kept) const {
        if (to - from < 2) {
            return;
        }
        const std::vector<Vertex> points = pointsOf(taken, from, to);
        const std::vector<bool> keep = RunThinner(points, measure_, false).thin();
        for (std::uint32_t k = 1; k + 1 < points.size(); ++k) {
            if (keep[k]) {
                kept.push_back({from + k, points[k]});
            }
        }
    }

    // A border's run, thinned from its lesser end and noted as a stretch of its border.
    void thinBorder(const Taken& taken, const Run& border, std::vector<KeptPoint>& kept) {
        std::vector<Vertex> run = pointsOf(taken, border.from, border.to);
        const std::size_t length = run.size() - 1;
        const bool reversed =
            validity::Lesser(run.back(), run.front()) ||
            (run.front() == run.back() && validity::Lesser(run[length - 1], run[1]));
        if (reversed) {
            std::reverse(run.begin(), run.end());
        }
        const std::vector<bool> keep = RunThinner(run, measure_, true).thin();
        for (std::size_t k = 1; k < length; ++k) {
            if (keep[k]) {
                const auto ordinal =
                    static_cast<std::uint32_t>(border.from + (reversed ? length - k : k));
                kept.push_back({ordinal, run[k]});
            }
        }
        borders_.add(taken.segment, border.from, border.to, reversed,
                     {run.front(), run.back(), run[1], static_cast<std::uint32_t>(run.size())});
    }

    validity::ThinnedLines& lines_;
    validity::LeftOutPoints& points_;
    const PieceMeasure& measure_;
    validity::ThinnedLines::Rewrite rewrite_;
    validity::SharedBorders borders_;
    std::vector<Taken> batch_;
    std::vector<KeptPoint> old_;  // the batch's segments' kept points as they were
    std::uint64_t batchPoints_ = 0;
    std::size_t done_ = 0;
};

}  // namespace

validity::SharedBorders ThinSharedBorders(validity::ThinnedLines& lines, SharedPoints& shared,
                                          validity::LeftOutPoints& points,
                                          const PieceMeasure& measure) {
    BorderThinning thinning(lines, points, measure);
    std::uint64_t first = 0;  // the segment's first point among the input's
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const std::uint64_t end = first + lines.segment(s).inputPoints;
        Marks marks;
        for (std::uint64_t next = shared.nextFrom(first); next < end;
             next = shared.nextFrom(next + 1)) {
            marks.emplace_back(static_cast<std::uint32_t>(next - first), shared.at(next));
        }
        thinning.take(std::move(marks));
        if (thinning.full()) {
            thinning.flush();
        }
        first = end;
    }
    thinning.flush();
    thinning.finish();
    return thinning.takeBorders();
}

}  // namespace ostrivel
