#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace ostrivel {

// Where raw bytes come from: a file, a pipe, memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; returns 0 at the end or after a failure (see error()).
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Why reading stopped early; empty when it did not.
    virtual std::error_code error() const = 0;
};

// Where raw bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `size` bytes; false on failure (see error()).
    virtual bool write(const char* data, std::size_t size) = 0;
    // Pushes everything written so far to its destination and releases it; false on failure.
    virtual bool close() = 0;
    virtual std::error_code error() const = 0;
};

// Bytes in memory, handed out in pieces of at most `pieceSize` (to mimic short reads). The
// bytes are not copied: they must outlive the source.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes,
                          std::size_t pieceSize = static_cast<std::size_t>(-1))
        : bytes_(bytes), pieceSize_(pieceSize) {}
    MemorySource(std::string&& bytes, std::size_t pieceSize = 0) = delete;
    std::size_t read(char* buffer, std::size_t size) override;
    std::error_code error() const override { return {}; }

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
