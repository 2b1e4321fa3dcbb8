#include "sharing_candidates.h"

#include <bit>
#include <utility>

namespace ostrivel {
namespace {

constexpr const char* kScratchName = "a scratch file of the input's points";
constexpr int kIndexBits = 40;

// 32 bits of the coordinates by value (so -0 is 0): every position is told, so two multiplies
// each, the second spreading what the first gathered into the high bits.
std::uint32_t digestOf(const validity::Vertex& at) {
    const auto x = std::bit_cast<std::uint64_t>(at.x + 0.0);
    const auto y = std::bit_cast<std::uint64_t>(at.y + 0.0);
    std::uint64_t h = (x ^ std::rotl(y, 29)) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    return static_cast<std::uint32_t>(h >> 32);
}

// Entries in the order of their digests, by the three bytes above the index: a stable sort in
// three passes, so that the indices of one digest stay in order. `other` is room as large.
void sortByDigest(std::vector<std::uint64_t>& entries, std::vector<std::uint64_t>& other) {
    constexpr std::size_t kDigits = 256;
    other.resize(entries.size());
    for (int shift = kIndexBits; shift < 64; shift += 8) {
        std::array<std::size_t, kDigits> starts{};
        for (const std::uint64_t entry : entries) {
            ++starts[(entry >> shift) & 0xff];
        }
        std::size_t start = 0;
        for (std::size_t& count : starts) {
            start += std::exchange(count, start);
        }
        for (const std::uint64_t entry : entries) {
            other[starts[(entry >> shift) & 0xff]++] = entry;
        }
        entries.swap(other);
    }
}

}  // namespace

void SharingCandidates::add(const validity::Vertex& at, std::uint64_t index) {
    if (index >= kMaxIndex) {
        return;
    }
    const std::uint32_t digest = digestOf(at);
    Bucket& bucket = buckets_[digest >> 24];
    bucket.block.push_back(std::uint64_t{digest & 0xffffffU} << kIndexBits | index);
    if (bucket.block.size() == kBlockEntries) {
        spill(bucket);
    }
}

void SharingCandidates::spill(Bucket& bucket) {
    if (!file_) {
        file_ = CreateScratchFile(beside_, kScratchName);
    }
    // Written in turn, the file's own buffer gathering the blocks: nothing else moves in it
    // until every position is added.
    if (std::fwrite(bucket.block.data(), sizeof(std::uint64_t), bucket.block.size(), file_.get()) !=
        bucket.block.size()) {
        throw FileError("Cannot write", kScratchName, "the disk may be full");
    }
    bucket.spilled.push_back(written_);
    written_ += bucket.block.size();
    bucket.block.clear();
}

// A bucket's entries in the order they came, read back into `entries`; the bucket is emptied.
void SharingCandidates::entriesOf(Bucket& bucket, std::vector<std::uint64_t>& entries) {
    entries.resize(bucket.spilled.size() * kBlockEntries);
    for (std::size_t k = 0; k < bucket.spilled.size(); ++k) {
        if (!SeekScratchFile(file_.get(), bucket.spilled[k] * sizeof(std::uint64_t)) ||
            std::fread(entries.data() + k * kBlockEntries, sizeof(std::uint64_t), kBlockEntries,
                       file_.get()) != kBlockEntries) {
            throw FileError("Cannot read", kScratchName, "it could not be read back");
        }
    }
    entries.insert(entries.end(), bucket.block.begin(), bucket.block.end());
    bucket = {};
}

SharingCandidates::Indices SharingCandidates::indices() {
    Indices indices(beside_, kScratchName, std::size_t{8} << 20);
    constexpr std::uint64_t kIndexMask = kMaxIndex - 1;
    // Room for the largest bucket, used again for each: new room would fault in page by page.
    std::vector<std::uint64_t> entries;
    std::vector<std::uint64_t> other;
    for (Bucket& bucket : buckets_) {
        entriesOf(bucket, entries);
        sortByDigest(entries, other);
        for (std::size_t k = 0; k < entries.size();) {
            std::size_t end = k + 1;
            while (end < entries.size() &&
                   (entries[end] >> kIndexBits) == (entries[k] >> kIndexBits)) {
                ++end;
            }
            if (end - k > 1) {
                for (; k < end; ++k) {
                    indices.add(entries[k] & kIndexMask);
                }
            }
            k = end;
        }
    }
    indices.sort();
    return indices;
}

}  // namespace ostrivel
