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
constexpr std::uint64_t kBatchPoints = std::uint64_t{1} << 18;

// Keeps, of a run whose ends are kept, the points that Douglas and Peucker's rule keeps: the
// point farthest from a piece splits it while it lies beyond the bound, the earlier of two as
// far. Points kept already (`keep`) stay, and the pieces between them are left as they are. A run
// that closes on itself is split until it keeps two points between its ends, so that a ring of it
// keeps an area.
class RunThinner {
public:
    RunThinner(const std::vector<Vertex>& run, const PieceMeasure& measure, bool bothWays,
               std::vector<bool> keep)
        : run_(run), measure_(measure), bothWays_(bothWays), keep_(std::move(keep)) {}

    std::vector<bool> thin() {
        // A piece between two points kept already holds: only those a new end makes are split.
        const std::vector<bool> keptBefore = keep_;
        const std::size_t last = run_.size() - 1;
        keep_[0] = true;
        keep_[last] = true;
        const bool loop = run_.front() == run_.back();
        std::size_t from = 0;
        for (std::size_t to = 1; to <= last; ++to) {
            if (keep_[to]) {
                if (!keptBefore[from] || !keptBefore[to]) {
                    split(from, to, loop && from == 0 && to == last);
                }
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
    BorderThinning(validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                   const PieceMeasure& measure)
        : lines_(lines), points_(points), measure_(measure), rewrite_(lines) {}

    // Puts back every segment before `end`, those of the batch thinned again.
    void flush(std::size_t end) {
        read();
        auto next = batch_.begin();
        for (; done_ < end; ++done_) {
            if (next != batch_.end() && next->segment == done_) {
                rewrite_.put(thinAgain(*next++, rewrite_.take()));
            } else {
                rewrite_.keep();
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
    void finish() {
        rewrite_.finish();
        borders_.finish();
    }
    validity::SharedBorders takeBorders() { return std::move(borders_); }

private:
    // The batch's points between their segments' ends (which are kept points, told as each
    // segment is taken).
    void read() {
        std::vector<validity::PieceSpan> spans;
        for (SharedSegment& segment : batch_) {
            const std::size_t s = segment.segment;
            const std::uint32_t count = lines_.segment(s).inputPoints;
            segment.points.assign(count, {});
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

    // The segment's points kept now; `first` those the first thinning kept.
    std::vector<KeptPoint> thinAgain(SharedSegment& segment, const std::vector<KeptPoint>& first) {
        std::vector<Vertex>& points = segment.points;
        const std::size_t count = points.size();
        points.front() = first.front().at;
        points.back() = first.back().at;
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
        for (const KeptPoint& point : first) {
            keptFirst[point.ordinal] = true;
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

    validity::ThinnedLines& lines_;
    validity::LeftOutPoints& points_;
    const PieceMeasure& measure_;
    validity::ThinnedLines::Rewrite rewrite_;
    validity::SharedBorders borders_;
    std::vector<SharedSegment> batch_;
    std::uint64_t batchPoints_ = 0;
    std::size_t done_ = 0;
};

// Feeds the finder every position of the lines' segments in order: the ends of each are its
// kept points, what lies between is read again, a span a segment.
class PositionsAgain {
public:
    PositionsAgain(const validity::ThinnedLines& lines, SharedPointFinder& finder)
        : lines_(lines), finder_(finder) {}

    void readAll(validity::LeftOutPoints& points) {
        // Spans for so many segments at a time, to bound what they take.
        constexpr std::size_t kSegmentsAtATime = std::size_t{1} << 20;
        for (std::size_t first = 0; first < lines_.segmentCount(); first += kSegmentsAtATime) {
            const std::size_t end = std::min(first + kSegmentsAtATime, lines_.segmentCount());
            std::vector<validity::PieceSpan> spans;
            for (std::size_t s = first; s < end; ++s) {
                const std::uint32_t count = lines_.segment(s).inputPoints;
                if (count > 2) {
                    spans.push_back({s, 0, count - 1});
                }
            }
            if (!spans.empty()) {
                points.read(spans,
                            [this](std::size_t s, std::uint32_t /*ordinal*/, const Vertex& at) {
                                advanceTo(s);
                                finder_.addVertex(at, 0);
                            });
            }
        }
        endOpen();
        for (; next_ < lines_.segmentCount(); ++next_) {
            begin(next_);
            end(next_);
        }
    }

private:
    // Segment s under way, those before it told whole.
    void advanceTo(std::size_t s) {
        if (open_ && next_ - 1 == s) {
            return;
        }
        endOpen();
        for (; next_ < s; ++next_) {
            begin(next_);
            end(next_);
        }
        begin(s);
        next_ = s + 1;
        open_ = true;
    }
    void endOpen() {
        if (open_) {
            end(next_ - 1);
            open_ = false;
        }
    }
    void begin(std::size_t s) {
        if (lines_.segment(s).inputPoints > 0) {
            finder_.addVertex(lines_.at(lines_.firstKept(s)), 0);
        }
    }
    void end(std::size_t s) {
        const validity::Segment segment = lines_.segment(s);
        if (segment.inputPoints > 1) {
            finder_.addVertex(lines_.at(lines_.segmentEnd(s) - 1), 0);
        }
        finder_.endSegment(segment.ring);
    }

    const validity::ThinnedLines& lines_;
    SharedPointFinder& finder_;
    std::size_t next_ = 0;  // the first segment not begun
    bool open_ = false;     // whether the one before it is under way
};

}  // namespace

SharedPoints FindSharedPoints(const validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                              const RepeatedDigests& digests, const std::string& scratchBeside) {
    SharedPointFinder finder('.', scratchBeside);
    finder.onlyAmong(&digests);
    PositionsAgain(lines, finder).readAll(points);
    return finder.finish();
}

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
    thinning.finish();
    return thinning.takeBorders();
}

}  // namespace ostrivel
