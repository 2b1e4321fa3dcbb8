#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deviation.h"
#include "platform/block_queue.h"
#include "platform/convert_error.h"
#include "platform/text_stream.h"
#include "thinning/point_sink.h"
#include "validity/thinned_lines.h"

namespace ostrivel::measure {

// A point outside the ranges of a geographic file, met while thinning in metres.
class NotGeographicError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// Throws NotGeographicError, naming `line`, a point that is no longitude and latitude, which
// `needs` ("a tolerance in metres") needs.
[[noreturn]] void ThrowNotGeographic(std::string_view line, std::uint64_t lineNumber,
                                     std::string_view needs);

// The same when `at`, read from `line`, is no longitude and latitude; asked of every point, so
// only the throw is out of line.
inline void RequireGeographic(const Coordinates& at, std::string_view line,
                              std::uint64_t lineNumber, std::string_view needs) {
    if (!IsGeographic(at)) {
        ThrowNotGeographic(line, lineNumber, needs);
    }
}

// Thins to a distance instead of a ratio: of each segment (the points before the first header
// one of their own) it keeps the first and the last point and, between them, points such that
// every point left out lies within the tolerance of the piece between its kept neighbours, by
// the survey's measure; a closed ring keeps at least four. Told of the run's points, it writes
// the kept ones (and every header) to `output` and tells `next`, when not null, of every point
// in order, with wrotePoint after each one kept.
//
// The method: from the last point kept, a wedge of the directions that pass within the
// tolerance of every point so far (sleeve fitting, Zhao and Saalfeld 1997) grows the piece
// point by point at constant cost, and when it closes, the piece to the last point whose
// direction lay in it is checked against its points with the measure itself, stepping back
// while one strays further. At most kWindow points wait for their piece: a piece is ended there
// whatever its length, so memory stays bounded.
class ToleranceThinner : public PointSink {
public:
    static constexpr std::size_t kWindow = 2048;

    // `tolerance` in metres when `metres` (a point beyond geographic ranges then throws
    // NotGeographicError), else in the file's units. Without `next`, the points are read and
    // checked on the run's thread and thinned and written on a thread of their own; with it,
    // all on the run's, so that what `next` throws comes in the order of the input. `lines`,
    // when not null, is told of every point and header, on the thinning thread, for the
    // validity check.
    ToleranceThinner(TextWriter* output, double tolerance, bool metres, char separator,
                     PointSink* next, validity::ThinnedLines* lines = nullptr);

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    void wrotePoint() override {}
    void startedSegment() override;
    void ended() override;

    // A point as it waits for its piece, with its line, so that it can be written and told.
    struct Point {
        Coordinates at;
        double cosine = 1;  // of the latitude, for metres
        std::uint64_t lineNumber = 0;
        std::uint64_t textOffset = 0;
        std::uint8_t tab = 0;
        std::uint8_t size = 0;
        bool plain = false;
        bool kept = false;
        char text[80] = {};  // the line, with room for PointSink::kPlainLineReadable bytes
        std::string_view line() const { return {text, size}; }
    };

private:
    // Points read and where headers stand, in order, as the reading thread hands them on: of
    // each point only what the thinning thread needs, its line among the others in `text`, so
    // that few bytes cross from one core to the other (a Point is 128 bytes, most lines 28).
    struct Batch {
        static constexpr std::size_t kCapacity = 2048;
        struct Entry {
            Coordinates at;
            double cosine = 1;
            std::uint32_t textAt = 0;
            std::uint8_t tab = 0;
            std::uint8_t size = 0;
        };
        std::array<Entry, kCapacity> entries;
        std::array<char, kCapacity * PointSink::kPlainLineReadable> text{};
        std::size_t size = 0;
        std::size_t textSize = 0;
        std::vector<std::size_t> headersBefore;  // a header before this many of the points
        // The input line of each segment's first point, for the validity check: the points
        // themselves carry none, to keep the batches small.
        std::vector<std::pair<std::size_t, std::uint64_t>> firstLines;

        bool holds(std::size_t lineSize) const {
            return size < kCapacity && textSize + lineSize <= text.size();
        }
        void clear() {
            size = 0;
            textSize = 0;
            headersBefore.clear();
            firstLines.clear();
        }
    };

    // The points waiting for their piece, [0] the last kept. A piece ended drops its points
    // from the front, which moves none of the rest until the dropped ones fill a window.
    class Window {
    public:
        Window() { points_.reserve(2 * kWindow + 2); }
        Point& operator[](std::size_t j) { return points_[first_ + j]; }
        const Point& operator[](std::size_t j) const { return points_[first_ + j]; }
        Point& front() { return points_[first_]; }
        Point& back() { return points_.back(); }
        std::size_t size() const { return points_.size() - first_; }
        void push_back(const Point& point) { points_.push_back(point); }
        void dropFront(std::size_t count);
        void clear();
        void assign(std::vector<Point>::const_iterator from, std::vector<Point>::const_iterator to);

    private:
        std::vector<Point> points_;
        std::size_t first_ = 0;
    };

    // The directions from the last point kept that pass within the tolerance of each point so
    // far: an arc, from `low` counterclockwise to `high`, narrower than half a turn, its ends as
    // vectors of any length, so that no angle need be worked out.
    struct Wedge {
        bool constrained = false;
        double lowX = 0;
        double lowY = 0;
        double highX = 0;
        double highY = 0;
        // Whether the direction (x, y) lies in it.
        bool holds(double x, double y) const;
        // Narrows it by the point at (x, y) from the last kept; false once empty.
        bool narrow(double x, double y, double tolerance);
    };

    void fill(Point& point, std::string_view line, std::size_t tab, bool plain,
              std::uint64_t textOffset, std::uint64_t lineNumber) const;
    void add(Batch& batch, std::string_view line, std::size_t tab, bool plain,
             std::uint64_t lineNumber) const;
    // The coordinates of a point read, checked for a run in metres.
    Coordinates measured(std::string_view line, std::size_t tab, bool plain,
                         std::uint64_t lineNumber) const;
    double cosineOf(const Coordinates& at) const { return metres_ ? LatitudeCosine(at) : 1; }
    void take(const Point& point);
    void startSegment();
    void thinBatch(const Batch& batch);
    void endSegment();
    void addToWindow(const Point& point);
    bool widenTo(std::size_t j);
    void decideWhileClosed();
    // The farthest point the piece from window_[0] may end at, window_[1..last] considered;
    // checked with the measure.
    std::size_t pieceEnd(std::size_t last) const;
    bool pieceHolds(std::size_t end) const;
    void keepPieceTo(std::size_t end, bool endsSegment = false);
    void settle(const Point& point);
    void emitHeld();
    void emit(const Point& point);
    void keepRingShape();
    Piece pieceBetween(const Point& a, const Point& b) const;
    double distance(const Point& p, const Point& a, const Point& b) const;
    // Where `p` lies seen from `a` in the measure's plane there.
    void offset(const Point& p, const Point& a, double& x, double& y) const;
    // `point` kept: a piece starts there.
    static void makeAnchor(Point& point);

    TextWriter* output_;
    double tolerance_;
    bool metres_;
    char separator_;
    PointSink* next_;
    validity::ThinnedLines* lines_;
    bool awaitingFirst_ = true;  // on the reading thread: the next point starts a segment

    // What follows is the thinning thread's alone while a run lasts: on cache lines of its own,
    // apart from what the reading thread reads.
    alignas(64) Window window_;
    Wedge wedge_;
    std::size_t lastInWedge_ = 0;  // the farthest point whose direction lay in the wedge
    // The decided points of the segment, held back while it may still be a closed ring that
    // keeps too few; and how many of its points between its ends were kept.
    std::vector<Point> held_;
    std::size_t interiorKept_ = 0;
    std::uint64_t segmentPoints_ = 0;
    bool afterHeader_ = false;  // the points before the first header are no ring
    std::string firstLine_;
    Point arriving_;  // a batch's entry made a point again, on the thinning thread
    // The thinning thread's hand-off, when there is no `next`.
    alignas(64) std::unique_ptr<BlockQueue<Batch>> handoff_;
};

}  // namespace ostrivel::measure
