#include "shared_points.h"

#include "measure/coordinate_value.h"
#include "thinning/closed_ring.h"

namespace ostrivel {

bool OnOneBorder(const PointCopy& a, const PointCopy& b) {
    if (!a.hasBefore || !a.hasAfter || !b.hasBefore || !b.hasAfter) {
        return false;
    }
    return (a.before == b.before && a.after == b.after) ||
           (a.before == b.after && a.after == b.before);
}

PointKind SharedPoints::kindAt(std::uint64_t index) {
    if (!started_) {
        head_ = marks_.next();
        started_ = true;
    }
    while (head_ != nullptr && head_->index < index) {
        head_ = marks_.next();
    }
    return head_ != nullptr && head_->index == index ? head_->kind : PointKind::Alone;
}

namespace {

// -0 and 0 are one value.
validity::Vertex byValue(const validity::Vertex& at) {
    return {at.x + 0.0, at.y + 0.0};
}

}  // namespace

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
    const validity::Vertex at = byValue({read.x, read.y});
    if (count_ == 0) {
        first_ = {at, {}, {}, index_, false, false};
        firstLine_.assign(line);
    } else if (count_ == 1) {
        first_.after = at;
        first_.hasAfter = true;
    } else {
        copies_.add({current_, previous_, at, currentIndex_, true, true});
    }
    lastLine_.assign(line);
    previous_ = current_;
    current_ = at;
    currentIndex_ = index_++;
    ++count_;
}

void SharedPointFinder::startedSegment() {
    endSegment();
    afterHeader_ = true;
}

void SharedPointFinder::ended() {
    endSegment();
}

// The segment's first and last copies, known now: a closed ring's first lies between its
// second and the one before its last, and its last is the first again.
void SharedPointFinder::endSegment() {
    if (count_ == 0) {
        return;
    }
    if (count_ > 1 && IsClosedRing(afterHeader_, count_, firstLine_, lastLine_)) {
        first_.before = previous_;
        first_.hasBefore = true;
        copies_.add(first_);
    } else {
        copies_.add(first_);
        if (count_ > 1) {
            copies_.add({current_, previous_, {}, currentIndex_, true, false});
        }
    }
    count_ = 0;
}

SharedPoints SharedPointFinder::finish() {
    copies_.sort();
    SharedPoints shared(scratchBeside_, budgetBytes_);
    // The copies of one position come together; their kind is known at the last of them.
    std::vector<std::uint64_t> group;
    PointCopy first;
    bool border = true;
    const auto endGroup = [&] {
        if (group.size() > 1) {
            const PointKind kind = border ? PointKind::Border : PointKind::Junction;
            for (const std::uint64_t index : group) {
                shared.marks_.add({index, kind});
            }
            shared.shared_ += group.size();
            shared.junctions_ += border ? 0 : group.size();
        }
        group.clear();
    };
    for (const PointCopy* copy = copies_.next(); copy != nullptr; copy = copies_.next()) {
        if (group.empty() || !(copy->at == first.at)) {
            endGroup();
            first = *copy;
            border = true;
        } else {
            border = border && OnOneBorder(first, *copy);
        }
        group.push_back(copy->index);
    }
    endGroup();
    shared.marks_.sort();
    return shared;
}

}  // namespace ostrivel
