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
    segments_.emplace_back();
}

void ThinnedLines::startSegment() {
    endSegment();
    Segment next;
    next.firstKept = points_.size();
    next.firstPoint = pointsRead_;
    segments_.push_back(next);
}

void ThinnedLines::point(const Vertex& at, std::uint64_t lineNumber, bool kept) {
    Segment& segment = segments_.back();
    if (ordinal_ == 0) {
        segment.firstLine = lineNumber;
        first_ = at;
    } else {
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

void ThinnedLines::markRing() {
    segments_.back().ring = true;
}

void ThinnedLines::finish() {
    endSegment();
}

void ThinnedLines::endSegment() {
    Segment& segment = segments_.back();
    segment.inputPoints = ordinal_;
    segment.orientation = static_cast<std::int8_t>(segment.ring ? signOf(doubleArea_) : 0);
    if (points_.size() > segment.firstKept) {
        endsSegment_.back() = true;
    }
    ordinal_ = 0;
    doubleArea_ = 0;
}

std::size_t ThinnedLines::segmentEnd(std::size_t s) const {
    return s + 1 < segments_.size() ? segments_[s + 1].firstKept : points_.size();
}

std::size_t ThinnedLines::segmentOf(std::size_t i) const {
    const auto after = std::upper_bound(
        segments_.begin(), segments_.end(), i,
        [](std::size_t point, const Segment& segment) { return point < segment.firstKept; });
    // Segments that kept nothing start where the next does: the last of them holds i.
    return static_cast<std::size_t>(after - segments_.begin()) - 1;
}

int ThinnedLines::keptOrientation(std::size_t s) const {
    const std::size_t begin = segments_[s].firstKept;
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
    for (std::size_t s = segments_.size(); s-- > 0;) {
        const std::size_t begin = segments_[s].firstKept;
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
        segments_[s].firstKept = write;
        end = begin;
    }
    putBack_.clear();
}

}  // namespace ostrivel::validity
