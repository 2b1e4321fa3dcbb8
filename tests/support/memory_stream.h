#pragma once

// Byte streams in memory, for the tests, fuzz targets and benchmarks.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"

namespace ostrivel {

// Bytes in memory, handed out in pieces of at most `pieceSize` (to mimic short reads). The
// bytes are not copied: they must outlive the source.
class MemorySource : public RewindableSource {
public:
    explicit MemorySource(std::string_view bytes,
                          std::size_t pieceSize = static_cast<std::size_t>(-1))
        : bytes_(bytes), pieceSize_(pieceSize) {}
    MemorySource(std::string&& bytes, std::size_t pieceSize = 0) = delete;
    std::size_t read(char* buffer, std::size_t size) override;
    std::error_code error() const override { return {}; }
    bool rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pieceSize_;
    std::size_t pos_ = 0;
};

// Collects what is written, or with `keep` false only counts it.
class MemorySink : public ByteSink {
public:
    explicit MemorySink(bool keep = true) : keep_(keep) {}
    bool write(const char* data, std::size_t size) override;
    bool close() override { return true; }
    std::error_code error() const override { return {}; }
    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    bool keep_;
    std::string bytes_;
    std::size_t size_ = 0;
};

}  // namespace ostrivel
