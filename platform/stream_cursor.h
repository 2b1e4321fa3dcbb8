#pragma once

#include <cstdint>

#include "file_stream.h"

namespace ostrivel {

// One reader's place in a file that several read at the same time, each from its own place.
class StreamCursor : public RewindableSource {
public:
    explicit StreamCursor(FileStream& file) : file_(file) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = file_.readAt(offset_, buffer, size);
        offset_ += count;
        return count;
    }
    std::error_code error() const override { return file_.error(); }
    bool rewind() override {
        offset_ = 0;
        return !file_.error();
    }
    // Bytes read so far.
    std::uint64_t offset() const { return offset_; }

private:
    FileStream& file_;
    std::uint64_t offset_ = 0;
};

}  // namespace ostrivel
