#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace ostrivel {

// The longest field the Mapgen format as we accept it holds.
inline constexpr std::size_t kFieldCapacity = 37;

// A field or number as a message shows it: at most kFieldCapacity bytes, a longer one cut
// there and followed by "...", so that no message grows with the input.
inline std::string CutForMessage(std::string_view text) {
    if (text.size() <= kFieldCapacity) {
        return std::string(text);
    }
    return std::string(text.substr(0, kFieldCapacity)) + "...";
}

// Room for the longest field and a word past it, so a field can be read a word at a time.
inline constexpr std::size_t kFieldStorage = 48;

// The field being read by the byte-wise path. At most kFieldCapacity bytes are kept; a longer
// field is counted but not stored. Its text ends at its first NUL byte; the bytes after it
// still count toward its length.
class FieldBuffer {
public:
    void append(const char* data, std::size_t size) {
        if (!nulSeen_) {
            const std::size_t room = kFieldCapacity - textSize_;
            const std::size_t stored = size < room ? size : room;
            std::memcpy(bytes_.data() + textSize_, data, stored);
            textSize_ += stored;
        }
        length_ += size;
    }
    void appendNul() {
        nulSeen_ = true;
        ++length_;
    }
    void clear() {
        textSize_ = 0;
        length_ = 0;
        nulSeen_ = false;
    }

    bool empty() const { return length_ == 0; }
    // The bytes before the first NUL (at most kFieldCapacity of them).
    std::string_view text() const { return {bytes_.data(), textSize_}; }
    bool tooLong() const { return length_ > kFieldCapacity; }

private:
    std::array<char, kFieldStorage> bytes_{};
    std::size_t textSize_ = 0;
    std::size_t length_ = 0;
    bool nulSeen_ = false;
};

}  // namespace ostrivel
