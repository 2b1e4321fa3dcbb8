/*
 * Finds the positions that more than one point of a reading shares, and tells borders from
 * junctions among them. Points arrive one at a time and each becomes a PointCopy only once its
 * neighbours are known, so a segment's first and last wait for its end. finish() sorts the copies,
 * judges each group with equal coordinates and leaves marks by point index. SharedPoints then
 * hands those marks out in one forward pass, so its callers must ask with indexes that never fall.
 */
#include "shared_points.h"

#include <algorithm>
#include <bit>

#include "measure/coordinate_value.h"
#include "thinning/closed_ring.h"

namespace ostrivel {
namespace {

// -0 and 0 are one value.
validity::Vertex byValue(const validity::Vertex& at) {
    // Adding 0.0 turns -0 into 0 and changes no other number; digestOf works on bits, where the
    // two zeros differ.
    return {at.x + 0.0, at.y + 0.0};
}

// A 64-bit finaliser that spreads every bit of its input over the result (splitmix64's).
std::uint64_t mixed(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t digestOf(const validity::Vertex& at) {
    // y is offset and mixed before x joins it, so swapping x and y gives another digest and equal
    // coordinates do not cancel out.
    return mixed(std::bit_cast<std::uint64_t>(at.x) ^
                 mixed(std::bit_cast<std::uint64_t>(at.y) + 0x9e3779b97f4a7c15ULL));
}

}  // namespace

PointCopy PointCopy::Make(const validity::Vertex& at, const validity::Vertex* before,
                          const validity::Vertex* after, std::uint64_t index, std::uint64_t line,
                          bool kept, bool startsRing) {
    const bool between = before != nullptr && after != nullptr;
    // The index sits above three flag bits: index 5, between two and kept, gives 40 + 2 + 1 = 43.
    // A digest of 0 alone does not mean an end of a line; the between bit does.
    return {at, between ? NeighboursDigest(*before, *after) : 0, line,
            index << 3 | (startsRing ? 4U : 0U) | (between ? 2U : 0U) | (kept ? 1U : 0U)};
}

// The sum wraps at 64 bits, which keeps it independent of order. Unlike an exclusive or, it does
// not come to 0 for any two equal neighbours.
std::uint64_t NeighboursDigest(const validity::Vertex& a, const validity::Vertex& b) {
    // A sum does not depend on the order.
    return digestOf(a) + digestOf(b);
}

std::uint64_t SharedPoints::nextFrom(std::uint64_t index) {
    if (!started_) {
        head_ = marks_.next();
        started_ = true;
    }
    // Marks passed over are gone, but one at `index` itself stays for a repeated call. With marks
    // at 3 and 8, nextFrom(4) gives 8, and at(3) then finds nothing.
    while (head_ != nullptr && head_->index < index) {
        head_ = marks_.next();
    }
    return head_ != nullptr ? head_->index : kNone;
}

SharedPoints::Position SharedPoints::at(std::uint64_t index) {
    return nextFrom(index) == index ? head_->position : Position{};
}

SharedPointFinder::SharedPointFinder(char separator, std::string scratchBeside,
                                     std::size_t budgetBytes)
    : separator_(separator),
      scratchBeside_(std::move(scratchBeside)),
      budgetBytes_(budgetBytes),
      copies_(scratchBeside_, "a scratch file of the input's points", budgetBytes) {}

void SharedPointFinder::readPoint(std::string_view line, std::size_t tab, bool plain,
                                  std::uint64_t /*textOffset*/, std::uint64_t lineNumber) {
    const measure::Coordinates read =
        measure::MeasurableCoordinates(line, tab, separator_, plain, lineNumber);
    readVertex({read.x, read.y}, line, lineNumber);
}

void SharedPointFinder::readVertex(const validity::Vertex& coordinates, std::string_view line,
                                   std::uint64_t lineNumber) {
    if (count_ == 0) {
        firstLine_.assign(line);
    }
    lastLine_.assign(line);
    addVertex(coordinates, lineNumber);
}

void SharedPointFinder::addVertex(const validity::Vertex& coordinates, std::uint64_t lineNumber) {
    const validity::Vertex at = byValue(coordinates);
    if (count_ == 0) {
        first_ = at;
        firstLineNumber_ = lineNumber;
        firstKept_ = false;
    } else if (count_ == 1) {
        second_ = at;
    } else {
        // This records the point before `at`, whose index is index_ - 1. For A B C D, reading C
        // records B and reading D records C; A and D are left to endSegment.
        copies_.add(
            PointCopy::Make(current_, &previous_, &at, index_ - 1, currentLine_, currentKept_));
    }
    previous_ = current_;
    current_ = at;
    currentLine_ = lineNumber;
    currentKept_ = false;
    ++index_;
    ++count_;
}

// Applies to the point added last, so it must come before the next one is added, which records the
// flag and clears it.
void SharedPointFinder::wrotePoint() {
    if (count_ == 1) {
        firstKept_ = true;
    }
    currentKept_ = true;
}

void SharedPointFinder::startedSegment() {
    // Must come before the flag is set, as afterHeader_ still describes the segment that is
    // ending.
    endSegmentRead();
    afterHeader_ = true;
}

void SharedPointFinder::ended() {
    endSegmentRead();
}

void SharedPointFinder::endSegmentRead() {
    endSegment(count_ > 1 && IsClosedRing(afterHeader_, count_, firstLine_, lastLine_));
}

// The segment's first and last copies, known now: a closed ring's first lies between its
// second and the one before its last, and its last is the first again.
void SharedPointFinder::endSegment(bool ring) {
    if (count_ == 0) {
        return;
    }
    const std::uint64_t firstIndex = index_ - count_;
    const validity::Vertex* second = count_ > 1 ? &second_ : nullptr;
    if (count_ > 1 && ring) {
        // For a ring A B C D A at indexes 10 to 14, A is recorded once, at 10, between D and B;
        // index 14 gets no copy.
        copies_.add(PointCopy::Make(first_, &previous_, second, firstIndex, firstLineNumber_,
                                    firstKept_, true));
    } else {
        copies_.add(
            PointCopy::Make(first_, nullptr, second, firstIndex, firstLineNumber_, firstKept_));
        if (count_ > 1) {
            copies_.add(PointCopy::Make(current_, &previous_, nullptr, index_ - 1, currentLine_,
                                        currentKept_));
        }
    }
    // Only the count starts again: index_ runs on through the whole reading.
    count_ = 0;
}

SharedPoints SharedPointFinder::finish() {
    copies_.sort();
    SharedPoints shared(scratchBeside_, budgetBytes_);
    // The copies of one position come together; their kind is known at the last of them.
    std::vector<std::uint64_t> group;
    PointCopy first;
    bool border = true;
    bool startsRing = false;
    std::size_t kept = 0;
    std::uint64_t firstLine = 0;
    const auto endGroup = [&] {
        if (group.size() > 1) {
            const SharedPoints::Position position{border ? PointKind::Border : PointKind::Junction,
                                                  startsRing};
            for (const std::uint64_t index : group) {
                shared.marks_.add({index, position});
            }
            shared.shared_ += group.size();
            shared.junctions_ += border ? 0 : group.size();
            // Parted means some copies were kept and others left out, such as 2 of 3.
            if (kept > 0 && kept < group.size()) {
                ++shared.parted_;
                if (shared.firstPartedLine_ == 0 || firstLine < shared.firstPartedLine_) {
                    shared.firstPartedLine_ = firstLine;
                }
            }
        }
        group.clear();
    };
    for (const PointCopy* copy = copies_.next(); copy != nullptr; copy = copies_.next()) {
        // The empty test comes first because `first` holds no copy until a group has begun.
        if (group.empty() || !(copy->at == first.at)) {
            endGroup();
            first = *copy;
            border = true;
            startsRing = false;
            kept = 0;
            firstLine = copy->line;
        } else {
            // One copy that does not match the first makes the whole group a junction.
            border = border && OnOneBorder(first, *copy);
            firstLine = std::min(firstLine, copy->line);
        }
        kept += copy->kept() ? 1 : 0;
        startsRing = startsRing || copy->startsRing();
        group.push_back(copy->index());
    }
    // No further copy follows to close the last group.
    endGroup();
    // Marks were added position by position, while nextFrom needs them by rising index.
    shared.marks_.sort();
    return shared;
}

}  // namespace ostrivel
