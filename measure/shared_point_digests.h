#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "measure/shared_points.h"
#include "platform/output_file.h"
#include "validity/vertex.h"

namespace ostrivel {

// Finds the shared positions of a reading as SharedPointFinder does, in one pass and in less
// room, by digests instead of coordinates: each position is recorded in 16 bytes (its index, 54
// bits of a digest of its coordinates by value and 32 of its two neighbours', in either order),
// in one of 256 buckets by 8 more bits of its digest, whose blocks go to a scratch file beside
// `scratchBeside` as they fill; each bucket is then read back and sorted alone, and the copies
// of each digest judged together. Two positions that differ share a digest once in 2^62 (on a
// file of ten million points, once in 80,000 runs), and would be taken for a junction, whose
// copies are kept: never a border parted. Memory holds the blocks being filled, one bucket (a
// 256th of the positions) and the marks' sort. Throws FileError when the scratch file cannot
// be made, written or read.
class SharedPointDigests {
public:
    // The blocks are made here, on the caller's thread, in one piece: freed by it once judged,
    // rather than left in the arena of the thread that fills them.
    explicit SharedPointDigests(std::string scratchBeside)
        : beside_(std::move(scratchBeside)),
          blocks_(std::make_unique_for_overwrite<Entry[]>(kBuckets * kBlockEntries)) {}

    // Each point of the reading in order (a closed ring's last too), then its segment's end:
    // whether it was a closed ring.
    void add(const validity::Vertex& at);
    void endSegment(bool ring);

    // Once the reading has ended.
    SharedPoints finish();

    // Positions at or past this index are not recorded.
    static constexpr std::uint64_t kMaxIndex = std::uint64_t{1} << 40;

private:
    // key: 24 bits of the digest << 40 | index. more: 30 more bits of the digest << 34 | between
    // two << 33 | a ring's first << 32 | the neighbours' 32 bits.
    struct Entry {
        std::uint64_t key;
        std::uint64_t more;
    };
    static constexpr std::size_t kBuckets = 256;
    static constexpr std::size_t kBlockEntries = 1024;
    struct Bucket {
        std::size_t filled = 0;              // of its block
        std::vector<std::uint64_t> spilled;  // where its full blocks lie in the file, in entries
    };
    Entry* blockOf(std::size_t bucket) { return blocks_.get() + bucket * kBlockEntries; }
    void record(std::uint64_t digest, std::uint64_t index, std::uint64_t neighbours, bool between,
                bool startsRing);
    void spill(std::size_t bucket);
    void entriesOf(std::size_t bucket, std::vector<Entry>& entries);
    void judge(std::vector<Entry>& entries, SharedPoints& shared) const;
    void markCopies(const Entry* begin, const Entry* end, SharedPoints& shared) const;

    std::string beside_;
    std::array<Bucket, kBuckets> buckets_;
    std::unique_ptr<Entry[]> blocks_;  // each bucket's block, kBlockEntries apiece
    ScratchFile file_{nullptr, &std::fclose};
    std::uint64_t written_ = 0;
    // The segment under way: how many points, and the digests of its first two, and of the
    // last two read.
    std::uint64_t index_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t first_ = 0;
    std::uint64_t second_ = 0;
    std::uint64_t previous_ = 0;
    std::uint64_t current_ = 0;
};

}  // namespace ostrivel
