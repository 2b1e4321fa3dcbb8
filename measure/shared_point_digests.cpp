#include "shared_point_digests.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/file_error.h"

namespace ostrivel {
namespace {

constexpr const char* kScratchName = "a scratch file of the input's points";
constexpr int kIndexBits = 40;
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;
constexpr int kMoreDigestShift = 34;
constexpr std::uint64_t kBetween = std::uint64_t{1} << 33;
constexpr std::uint64_t kStartsRing = std::uint64_t{1} << 32;
constexpr std::uint64_t kNeighboursMask = kStartsRing - 1;

// 64 bits of the coordinates by value (so -0 is 0), well spread: two multiplies a point.
std::uint64_t digestOf(const validity::Vertex& at) {
    const auto x = std::bit_cast<std::uint64_t>(at.x + 0.0);
    const auto y = std::bit_cast<std::uint64_t>(at.y + 0.0);
    std::uint64_t h = (x ^ std::rotl(y, 29)) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 29);
}

// A pass of a stable sort of the entries by the bits of `field` from `shift`, `bits` wide.
template <typename Item, typename Field>
void sortPass(std::vector<Item>& entries, std::vector<Item>& other, Field field, int shift,
              int bits) {
    std::vector<std::size_t> starts(std::size_t{1} << bits);
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    for (const auto& entry : entries) {
        ++starts[(field(entry) >> shift) & mask];
    }
    std::size_t start = 0;
    for (std::size_t& count : starts) {
        start += std::exchange(count, start);
    }
    other.resize(entries.size());
    for (const auto& entry : entries) {
        other[starts[(field(entry) >> shift) & mask]++] = entry;
    }
    entries.swap(other);
}

}  // namespace

void SharedPointDigests::add(const validity::Vertex& at) {
    const std::uint64_t digest = digestOf(at);
    if (count_ == 0) {
        first_ = digest;
    } else if (count_ == 1) {
        second_ = digest;
    } else {
        record(current_, index_ - 1, previous_ + digest, true, false);
    }
    previous_ = current_;
    current_ = digest;
    ++index_;
    ++count_;
}

// A closed ring's first lies between its second and the one before its last, which is the
// first again and no position of its own; a line's ends lie between no two.
void SharedPointDigests::endSegment(bool ring) {
    if (count_ == 0) {
        return;
    }
    const std::uint64_t firstIndex = index_ - count_;
    if (ring && count_ > 2) {
        record(first_, firstIndex, previous_ + second_, true, true);
    } else {
        record(first_, firstIndex, 0, false, false);
        if (count_ > 1) {
            record(current_, index_ - 1, 0, false, false);
        }
    }
    count_ = 0;
}

void SharedPointDigests::record(std::uint64_t digest, std::uint64_t index, std::uint64_t neighbours,
                                bool between, bool startsRing) {
    if (index >= kMaxIndex) {
        return;
    }
    const std::size_t b = digest >> 56;
    blockOf(b)[buckets_[b].filled++] = {
        (digest >> 32 & 0xffffffU) << kIndexBits | index,
        (digest & 0x3fffffffU) << kMoreDigestShift | (between ? kBetween : 0) |
            (startsRing ? kStartsRing : 0) | (neighbours & kNeighboursMask)};
    if (buckets_[b].filled == kBlockEntries) {
        spill(b);
    }
}

void SharedPointDigests::spill(std::size_t b) {
    if (!file_) {
        file_ = CreateScratchFile(beside_, kScratchName);
    }
    // Written in turn, the file's own buffer gathering the blocks: nothing else moves in it
    // until the reading has ended.
    Bucket& bucket = buckets_[b];
    if (std::fwrite(blockOf(b), sizeof(Entry), bucket.filled, file_.get()) != bucket.filled) {
        throw FileError("Cannot write", kScratchName, "the disk may be full");
    }
    bucket.spilled.push_back(written_);
    written_ += bucket.filled;
    bucket.filled = 0;
}

// A bucket's entries in the order they came, read back into `entries`; the bucket is emptied.
void SharedPointDigests::entriesOf(std::size_t b, std::vector<Entry>& entries) {
    Bucket& bucket = buckets_[b];
    entries.resize(bucket.spilled.size() * kBlockEntries);
    for (std::size_t k = 0; k < bucket.spilled.size(); ++k) {
        if (!SeekScratchFile(file_.get(), bucket.spilled[k] * sizeof(Entry)) ||
            std::fread(entries.data() + k * kBlockEntries, sizeof(Entry), kBlockEntries,
                       file_.get()) != kBlockEntries) {
            throw FileError("Cannot read", kScratchName, "it could not be read back");
        }
    }
    entries.insert(entries.end(), blockOf(b), blockOf(b) + bucket.filled);
    bucket = {};
}

// The copies of each digest, sorted together by its first bits: shared when there are
// several, a border's when every one lies between the same two neighbours. Entries whose first
// bits agree (a few in a bucket) are told apart by the rest.
void SharedPointDigests::judge(std::vector<Entry>& entries, SharedPoints& shared) const {
    const auto firstBits = [](const Entry& e) { return e.key >> kIndexBits; };
    const auto restBits = [](const Entry& e) { return e.more >> kMoreDigestShift; };
    for (std::size_t k = 0; k < entries.size();) {
        std::size_t end = k + 1;
        while (end < entries.size() && firstBits(entries[end]) == firstBits(entries[k])) {
            ++end;
        }
        if (end - k > 1) {
            const auto from = entries.begin() + static_cast<std::ptrdiff_t>(k);
            const auto to = entries.begin() + static_cast<std::ptrdiff_t>(end);
            std::stable_sort(from, to, [&](const Entry& a, const Entry& b) {
                return restBits(a) < restBits(b);
            });
            for (auto copy = from; copy != to;) {
                auto last = copy + 1;
                while (last != to && restBits(*last) == restBits(*copy)) {
                    ++last;
                }
                if (last - copy > 1) {
                    markCopies(&*copy, &*copy + (last - copy), shared);
                }
                copy = last;
            }
        }
        k = end;
    }
}

void SharedPointDigests::markCopies(const Entry* begin, const Entry* end,
                                    SharedPoints& shared) const {
    const std::uint64_t neighbours = begin->more & (kBetween | kNeighboursMask);
    bool border = true;
    bool startsRing = false;
    for (const Entry* copy = begin; copy != end; ++copy) {
        border = border && (copy->more & kBetween) != 0 &&
                 (copy->more & (kBetween | kNeighboursMask)) == neighbours;
        startsRing = startsRing || (copy->more & kStartsRing) != 0;
    }
    const SharedPoints::Position position{border ? PointKind::Border : PointKind::Junction,
                                          startsRing};
    for (const Entry* copy = begin; copy != end; ++copy) {
        shared.marks_.add({copy->key & kIndexMask, position});
    }
    const auto count = static_cast<std::uint64_t>(end - begin);
    shared.shared_ += count;
    shared.junctions_ += border ? 0 : count;
}

SharedPoints SharedPointDigests::finish() {
    SharedPoints shared(beside_, std::size_t{32} << 20);
    // Room for the largest bucket, used again for each: new room would fault in page by page.
    std::vector<Entry> entries;
    std::vector<Entry> other;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        entriesOf(b, entries);
        // By the digest's first 24 bits, least significant first, each pass stable.
        const auto key = [](const Entry& e) { return e.key; };
        sortPass(entries, other, key, kIndexBits, 8);
        sortPass(entries, other, key, kIndexBits + 8, 8);
        sortPass(entries, other, key, kIndexBits + 16, 8);
        judge(entries, shared);
    }
    blocks_.reset();
    shared.marks_.sort();
    return shared;
}

}  // namespace ostrivel
