#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sorted_runs.h"
#include "thinning/point_sink.h"
#include "validity/vertex.h"

namespace ostrivel {

// What a position is among the input's, by its coordinates compared by value: alone, or shared
// by several rings or lines; shared, on a border (every copy between the same two neighbours,
// in either order) or a junction (the copies' neighbours differ, or a line ends there).
enum class PointKind : std::uint8_t { Alone, Border, Junction };

// A copy of a position as the finder sorts it, 40 bytes: its coordinates as they are, its two
// neighbours by a digest that does not depend on their order, and where it stands.
struct PointCopy {
    validity::Vertex at;
    std::uint64_t neighbours = 0;  // NeighboursDigest, when it lies between two
    std::uint64_t line = 0;        // the reading's line of it
    // Its index in the reading << 3 | a closed ring's first << 2 | between two << 1 | kept.
    std::uint64_t word = 0;

    static PointCopy Make(const validity::Vertex& at, const validity::Vertex* before,
                          const validity::Vertex* after, std::uint64_t index, std::uint64_t line,
                          bool kept, bool startsRing = false);
    std::uint64_t index() const { return word >> 3; }
    bool startsRing() const { return (word & 4) != 0; }
    bool betweenTwo() const { return (word & 2) != 0; }
    bool kept() const { return (word & 1) != 0; }
};

// Copies in the order of their coordinates, x first, by value (so -0 is 0).
struct CoordinatesBefore {
    bool operator()(const PointCopy& a, const PointCopy& b) const {
        return a.at.x != b.at.x ? a.at.x < b.at.x : a.at.y < b.at.y;
    }
};

// A digest of two neighbours, the same in either order; two pairs that differ share one by
// chance once in 2^64.
std::uint64_t NeighboursDigest(const validity::Vertex& a, const validity::Vertex& b);

// Whether two copies of a position lie on one border: each between two neighbours, and the
// same two. The copies of a position are a border's when every one does with the first; a
// junction's otherwise.
inline bool OnOneBorder(const PointCopy& a, const PointCopy& b) {
    return a.betweenTwo() && b.betweenTwo() && a.neighbours == b.neighbours;
}

// The shared positions of a reading, in the order it gave them, read once from the start: the
// kind of each position asked for, its index never smaller than the one asked before. A closed
// ring's last position is its first, and has no kind of its own: ask the first's.
class SharedPoints {
public:
    // A shared position: its kind, and whether a closed ring starts there (a ring's first
    // position is kept as it stands, so every copy of it must be).
    struct Position {
        PointKind kind = PointKind::Alone;
        bool startsRing = false;
    };
    Position at(std::uint64_t index);
    PointKind kindAt(std::uint64_t index) { return at(index).kind; }
    // The index of the first shared position at `index` or after it, kNone when there is none;
    // `index` never smaller than the one asked before.
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    std::uint64_t nextFrom(std::uint64_t index);
    // Back to the first, to be read from the start again.
    void restart() {
        marks_.restart();
        started_ = false;
        head_ = nullptr;
    }
    // How many positions are shared, and how many of them are junctions.
    std::uint64_t shared() const { return shared_; }
    std::uint64_t junctions() const { return junctions_; }
    // The shared positions that some of their copies keep and others do not: where a thinning
    // parted a border. The first line of one (0 for none).
    std::uint64_t parted() const { return parted_; }
    std::uint64_t firstPartedLine() const { return firstPartedLine_; }

private:
    friend class SharedPointFinder;
    friend class SharedPointDigests;
    struct Mark {
        std::uint64_t index = 0;
        Position position;
    };
    struct IndexBefore {
        bool operator()(const Mark& a, const Mark& b) const { return a.index < b.index; }
    };
    SharedPoints(const std::string& beside, std::size_t budgetBytes)
        : marks_(beside, "a scratch file of shared points", budgetBytes) {}

    // The marks sorted by index, in memory or, past the budget, in runs of a scratch file.
    SortedRuns<Mark, IndexBefore> marks_;
    const Mark* head_ = nullptr;
    bool started_ = false;
    std::uint64_t shared_ = 0;
    std::uint64_t junctions_ = 0;
    std::uint64_t parted_ = 0;
    std::uint64_t firstPartedLine_ = 0;
};

// Finds the shared positions of a reading without holding them all: each position is recorded
// with its two neighbours in its segment (a closed ring's first position between its second
// and the one before its last, which is the first again and no copy of its own), in blocks
// that are sorted by coordinates and, past `budgetBytes`, written to a scratch file beside
// `scratchBeside`; the blocks are then merged, the copies of each position judged together
// (OnOneBorder), and the shared ones' marks sorted back into reading order the same way. A run
// that writes tells it which positions it kept (wrotePoint), to find the borders it parted.
// Memory stays within about twice the budget whatever the input holds. Throws FileError when
// the scratch file cannot be made or written.
class SharedPointFinder : public PointSink {
public:
    SharedPointFinder(char separator, std::string scratchBeside,
                      std::size_t budgetBytes = std::size_t{32} << 20);

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override;
    // The same for a caller that has read the point's coordinates already.
    void readVertex(const validity::Vertex& coordinates, std::string_view line,
                    std::uint64_t lineNumber);
    void wrotePoint() override;
    void startedSegment() override;
    void ended() override;

    // Once the reading has ended.
    SharedPoints finish();

private:
    void addVertex(const validity::Vertex& coordinates, std::uint64_t lineNumber);
    void endSegment(bool ring);
    void endSegmentRead();

    char separator_;
    std::string scratchBeside_;
    std::size_t budgetBytes_;
    SortedRuns<PointCopy, CoordinatesBefore> copies_;
    std::uint64_t index_ = 0;
    bool afterHeader_ = false;
    // The segment read so far: its first position (its copy waits for the segment's end), the
    // one before the last, the last, and the lines of the first and last for the ring rule.
    std::uint64_t count_ = 0;
    validity::Vertex first_;
    validity::Vertex second_;
    std::uint64_t firstLineNumber_ = 0;
    bool firstKept_ = false;
    validity::Vertex previous_;
    validity::Vertex current_;
    std::uint64_t currentLine_ = 0;
    bool currentKept_ = false;
    std::string firstLine_;
    std::string lastLine_;
};

}  // namespace ostrivel
