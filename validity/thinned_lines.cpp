/*
 * Builds, queries and edits a compact store of the line points kept from a longer input. While
 * reading, the last segment is the one being filled: endSegment closes it before newSegment opens
 * the next, and finish closes the final one. Places and line numbers are stored relative to a
 * block of segments or to the segment before, and the queries add them up again. Two edits work in
 * place: Rewrite runs forward segment by segment, while putBack queues points that mergePutBack
 * works in from the back.
 */
#include "thinned_lines.h"

#include <algorithm>

namespace ostrivel::validity {
namespace {

int signOf(double value) {
    return (value > 0) - (value < 0);
}

// Twice the signed area of the triangle origin, a, b, with a and b seen from the origin: the
// shoelace formula's step, exact enough near the ring where the origin lies.
double shoelaceStep(const Vertex& origin, const Vertex& a, const Vertex& b) {
    return (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
}

}  // namespace

ThinnedLines::ThinnedLines() {
    newSegment();
}

void ThinnedLines::startSegment() {
    endSegment();
    newSegment();
}

void ThinnedLines::newSegment() {
    const std::size_t s = segmentCount();
    if (s % kSegmentsPerBlock == 0) {
        blocks_.push_back({points_.size(), pointsRead_, 0});
    }
    keptOffsets_.push_back(points_.size() - blocks_.back().firstKept);
    inputPoints_.push_back(0);
    linesBeyond_.push_back(0);
    shapes_.push_back(0);
}

void ThinnedLines::point(const Vertex& at, std::uint64_t lineNumber, bool kept) {
    if (ordinal_ == 0) {
        placeFirstLine(lineNumber);
        first_ = at;
    } else {
        // The step for the second point is zero, as previous_ is still first_ then, so area builds
        // up from the third.
        doubleArea_ += shoelaceStep(first_, previous_, at);
    }
    previous_ = at;
    if (spool_ != nullptr) {
        spool_->add(at);
    }
    ++pointsRead_;
    if (kept) {
        points_.push_back(at);
        ordinals_.push_back(ordinal_);
        endsSegment_.push_back(false);
    }
    ++ordinal_;
}

// The least line the segment under way can start at: after the one before, its points and a
// header. (An empty segment is taken to start there.)
std::uint64_t ThinnedLines::leastFirstLine() const {
    const std::size_t s = segmentCount() - 1;
    return s == 0 ? 0 : previousFirstLine_ + inputPoints_[s - 1] + 1;
}

void ThinnedLines::placeFirstLine(std::uint64_t line) {
    const std::size_t s = segmentCount() - 1;
    firstLine_ = line;
    if (s % kSegmentsPerBlock == 0) {
        blocks_.back().firstLine = line;
        return;
    }
    const std::uint64_t least = leastFirstLine();
    // A line below the least would wrap round in the subtraction, so it goes to exactLines_, as
    // does one 255 or more beyond, 255 being the marker. Segments come in ascending order, which
    // keeps exactLines_ sorted for firstLine's search.
    if (line >= least && line - least < kLinesBeyondMore) {
        linesBeyond_[s] = static_cast<std::uint8_t>(line - least);
    } else {
        linesBeyond_[s] = kLinesBeyondMore;
        exactLines_.emplace_back(s, line);
    }
}

// Must come before startSegment or finish ends the segment: the turn is worked out there, and only
// if this bit is set.
void ThinnedLines::markRing() {
    shapes_[segmentCount() - 1] |= kRingShape;
}

void ThinnedLines::finish() {
    endSegment();
}

void ThinnedLines::endSegment() {
    const std::size_t s = segmentCount() - 1;
    inputPoints_.set(s, ordinal_);
    if (ordinal_ == 0) {
        placeFirstLine(leastFirstLine());
    }
    if ((shapes_[s] & kRingShape) != 0) {
        const int turn = signOf(doubleArea_);
        shapes_[s] |= turn > 0 ? kTurnsLeft : turn < 0 ? kTurnsRight : 0;
    }
    // A segment that kept nothing has no point to flag: back() would be an earlier segment's, or
    // would not exist.
    if (points_.size() > firstKept(s)) {
        endsSegment_.back() = true;
    }
    if (spool_ != nullptr) {
        spool_->segmentEnded((shapes_[s] & kRingShape) != 0);
    }
    previousFirstLine_ = firstLine_;
    ordinal_ = 0;
    doubleArea_ = 0;
}

ThinnedLines::KeptPoint ThinnedLines::Rewrite::takeOld() {
    // Displaced points come from earlier places than read_, so they go first to keep the old
    // order.
    if (!displaced_.empty()) {
        const KeptPoint point = displaced_.front();
        displaced_.pop_front();
        return point;
    }
    const KeptPoint point{lines_.ordinals_[read_], lines_.points_[read_]};
    ++read_;
    return point;
}

void ThinnedLines::Rewrite::place(const KeptPoint& point) {
    if (write_ < oldSize_) {
        // read_ never falls behind write_, so a slot is either free or holds the next old point,
        // set aside here before it is overwritten. With two segments of two points, taking the
        // first and putting three back fills slots 0 and 1, then displaces old point 2 and leaves
        // both at 3.
        if (write_ == read_) {
            displaced_.push_back({lines_.ordinals_[read_], lines_.points_[read_]});
            ++read_;
        }
        lines_.points_[write_] = point.at;
        lines_.ordinals_[write_] = point.ordinal;
    } else {
        lines_.points_.push_back(point.at);
        lines_.ordinals_.push_back(point.ordinal);
    }
    ++write_;
}

// The old places of the segment taken are still there: only segments put back, all before it,
// and the blocks they start have new ones, and its own block's old base is noted as it starts.
void ThinnedLines::Rewrite::take(std::vector<KeptPoint>& kept) {
    const std::size_t s = takeNext_++;
    const auto oldFirstOf = [this](std::size_t t) -> std::uint64_t {
        if (t >= lines_.segmentCount()) {
            return oldSize_;
        }
        return t % kSegmentsPerBlock == 0 ? lines_.blocks_[t / kSegmentsPerBlock].firstKept
                                          : oldBase_ + lines_.keptOffsets_[t];
    };
    if (s % kSegmentsPerBlock == 0) {
        oldBase_ = lines_.blocks_[s / kSegmentsPerBlock].firstKept;
    }
    // k only counts: the points may already sit in displaced_, so takeOld finds them.
    for (std::uint64_t k = oldFirstOf(s); k < oldFirstOf(s + 1); ++k) {
        kept.push_back(takeOld());
    }
}

void ThinnedLines::Rewrite::put(const KeptPoint* begin, const KeptPoint* end) {
    const std::uint64_t first = write_;
    for (const KeptPoint* point = begin; point != end; ++point) {
        place(*point);
    }
    const std::size_t s = putNext_++;
    if (s % kSegmentsPerBlock == 0) {
        lines_.blocks_[s / kSegmentsPerBlock].firstKept = first;
        newBase_ = first;
    }
    lines_.keptOffsets_.set(s, first - newBase_);
}

void ThinnedLines::Rewrite::finish() {
    // Truncation comes first: the last segment's end is read from the size of points_, and a
    // shorter rewrite leaves old points past write_.
    lines_.points_.truncate(write_);
    lines_.ordinals_.truncate(write_);
    lines_.endsSegment_.assign(write_, false);
    for (std::size_t s = 0; s < lines_.segmentCount(); ++s) {
        if (lines_.segmentEnd(s) > lines_.firstKept(s)) {
            lines_.endsSegment_[lines_.segmentEnd(s) - 1] = true;
        }
    }
}

Segment ThinnedLines::segment(std::size_t s) const {
    const std::uint8_t shape = shapes_[s];
    const auto orientation = static_cast<std::int8_t>((shape & kTurnsLeft) != 0    ? 1
                                                      : (shape & kTurnsRight) != 0 ? -1
                                                                                   : 0);
    return {firstKept(s), static_cast<std::uint32_t>(inputPoints_[s]), (shape & kRingShape) != 0,
            orientation};
}

std::uint64_t ThinnedLines::firstPoint(std::size_t s) const {
    const std::size_t blockStart = s - s % kSegmentsPerBlock;
    std::uint64_t point = blocks_[s / kSegmentsPerBlock].firstPoint;
    for (std::size_t t = blockStart; t < s; ++t) {
        point += inputPoints_[t];
    }
    return point;
}

std::uint64_t ThinnedLines::firstLine(std::size_t s) const {
    const std::size_t blockStart = s - s % kSegmentsPerBlock;
    std::uint64_t line = blocks_[s / kSegmentsPerBlock].firstLine;
    for (std::size_t t = blockStart + 1; t <= s; ++t) {
        // An exact line replaces the sum so far, so only the steps after it count. The search key
        // pairs t with 0, the least line, and finds t's own entry, which placeFirstLine adds
        // whenever it writes the marker.
        if (linesBeyond_[t] == kLinesBeyondMore) {
            line = std::lower_bound(exactLines_.begin(), exactLines_.end(),
                                    std::pair<std::size_t, std::uint64_t>{t, 0})
                       ->second;
        } else {
            line += inputPoints_[t - 1] + 1 + linesBeyond_[t];
        }
    }
    return line;
}

std::size_t ThinnedLines::segmentEnd(std::size_t s) const {
    return s + 1 < segmentCount() ? firstKept(s + 1) : points_.size();
}

std::size_t ThinnedLines::segmentOf(std::size_t i) const {
    // Segments that kept nothing start where the next does: the last of them holds i.
    const auto block =
        std::upper_bound(blocks_.begin(), blocks_.end(), i,
                         [](std::size_t point, const Block& b) { return point < b.firstKept; });
    std::size_t low = static_cast<std::size_t>(block - blocks_.begin() - 1) * kSegmentsPerBlock;
    std::size_t high = std::min(low + kSegmentsPerBlock, segmentCount());
    // The last segment of the block whose first kept point is at or before i: in [low, high).
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        // With first kept points 0, 3, 3, 5 and i = 3, the halving tries segment 2 and stays,
        // tries 3 and turns back, and gives 2; segment 1 kept nothing.
        if (firstKept(middle) <= i) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

// Adds up a fan of triangles from the first kept point. Fewer than three points give 0, and no
// closing edge is needed: seen from that point it spans no area.
int ThinnedLines::keptOrientation(std::size_t s) const {
    const std::size_t begin = firstKept(s);
    const std::size_t end = segmentEnd(s);
    double doubleArea = 0;
    for (std::size_t i = begin + 1; i + 1 < end; ++i) {
        doubleArea += shoelaceStep(points_[begin], points_[i], points_[i + 1]);
    }
    return signOf(doubleArea);
}

void ThinnedLines::putBack(std::size_t s, std::uint32_t ordinal, const Vertex& at) {
    putBack_.push_back({s, ordinal, at});
}

void ThinnedLines::mergePutBack() {
    std::sort(putBack_.begin(), putBack_.end(), [](const PutBack& a, const PutBack& b) {
        return a.segment != b.segment ? a.segment < b.segment : a.ordinal < b.ordinal;
    });
    // Duplicates must go before anything is counted: the arrays grow, and the segment starts
    // shift, by one for each entry.
    putBack_.erase(std::unique(putBack_.begin(), putBack_.end(),
                               [](const PutBack& a, const PutBack& b) {
                                   return a.segment == b.segment && a.ordinal == b.ordinal;
                               }),
                   putBack_.end());
    if (putBack_.empty()) {
        return;
    }
    // In place, from the back: a second copy of the points would double the run's memory.
    const std::size_t oldSize = points_.size();
    for (std::size_t k = 0; k < putBack_.size(); ++k) {
        points_.push_back({});
        ordinals_.push_back(0);
        endsSegment_.push_back(false);
    }
    std::size_t write = points_.size();
    auto next = putBack_.rbegin();
    std::size_t end = oldSize;
    for (std::size_t s = segmentCount(); s-- > 0;) {
        const std::size_t begin = firstKept(s);
        // write stays at or above i, so no kept point is overwritten before it is moved. Kept
        // ordinals 0, 4, 9 with 2 and 6 put back grow to five places, filled from the end as 9, 6,
        // 4, 2, 0.
        for (std::size_t i = end; i-- > begin;) {
            // Points put back stand between kept ones: never before a segment's first.
            for (; next != putBack_.rend() && next->segment == s && next->ordinal > ordinals_[i];
                 ++next) {
                --write;
                points_[write] = next->at;
                ordinals_[write] = next->ordinal;
                endsSegment_[write] = false;
            }
            --write;
            points_[write] = points_[i];
            ordinals_[write] = ordinals_[i];
            endsSegment_[write] = endsSegment_[i];
        }
        end = begin;
    }
    // Only now: the loop above reads the old starts, and this step needs putBack_ still filled.
    shiftFirstKept();
    putBack_.clear();
}

// Each segment's first kept point moves by the points put back into the segments before it.
void ThinnedLines::shiftFirstKept() {
    auto next = putBack_.begin();
    std::uint64_t shift = 0;
    std::uint64_t oldBase = 0;
    std::uint64_t newBase = 0;
    for (std::size_t s = 0; s < segmentCount(); ++s) {
        for (; next != putBack_.end() && next->segment < s; ++next) {
            ++shift;
        }
        const std::uint64_t moved =
            (s % kSegmentsPerBlock == 0 ? blocks_[s / kSegmentsPerBlock].firstKept
                                        : oldBase + keptOffsets_[s]) +
            shift;
        if (s % kSegmentsPerBlock == 0) {
            // The old base is saved before it is overwritten, since the block's other offsets
            // still count from it. Starts 0, 5, 9 with one point put back into segment 0 and two
            // into segment 1 become 0, 6, 12.
            oldBase = blocks_[s / kSegmentsPerBlock].firstKept;
            newBase = moved;
            blocks_[s / kSegmentsPerBlock].firstKept = moved;
        }
        keptOffsets_.set(s, moved - newBase);
    }
}

}  // namespace ostrivel::validity
