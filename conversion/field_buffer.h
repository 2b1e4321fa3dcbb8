#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ostrivel {

// The longest field the Mapgen format as we accept it holds.
inline constexpr std::size_t kFieldCapacity = 37;

// Fields are taken and examined in 8-byte words.
inline constexpr std::size_t kWordSize = 8;
// Room for the capacity and a word past it, in whole words.
inline constexpr std::size_t kFieldStorage = (kFieldCapacity + 2 * kWordSize - 1) / kWordSize * kWordSize;

// The text of one field, held in place so that copying it costs the same short, fixed time.
// The storage past the text may hold anything; it can always be read a word at a time.
struct alignas(16) FieldText {
    std::array<char, kFieldStorage> bytes{};
    std::size_t size = 0;

    std::string_view view() const { return {bytes.data(), size}; }
};

// The field being read. At most kFieldCapacity bytes are kept; a longer field is counted but not
// stored. Its text ends at its first NUL byte; the bytes after it still count toward its length.
class FieldBuffer {
public:
    void append(const char* data, std::size_t size)
    {
        if (!nulSeen_) {
            const std::size_t room = kFieldCapacity - text_.size;
            const std::size_t stored = size < room ? size : room;
            std::memcpy(text_.bytes.data() + text_.size, data, stored);
            text_.size += stored;
        }
        length_ += size;
    }
    // Appends the first `count` of the 8 bytes at `data` (all 8 must be readable).
    void appendWord(const char* data, std::size_t count)
    {
        if (!nulSeen_ && text_.size < kFieldCapacity) {
            std::memcpy(text_.bytes.data() + text_.size, data, kWordSize);
            const std::size_t size = text_.size + count;
            text_.size = size < kFieldCapacity ? size : kFieldCapacity;
        }
        length_ += count;
    }
    void appendNul()
    {
        nulSeen_ = true;
        ++length_;
    }
    void clear()
    {
        text_.size = 0;
        length_ = 0;
        nulSeen_ = false;
    }

    // The bytes before the first NUL (at most kFieldCapacity of them).
    const FieldText& text() const { return text_; }
    bool tooLong() const { return length_ > kFieldCapacity; }
    bool is(std::string_view other) const { return !tooLong() && text_.view() == other; }

private:
    FieldText text_;
    std::size_t length_ = 0;
    bool nulSeen_ = false;
};

}  // namespace ostrivel
