#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/byte_stream.h"

namespace ostrivel {

// Text gathered in large blocks for a byte sink; after the first failure nothing more is
// written, and flush() says so.
class BlockOutput {
public:
    static constexpr std::size_t kBlockSize = std::size_t{256} * 1024;

    explicit BlockOutput(ByteSink& sink) : sink_(sink) { text_.reserve(kBlockSize + 256); }

    // Where to append; flushed once it holds a block.
    std::string& text() { return text_; }
    void flushIfFull() {
        if (text_.size() >= kBlockSize) {
            flush();
        }
    }
    bool flush() {
        if (!failed_ && !text_.empty() && !sink_.write(text_.data(), text_.size())) {
            failed_ = true;
        }
        text_.clear();
        return !failed_;
    }
    bool failed() const { return failed_; }

private:
    ByteSink& sink_;
    std::string text_;
    bool failed_ = false;
};

}  // namespace ostrivel
