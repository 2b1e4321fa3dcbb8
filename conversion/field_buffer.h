#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ostrivel {

// The field being read. A field holds at most kCapacity bytes; a longer one is counted but
// not stored. Its text ends at its first NUL byte; later bytes still count toward its length.
class FieldBuffer {
  public:
    static constexpr std::size_t kCapacity = 37;

    void append(const char* data, std::size_t size) {
        if (!nulSeen_) {
            const std::size_t room = kCapacity - textLength_;
            const std::size_t stored = size < room ? size : room;
            std::memcpy(bytes_ + textLength_, data, stored);
            textLength_ += stored;
        }
        length_ += size;
    }
    void appendNul() {
        nulSeen_ = true;
        ++length_;
    }
    void clear() {
        textLength_ = 0;
        length_ = 0;
        nulSeen_ = false;
    }

    // The bytes before the first NUL (at most kCapacity of them).
    std::string_view text() const { return {bytes_, textLength_}; }
    bool tooLong() const { return length_ > kCapacity; }
    bool is(std::string_view other) const { return !tooLong() && text() == other; }

  private:
    char bytes_[kCapacity] = {};
    std::size_t textLength_ = 0;
    std::size_t length_ = 0;
    bool nulSeen_ = false;
};

}  // namespace ostrivel
