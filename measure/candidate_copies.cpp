#include "candidate_copies.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ostrivel {
namespace {

using validity::Vertex;

// Candidates read a batch at a time: a reading of the input, where there is no copy, for each.
constexpr std::size_t kBatchCandidates = std::size_t{1} << 16;

struct Candidate {
    std::size_t segment;
    std::uint32_t ordinal;
};

// A batch of candidates, the positions they need read (each candidate's own and its
// neighbours'), and the copies made of them.
class CandidateBatch {
public:
    CandidateBatch(const validity::ThinnedLines& lines, SharedPointFinder& finder)
        : lines_(lines), finder_(finder) {}

    void add(const Candidate& candidate, std::uint64_t index) {
        candidates_.push_back(candidate);
        indices_.push_back(index);
    }
    bool full() const { return candidates_.size() >= kBatchCandidates; }

    void copy(validity::LeftOutPoints& points) {
        read(points);
        for (std::size_t k = 0; k < candidates_.size(); ++k) {
            copyOf(candidates_[k], indices_[k]);
        }
        candidates_.clear();
        indices_.clear();
        read_.clear();
        hint_ = 0;
    }

private:
    struct ReadPoint {
        std::size_t segment;
        std::uint32_t ordinal;
        Vertex at;
    };

    // The ordinals between a segment's ends that its candidates need: a segment's ends are
    // kept points, known without a reading.
    void read(validity::LeftOutPoints& points) {
        std::vector<validity::PieceSpan> spans;
        std::vector<std::uint32_t> needed;
        for (std::size_t k = 0; k < candidates_.size();) {
            const std::size_t s = candidates_[k].segment;
            const validity::Segment segment = lines_.segment(s);
            const std::uint32_t count = segment.inputPoints;
            needed.clear();
            for (; k < candidates_.size() && candidates_[k].segment == s; ++k) {
                const std::uint32_t o = candidates_[k].ordinal;
                if (o > 1) {
                    needed.push_back(o - 1);
                }
                if (o > 0 && o + 1 < count) {
                    needed.push_back(o);
                }
                if (o + 2 < count) {
                    needed.push_back(o + 1);
                }
                if (o == 0 && segment.ring && count > 2) {
                    needed.push_back(count - 2);
                }
            }
            std::sort(needed.begin(), needed.end());
            needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
            // Each run of consecutive ordinals is one span, its ends outside it.
            for (std::size_t n = 0; n < needed.size();) {
                std::size_t end = n + 1;
                while (end < needed.size() && needed[end] == needed[end - 1] + 1) {
                    ++end;
                }
                spans.push_back({s, needed[n] - 1, needed[end - 1] + 1});
                n = end;
            }
        }
        if (!spans.empty()) {
            points.read(spans, [this](std::size_t s, std::uint32_t ordinal, const Vertex& at) {
                read_.push_back({s, ordinal, at});
            });
        }
    }

    // The candidates ask in order, each for its neighbours about it: the search starts where
    // the last one ended, and runs back only for a ring's wrap.
    const Vertex& at(std::size_t s, std::uint32_t ordinal) {
        if (ordinal == 0) {
            return lines_.at(lines_.firstKept(s));
        }
        if (ordinal + 1 == lines_.segment(s).inputPoints) {
            return lines_.at(lines_.segmentEnd(s) - 1);
        }
        const auto before = [s, ordinal](const ReadPoint& p) {
            return p.segment != s ? p.segment < s : p.ordinal < ordinal;
        };
        const auto begin = read_.begin();
        std::size_t k = hint_;
        if (k < read_.size() && before(read_[k])) {
            for (int step = 0; step < 4 && k < read_.size() && before(read_[k]); ++step) {
                ++k;
            }
            if (k < read_.size() && before(read_[k])) {
                k = static_cast<std::size_t>(
                    std::partition_point(begin + static_cast<std::ptrdiff_t>(k), read_.end(),
                                         before) -
                    begin);
            }
        } else if (k > 0 && !before(read_[k - 1])) {
            k = static_cast<std::size_t>(
                std::partition_point(begin, begin + static_cast<std::ptrdiff_t>(k), before) -
                begin);
        }
        hint_ = k;
        return read_[k].at;
    }

    // The copy as the finder sorts it: a closed ring's first lies between its second and the
    // one before its last (its last is the first again); a line's ends lie between no two.
    void copyOf(const Candidate& candidate, std::uint64_t index) {
        const std::size_t s = candidate.segment;
        const std::uint32_t o = candidate.ordinal;
        const validity::Segment segment = lines_.segment(s);
        const std::uint32_t count = segment.inputPoints;
        const bool startsRing = o == 0 && segment.ring && count > 2;
        const Vertex* before = nullptr;
        const Vertex* after = nullptr;
        if (o > 0) {
            before = &at(s, o - 1);
        } else if (startsRing) {
            before = &at(s, count - 2);
        }
        if (o + 1 < count) {
            after = &at(s, o + 1);
        }
        finder_.addCopy(at(s, o), before, after, index, startsRing);
    }

    const validity::ThinnedLines& lines_;
    SharedPointFinder& finder_;
    std::vector<Candidate> candidates_;
    std::vector<std::uint64_t> indices_;
    std::vector<ReadPoint> read_;  // in the order of segments and ordinals
    std::size_t hint_ = 0;         // where the last point asked for was found
};

}  // namespace

SharedPoints FindSharedPoints(const validity::ThinnedLines& lines, validity::LeftOutPoints& points,
                              SharingCandidates::Indices& candidates,
                              const std::string& scratchBeside) {
    SharedPointFinder finder('.', scratchBeside);
    CandidateBatch batch(lines, finder);
    std::size_t s = 0;
    std::uint64_t first = 0;  // segment s's first point among the input's
    for (const std::uint64_t* index = candidates.next(); index != nullptr;
         index = candidates.next()) {
        while (*index >= first + lines.segment(s).inputPoints) {
            first += lines.segment(s++).inputPoints;
        }
        batch.add({s, static_cast<std::uint32_t>(*index - first)}, *index);
        if (batch.full()) {
            batch.copy(points);
        }
    }
    batch.copy(points);
    return finder.finish();
}

}  // namespace ostrivel
