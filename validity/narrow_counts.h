#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "chunked_array.h"

namespace ostrivel::validity {

// Counts that nearly always fit in sixteen bits, in two bytes each: a larger one is marked so
// and kept in a sorted list of its own, looked up by its index.
class NarrowCounts {
public:
    std::size_t size() const { return narrow_.size(); }
    void push_back(std::uint64_t value) {
        narrow_.push_back(0);
        set(narrow_.size() - 1, value);
    }
    std::uint64_t operator[](std::size_t i) const {
        const std::uint16_t value = narrow_[i];
        return value != kWide ? value : wideAt(i)->second;
    }
    void set(std::size_t i, std::uint64_t value) {
        const bool wasWide = narrow_[i] == kWide;
        if (value < kWide) {
            if (wasWide) {
                wide_.erase(wideAt(i));
            }
            narrow_[i] = static_cast<std::uint16_t>(value);
            return;
        }
        if (wasWide) {
            wideAt(i)->second = value;
            return;
        }
        const auto at = std::lower_bound(wide_.begin(), wide_.end(), Wide{i, 0});
        wide_.insert(at, {i, value});
        narrow_[i] = kWide;
    }

private:
    using Wide = std::pair<std::size_t, std::uint64_t>;
    static constexpr std::uint16_t kWide = 0xFFFF;

    std::vector<Wide>::iterator wideAt(std::size_t i) {
        return std::lower_bound(wide_.begin(), wide_.end(), Wide{i, 0});
    }
    std::vector<Wide>::const_iterator wideAt(std::size_t i) const {
        return std::lower_bound(wide_.begin(), wide_.end(), Wide{i, 0});
    }

    ChunkedArray<std::uint16_t> narrow_;
    std::vector<Wide> wide_;
};

}  // namespace ostrivel::validity
