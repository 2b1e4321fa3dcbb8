#pragma once

#include <cstddef>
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

// A source that can go back to its start, to be read again: a file, or memory.
class RewindableSource : public ByteSource {
public:
    // False (and error() says why) for a stream that cannot, such as a pipe, or one that failed
    // before.
    virtual bool rewind() = 0;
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

}  // namespace ostrivel
