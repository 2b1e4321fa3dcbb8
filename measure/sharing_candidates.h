#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sorted_runs.h"
#include "validity/vertex.h"

namespace ostrivel {

// The positions of a reading that may be shared, found without holding them: of each, its index
// in the reading and a 24-bit digest of its coordinates by value, 8 bytes together, in one of 256
// buckets by 8 more bits of the digest, whose blocks go to a scratch file beside `scratchBeside`
// as they fill. Each bucket is then read back and sorted alone (a 256th of the positions), and
// the indices of the digests that repeat are sorted again in bounded memory. Two positions that
// differ share a digest once in 2^32: whoever looks at the candidates compares coordinates.
// Throws FileError when the scratch file cannot be made, written or read.
class SharingCandidates {
public:
    using Indices = SortedRuns<std::uint64_t, std::less<>>;

    explicit SharingCandidates(std::string scratchBeside) : beside_(std::move(scratchBeside)) {}
    // Positions at or past kMaxIndex are not told.
    static constexpr std::uint64_t kMaxIndex = std::uint64_t{1} << 40;
    void add(const validity::Vertex& at, std::uint64_t index);
    // Once every position is added: the candidates' indices, ascending.
    Indices indices();

private:
    // Large enough that a bucket is read back in few reads: only the ends of the blocks being
    // filled need be in the cache.
    static constexpr std::size_t kBlockEntries = 2048;
    struct Bucket {
        std::vector<std::uint64_t> block;    // digest's 24 bits << 40 | index
        std::vector<std::uint64_t> spilled;  // where its full blocks lie in the file, in entries
    };
    void spill(Bucket& bucket);
    void entriesOf(Bucket& bucket, std::vector<std::uint64_t>& entries);

    std::string beside_;
    std::array<Bucket, 256> buckets_;
    ScratchFile file_{nullptr, &std::fclose};
    std::uint64_t written_ = 0;
};

}  // namespace ostrivel
