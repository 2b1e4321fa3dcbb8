#include "tolerance_thinner.h"

#include <cmath>
#include <cstring>

#include "coordinate_value.h"
#include "thinning/closed_ring.h"
#include "thinning/mapgen_header.h"

namespace ostrivel::measure {
namespace {

constexpr std::size_t kRingInteriorPoints = 2;

// Whether (x, y) lies counterclockwise of (ax, ay) by less than half a turn, or on it.
bool leftOf(double ax, double ay, double x, double y) {
    return ax * y - ay * x >= 0;
}

}  // namespace

bool ToleranceThinner::Wedge::holds(double x, double y) const {
    return !constrained || (leftOf(lowX, lowY, x, y) && leftOf(x, y, highX, highY));
}

bool ToleranceThinner::Wedge::narrow(double x, double y, double tolerance) {
    const double squaredLength = x * x + y * y;
    const double squaredTolerance = tolerance * tolerance;
    if (squaredLength <= squaredTolerance) {
        return true;  // within the tolerance of the last point kept: any piece from it holds it
    }
    // The directions within the tolerance of the point: its own turned either way by the angle
    // whose sine is tolerance / length, each scaled by the length squared, which the tests of
    // direction do not see: a root and no division, where these waited on two of each.
    const double along = std::sqrt(squaredLength - squaredTolerance);
    const double fromX = along * x + tolerance * y;
    const double fromY = along * y - tolerance * x;
    const double toX = along * x - tolerance * y;
    const double toY = along * y + tolerance * x;
    if (!constrained) {
        constrained = true;
        lowX = fromX;
        lowY = fromY;
        highX = toX;
        highY = toY;
        return true;
    }
    // Two arcs narrower than half a turn meet, if at all, in one arc: from the later start to
    // the earlier end.
    const bool fromInside = holds(fromX, fromY);
    const bool toInside = holds(toX, toY);
    const bool lowInNew = leftOf(fromX, fromY, lowX, lowY) && leftOf(lowX, lowY, toX, toY);
    if (!fromInside && !lowInNew) {
        return false;
    }
    if (fromInside) {
        lowX = fromX;
        lowY = fromY;
    }
    if (toInside) {
        highX = toX;
        highY = toY;
    }
    return leftOf(lowX, lowY, highX, highY);
}

void ToleranceThinner::Window::dropFront(std::size_t count) {
    first_ += count;
    if (first_ >= kWindow) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

void ToleranceThinner::Window::clear() {
    points_.clear();
    first_ = 0;
}

void ToleranceThinner::Window::assign(std::vector<Point>::const_iterator from,
                                      std::vector<Point>::const_iterator to) {
    points_.assign(from, to);
    first_ = 0;
}

ToleranceThinner::ToleranceThinner(TextWriter* output, double tolerance, bool metres,
                                   char separator, PointSink* next, validity::ThinnedLines* lines)
    : output_(output),
      tolerance_(tolerance),
      metres_(metres),
      separator_(separator),
      next_(next),
      lines_(lines) {
    if (next_ == nullptr) {
        handoff_ = std::make_unique<BlockQueue<Batch>>(BlocksInRing(sizeof(Batch)),
                                                       [this](Batch& batch) { thinBatch(batch); });
    }
}

void ToleranceThinner::readPoint(std::string_view line, std::size_t tab, bool plain,
                                 std::uint64_t textOffset, std::uint64_t lineNumber) {
    if (!handoff_) {
        Point point;
        fill(point, line, tab, plain, textOffset, lineNumber);
        take(point);
        return;
    }
    if (!handoff_->filling().holds(line.size())) {
        handoff_->send();
    }
    Batch& batch = handoff_->filling();
    if (awaitingFirst_) {
        batch.firstLines.emplace_back(batch.size, lineNumber);
        awaitingFirst_ = false;
    }
    add(batch, line, tab, plain, lineNumber);
    if (batch.size == Batch::kCapacity) {
        handoff_->send();
    }
}

Coordinates ToleranceThinner::measured(std::string_view line, std::size_t tab, bool plain,
                                       std::uint64_t lineNumber) const {
    const Coordinates at = MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    if (metres_) {
        RequireGeographic(at, line, lineNumber, "a tolerance in metres");
    }
    return at;
}

void ThrowNotGeographic(std::string_view line, std::uint64_t lineNumber, std::string_view needs) {
    // Built step by step: a chain of + trips a false warning of GCC 12.
    std::string message = "'";
    message += line;
    message += "' is no longitude and latitude, which ";
    message += needs;
    message += " needs";
    NotGeographicError error(message, std::string(line));
    error.setLineNumber(lineNumber);
    throw error;
}

// The point read, on the reading thread. Its cosine is worked out here for every point, though
// only those kept need it: the next piece waits on the cosine of the point that ends the last,
// its series a long chain.
void ToleranceThinner::add(Batch& batch, std::string_view line, std::size_t tab, bool plain,
                           std::uint64_t lineNumber) const {
    Batch::Entry& entry = batch.entries[batch.size];
    entry.at = measured(line, tab, plain, lineNumber);
    entry.cosine = cosineOf(entry.at);
    entry.textAt = static_cast<std::uint32_t>(batch.textSize);
    entry.tab = static_cast<std::uint8_t>(tab);
    entry.size = static_cast<std::uint8_t>(line.size());
    std::memcpy(batch.text.data() + batch.textSize, line.data(), line.size());
    batch.textSize += line.size();
    ++batch.size;  // only once it is whole: a point that throws is not handed on
}

// The point as it waits, its coordinates read and checked.
void ToleranceThinner::fill(Point& point, std::string_view line, std::size_t tab, bool plain,
                            std::uint64_t textOffset, std::uint64_t lineNumber) const {
    point.at = measured(line, tab, plain, lineNumber);
    point.cosine = cosineOf(point.at);
    point.lineNumber = lineNumber;
    point.textOffset = textOffset;
    point.tab = static_cast<std::uint8_t>(tab);
    point.size = static_cast<std::uint8_t>(line.size());
    point.plain = plain;
    point.kept = false;
    std::memcpy(point.text, line.data(), line.size());
}

// On the thinning thread.
void ToleranceThinner::thinBatch(const Batch& batch) {
    auto firstLine = batch.firstLines.begin();
    const auto takeEntry = [this, &batch, &firstLine](std::size_t i) {
        const Batch::Entry& entry = batch.entries[i];
        arriving_.lineNumber = 0;
        if (firstLine != batch.firstLines.end() && firstLine->first == i) {
            arriving_.lineNumber = (firstLine++)->second;
        }
        arriving_.at = entry.at;
        arriving_.cosine = entry.cosine;
        arriving_.tab = entry.tab;
        arriving_.size = entry.size;
        std::memcpy(arriving_.text, batch.text.data() + entry.textAt, entry.size);
        take(arriving_);
    };
    std::size_t next = 0;
    for (const std::size_t before : batch.headersBefore) {
        for (; next < before; ++next) {
            takeEntry(next);
        }
        startSegment();
    }
    for (; next < batch.size; ++next) {
        takeEntry(next);
    }
}

void ToleranceThinner::take(const Point& point) {
    if (segmentPoints_++ == 0) {
        firstLine_.assign(point.line());
        window_.push_back(point);
        makeAnchor(window_.back());
        settle(window_.back());
        return;
    }
    addToWindow(point);
}

void ToleranceThinner::offset(const Point& p, const Point& a, double& x, double& y) const {
    const Plane plane = metres_ ? GeographicPlane(a.at, a.cosine) : PlanarPlane(a.at);
    x = plane.x(p.at.x);
    y = plane.y(p.at.y);
}

void ToleranceThinner::makeAnchor(Point& point) {
    point.kept = true;
}

Piece ToleranceThinner::pieceBetween(const Point& a, const Point& b) const {
    return metres_ ? GeographicPiece(a.at, b.at, a.cosine) : PlanarPiece(a.at, b.at);
}

double ToleranceThinner::distance(const Point& p, const Point& a, const Point& b) const {
    return pieceBetween(a, b).distanceTo(p.at);
}

void ToleranceThinner::addToWindow(const Point& point) {
    window_.push_back(point);
    if (!widenTo(window_.size() - 1) || window_.size() > kWindow) {
        decideWhileClosed();
    }
}

// Takes window_[j] into the wedge from window_[0]: notes whether a piece may end there, then
// narrows the wedge by it; false once the wedge is empty.
bool ToleranceThinner::widenTo(std::size_t j) {
    double x = 0;
    double y = 0;
    offset(window_[j], window_[0], x, y);
    if (wedge_.holds(x, y)) {
        lastInWedge_ = j;
    }
    return wedge_.narrow(x, y, tolerance_);
}

// The piece from the last point kept cannot grow on (or may not, at the window's end): it
// ends at the farthest point that holds, and the next starts there.
void ToleranceThinner::decideWhileClosed() {
    for (;;) {
        keepPieceTo(pieceEnd(std::max<std::size_t>(lastInWedge_, 1)));
        wedge_ = {};
        lastInWedge_ = 0;
        bool open = true;
        for (std::size_t j = 1; j < window_.size() && open; ++j) {
            open = widenTo(j);
        }
        if (open) {
            return;
        }
    }
}

bool ToleranceThinner::pieceHolds(std::size_t end) const {
    // One piece for all its points: each distance had made it again, a division each.
    const Piece piece = pieceBetween(window_[0], window_[end]);
    for (std::size_t i = 1; i < end; ++i) {
        if (piece.distanceTo(window_[i].at) > tolerance_) {
            return false;
        }
    }
    return true;
}

// The wedge is a plane's, the measure the pieces': where the two part (a point beyond the
// piece's end, or behind its start), the measure decides, and the piece ends earlier.
std::size_t ToleranceThinner::pieceEnd(std::size_t last) const {
    std::size_t end = last;
    while (end > 1 && !pieceHolds(end)) {
        --end;
    }
    return end;
}

void ToleranceThinner::keepPieceTo(std::size_t end, bool endsSegment) {
    for (std::size_t i = 1; i < end; ++i) {
        settle(window_[i]);
    }
    makeAnchor(window_[end]);
    // Counted before it settles: a point between the ring's ends that fills its quota lets
    // what was held back go. The segment's last point is no such point.
    if (!endsSegment) {
        ++interiorKept_;
    }
    settle(window_[end]);
    window_.dropFront(end);
}

void ToleranceThinner::settle(const Point& point) {
    if (interiorKept_ < kRingInteriorPoints) {
        held_.push_back(point);
        return;
    }
    if (!held_.empty()) {
        emitHeld();
    }
    emit(point);  // at once, as nothing is held back any more: no copy through held_
    if (next_ != nullptr) {
        next_->runEnds();  // the line told lies in the window, which is used again
    }
}

void ToleranceThinner::emitHeld() {
    for (const Point& point : held_) {
        emit(point);
    }
    held_.clear();
    if (next_ != nullptr) {
        next_->runEnds();  // the lines told lie in held_, which is used again
    }
}

void ToleranceThinner::emit(const Point& point) {
    if (lines_ != nullptr) {
        lines_->point({point.at.x, point.at.y}, point.lineNumber, point.kept);
    }
    if (next_ != nullptr) {
        next_->readPoint(point.line(), point.tab, point.plain, point.textOffset, point.lineNumber);
    }
    if (!point.kept) {
        return;
    }
    if (output_ != nullptr) {
        output_->writeLine({point.line()});
    }
    if (next_ != nullptr) {
        next_->wrotePoint();
    }
}

void ToleranceThinner::startedSegment() {
    if (handoff_) {
        Batch& batch = handoff_->filling();
        batch.headersBefore.push_back(batch.size);
        awaitingFirst_ = true;
        return;
    }
    startSegment();
}

void ToleranceThinner::startSegment() {
    endSegment();
    afterHeader_ = true;
    if (lines_ != nullptr) {
        lines_->startSegment();
    }
    if (output_ != nullptr) {
        output_->writeLine({kSegmentHeader});
    }
    if (next_ != nullptr) {
        next_->startedSegment();
    }
}

void ToleranceThinner::ended() {
    if (handoff_) {
        handoff_->finish();
        handoff_.reset();
    }
    endSegment();
    if (lines_ != nullptr) {
        lines_->finish();
    }
    if (next_ != nullptr) {
        next_->ended();
    }
}

// The segment's last point is kept: the pieces run to it.
void ToleranceThinner::endSegment() {
    // The last point read waits in the window until its piece is decided.
    const bool ring = segmentPoints_ > 0 &&
                      IsClosedRing(afterHeader_, segmentPoints_, firstLine_, window_.back().line());
    while (window_.size() > 1) {
        const std::size_t last = window_.size() - 1;
        if (pieceHolds(last)) {
            keepPieceTo(last, true);
            break;
        }
        lastInWedge_ = std::min(lastInWedge_, last);
        decideWhileClosed();
    }
    if (ring && interiorKept_ < kRingInteriorPoints) {
        keepRingShape();
    }
    emitHeld();
    if (ring && lines_ != nullptr) {
        lines_->markRing();
    }
    window_.clear();
    wedge_ = {};
    lastInWedge_ = 0;
    interiorKept_ = 0;
    segmentPoints_ = 0;
}

// A closed ring that would keep fewer than two points between its ends: the point farthest
// from its first, and the point farthest from the piece between those two, are kept too, and
// the pieces between the four are made again so that the bound still holds. The whole ring is
// held: it kept too few points for the window to have ended a piece.
void ToleranceThinner::keepRingShape() {
    std::vector<Point> ring = std::move(held_);
    held_.clear();
    const std::size_t last = ring.size() - 1;
    std::size_t far = 1;
    for (std::size_t i = 1; i < last; ++i) {
        if (distance(ring[i], ring[0], ring[0]) > distance(ring[far], ring[0], ring[0])) {
            far = i;
        }
    }
    std::size_t wide = far == 1 ? 2 : 1;
    for (std::size_t i = 1; i < last; ++i) {
        if (i != far &&
            distance(ring[i], ring[0], ring[far]) > distance(ring[wide], ring[0], ring[far])) {
            wide = i;
        }
    }
    const std::size_t stops[] = {0, std::min(far, wide), std::max(far, wide), last};
    window_.clear();
    interiorKept_ = kRingInteriorPoints;  // held no longer: the ring keeps enough now
    for (std::size_t stop = 1; stop < 4; ++stop) {
        // The points from one kept stop to the next, thinned as a segment of their own.
        window_.assign(ring.begin() + static_cast<std::ptrdiff_t>(stops[stop - 1]),
                       ring.begin() + static_cast<std::ptrdiff_t>(stops[stop]) + 1);
        makeAnchor(window_.front());
        if (stop == 1) {
            emit(window_.front());
        }
        for (std::size_t i = 1; i < window_.size(); ++i) {
            window_[i].kept = false;
        }
        while (window_.size() > 1) {
            std::size_t piece = window_.size() - 1;
            while (piece > 1 && !pieceHolds(piece)) {
                --piece;
            }
            keepPieceTo(piece);
        }
    }
    window_.clear();
}

}  // namespace ostrivel::measure
