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
    segment.orientation = segment.ring ? static_cast<std::int8_t>(signOf(doubleArea_)) : 0;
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

std::vector<std::size_t> ThinnedLines::mergePutBack() {
    std::sort(putBack_.begin(), putBack_.end(), [](const PutBack& a, const PutBack& b) {
        return a.segment != b.segment ? a.segment < b.segment : a.ordinal < b.ordinal;
    });
    putBack_.erase(std::unique(putBack_.begin(), putBack_.end(),
                               [](const PutBack& a, const PutBack& b) {
                                   return a.segment == b.segment && a.ordinal == b.ordinal;
                               }),
                   putBack_.end());
    std::vector<std::size_t> changed;
    if (putBack_.empty()) {
        return changed;
    }
    ChunkedArray<Vertex> points;
    ChunkedArray<std::uint32_t> ordinals;
    std::vector<bool> endsSegment;
    endsSegment.reserve(points_.size() + putBack_.size());
    auto next = putBack_.begin();
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const std::size_t begin = segments_[s].firstKept;
        const std::size_t end = segmentEnd(s);
        segments_[s].firstKept = points.size();
        for (std::size_t i = begin; i < end; ++i) {
            // Points put back stand between kept ones: never before a segment's first.
            for (; next != putBack_.end() && next->segment == s && next->ordinal < ordinals_[i];
                 ++next) {
                changed.push_back(points.size() - 1);
                changed.push_back(points.size());
                points.push_back(next->at);
                ordinals.push_back(next->ordinal);
                endsSegment.push_back(false);
            }
            points.push_back(points_[i]);
            ordinals.push_back(ordinals_[i]);
            endsSegment.push_back(endsSegment_[i]);
            points_.releaseBefore(i);
            ordinals_.releaseBefore(i);
        }
    }
    putBack_.clear();
    points_ = std::move(points);
    ordinals_ = std::move(ordinals);
    endsSegment_ = std::move(endsSegment);
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

}  // namespace ostrivel::validity
