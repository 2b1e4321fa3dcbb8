#include "border_thinning.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ostrivel {
namespace {

using KeptPoint = validity::ThinnedLines::KeptPoint;
using validity::PieceMeasure;
using validity::Vertex;

// Points read a batch at a time: enough to amortise a reading of the input, few enough to hold.
constexpr std::uint64_t kBatchPoints = std::uint64_t{1} << 20;

// Keeps, of a run whose ends are kept, the points that Douglas and Peucker's rule keeps: the
// point farthest from a piece splits it while it lies beyond the bound, the earlier of two as
// far. Points kept already (`keep`) stay, and only the pieces between them that stray are
// split. A run that closes on itself is split until it keeps two points between its ends, so
// that a ring of it keeps an area.
class RunThinner {
public:
    RunThinner(const std::vector<Vertex>& run, const PieceMeasure& measure, bool bothWays,
               std::vector<bool> keep)
        : run_(run), measure_(measure), bothWays_(bothWays), keep_(std::move(keep)) {}

    std::vector<bool> thin() {
        const std::size_t last = run_.size() - 1;
        keep_[0] = true;
        keep_[last] = true;
        const bool loop = run_.front() == run_.back();
        std::size_t from = 0;
        for (std::size_t to = 1; to <= last; ++to) {
            if (keep_[to]) {
                split(from, to, loop && from == 0 && to == last);
                from = to;
            }
        }
        while (loop && std::count(keep_.begin(), keep_.end(), true) < 4 && forceWidest()) {
        }
        return keep_;
    }

private:
    double distance(const Vertex& p, const Vertex& a, const Vertex& b) const {
        const double along = measure_.distance(p, a, b);
        return bothWays_ ? std::max(along, measure_.distance(p, b, a)) : along;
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
    bool bothWays_;
    std::vector<bool> keep_;
};

// A segment that holds shared positions, with its points once they are read.
struct SharedSegment {
    std::size_t segment = 0;
    std::vector<std::pair<std::uint32_t, SharedPoints::Position>> marks;  // by ordinal
    std::vector<Vertex> points;
};

class BorderThinning {
public:
    BorderThinning(const validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                   const PieceMeasure& measure)
        : lines_(lines), points_(points), measure_(measure) {}

    // Appends every segment before `end`, those of the batch thinned again.
    void flush(std::size_t end) {
        read();
        auto next = batch_.begin();
        for (; appended_ < end; ++appended_) {
            if (next != batch_.end() && next->segment == appended_) {
                thinned_.appendSegmentOf(lines_, appended_, thinAgain(*next++));
            } else {
                thinned_.appendSegmentOf(lines_, appended_);
            }
        }
        batch_.clear();
        batchPoints_ = 0;
    }
    void add(SharedSegment segment) {
        batchPoints_ += lines_.segment(segment.segment).inputPoints;
        batch_.push_back(std::move(segment));
    }
    bool full() const { return batchPoints_ >= kBatchPoints; }
    validity::ThinnedLines finish() {
        thinned_.finish();
        borders_.finish();
        return std::move(thinned_);
    }
    validity::SharedBorders takeBorders() { return std::move(borders_); }

private:
    // The batch's points: its segments' ends are kept points; what lies between is read.
    void read() {
        std::vector<validity::PieceSpan> spans;
        for (SharedSegment& segment : batch_) {
            const std::size_t s = segment.segment;
            const std::uint32_t count = lines_.segment(s).inputPoints;
            segment.points.assign(count, {});
            segment.points.front() = lines_.at(lines_.firstKept(s));
            segment.points.back() = lines_.at(lines_.segmentEnd(s) - 1);
            if (count > 2) {
                spans.push_back({s, 0, count - 1});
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
            into->points[ordinal] = at;
        });
    }

    std::vector<KeptPoint> thinAgain(const SharedSegment& segment) {
        const std::vector<Vertex>& points = segment.points;
        const std::size_t count = points.size();
        std::vector<SharedPoints::Position> kinds(count);
        for (const auto& [ordinal, position] : segment.marks) {
            kinds[ordinal] = position;
        }
        if (lines_.segment(segment.segment).ring && count > 1) {
            kinds.back() = kinds.front();  // a closed ring's last position is its first
        }
        std::vector<bool> keep = anchors(kinds);
        // What the first thinning kept, to keep where nothing is shared: the output changes
        // only near the shared points.
        std::vector<bool> keptFirst(count);
        for (std::size_t i = lines_.firstKept(segment.segment);
             i < lines_.segmentEnd(segment.segment); ++i) {
            keptFirst[lines_.ordinal(i)] = true;
        }
        for (std::size_t from = 0, to = 1; to < count; ++to) {
            if (!keep[to]) {
                continue;
            }
            if (to - from > 1) {
                thinRun(segment.segment, points, kinds[from + 1].kind == PointKind::Border, from,
                        to, keptFirst, keep);
            }
            from = to;
        }
        std::vector<KeptPoint> kept;
        for (std::size_t i = 0; i < count; ++i) {
            if (keep[i]) {
                kept.push_back({static_cast<std::uint32_t>(i), points[i]});
            }
        }
        return kept;
    }

    // The points every copy keeps: the ends, junctions, ring starts, and a border's point next
    // to one that is not shared (which a sound coverage never holds).
    static std::vector<bool> anchors(const std::vector<SharedPoints::Position>& kinds) {
        const std::size_t count = kinds.size();
        std::vector<bool> keep(count);
        keep.front() = true;
        keep.back() = true;
        for (std::size_t i = 1; i + 1 < count; ++i) {
            const SharedPoints::Position& at = kinds[i];
            keep[i] = at.kind == PointKind::Junction || at.startsRing ||
                      (at.kind == PointKind::Border && (kinds[i - 1].kind == PointKind::Alone ||
                                                        kinds[i + 1].kind == PointKind::Alone));
        }
        return keep;
    }

    // Thins points[from..to]: a border's from its lesser end, noted as a stretch of it; a run
    // that shares nothing from what the first thinning kept of it (`keptFirst`).
    void thinRun(std::size_t s, const std::vector<Vertex>& points, bool border, std::size_t from,
                 std::size_t to, const std::vector<bool>& keptFirst, std::vector<bool>& keep) {
        const Vertex& first = points[from];
        const Vertex& last = points[to];
        const bool reversed =
            border && (validity::Lesser(last, first) ||
                       (first == last && validity::Lesser(points[to - 1], points[from + 1])));
        std::vector<Vertex> run(points.begin() + static_cast<std::ptrdiff_t>(from),
                                points.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        if (reversed) {
            std::reverse(run.begin(), run.end());
        }
        const std::size_t length = run.size() - 1;
        std::vector<bool> seed(run.size());
        if (!border) {
            std::copy(keptFirst.begin() + static_cast<std::ptrdiff_t>(from),
                      keptFirst.begin() + static_cast<std::ptrdiff_t>(to) + 1, seed.begin());
        }
        const std::vector<bool> kept = RunThinner(run, measure_, border, std::move(seed)).thin();
        for (std::size_t k = 1; k < length; ++k) {
            keep[from + (reversed ? length - k : k)] = kept[k];
        }
        if (border) {
            borders_.add(s, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to),
                         reversed,
                         {run.front(), run.back(), run[1], static_cast<std::uint32_t>(run.size())});
        }
    }

    const validity::ThinnedLines& lines_;
    validity::LeftOutPoints& points_;
    const PieceMeasure& measure_;
    validity::ThinnedLines thinned_;
    validity::SharedBorders borders_;
    std::vector<SharedSegment> batch_;
    std::uint64_t batchPoints_ = 0;
    std::size_t appended_ = 0;
};

}  // namespace

validity::SharedBorders ThinSharedBorders(validity::ThinnedLines& lines, SharedPoints& shared,
                                          validity::LeftOutPoints& points,
                                          const PieceMeasure& measure) {
    BorderThinning thinning(lines, points, measure);
    std::uint64_t first = 0;  // the segment's first point among the input's
    for (std::size_t s = 0; s < lines.segmentCount(); ++s) {
        const std::uint64_t end = first + lines.segment(s).inputPoints;
        SharedSegment segment{s, {}, {}};
        for (std::uint64_t next = shared.nextFrom(first); next < end;
             next = shared.nextFrom(next + 1)) {
            segment.marks.emplace_back(static_cast<std::uint32_t>(next - first), shared.at(next));
        }
        if (!segment.marks.empty()) {
            thinning.add(std::move(segment));
            if (thinning.full()) {
                thinning.flush(s + 1);
            }
        }
        first = end;
    }
    thinning.flush(lines.segmentCount());
    validity::ThinnedLines thinned = thinning.finish();
    lines = std::move(thinned);
    return thinning.takeBorders();
}

}  // namespace ostrivel
