#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/block_queue.h"
#include "platform/byte_stream.h"

namespace ostrivel {

// Hands what is written to `inner` on a thread of its own, so that a format's writer works on
// the second core while the run reads and thins on the first. A few blocks are in flight at
// most: memory stays flat. `inner` is closed on the caller's thread, after the last block.
class PipelinedSink : public ByteSink {
public:
    explicit PipelinedSink(std::unique_ptr<ByteSink> inner);

    bool write(const char* data, std::size_t size) override;
    bool close() override;
    std::error_code error() const override { return inner_->error(); }

private:
    struct Block {
        std::vector<char> bytes;
        void clear() { bytes.clear(); }
    };

    std::unique_ptr<ByteSink> inner_;
    bool failed_ = false;      // the inner sink refused a block
    BlockQueue<Block> queue_;  // last: its thread writes to inner_
};

}  // namespace ostrivel
