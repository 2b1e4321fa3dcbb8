/*
 * Plays a byte string back through reads cut short by the piece size, and gathers or merely counts
 * writes.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

namespace ostrivel {

std::size_t MemorySource::read(char* buffer, std::size_t size) {
    // Reaches 0 at the end.
    const std::size_t count = std::min({size, pieceSize_, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, count);
    pos_ += count;
    return count;
}

bool MemorySink::write(const char* data, std::size_t size) {
    if (keep_) {
        bytes_.append(data, size);
    }
    size_ += size;
    return true;
}

}  // namespace ostrivel
