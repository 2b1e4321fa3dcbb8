#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace ostrivel::validity {

// An array that grows by blocks of its own, never moving what it holds: a vector that doubles
// would, for a moment, hold its points twice, which on a world's coastline is the peak of the
// run's memory.
template <typename T>
class ChunkedArray {
public:
    static constexpr std::size_t kBlockBits = 12;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
    const T& operator[](std::size_t i) const {
        return blocks_[i >> kBlockBits][i & (kBlockSize - 1)];
    }
    void push_back(const T& value) {
        if ((size_ & (kBlockSize - 1)) == 0) {
            blocks_.push_back(std::make_unique<T[]>(kBlockSize));
        }
        (*this)[size_++] = value;
    }

    // Keeps the first `size` elements only.
    void truncate(std::size_t size) {
        size_ = std::min(size_, size);
        blocks_.resize((size_ + kBlockSize - 1) >> kBlockBits);
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace ostrivel::validity
