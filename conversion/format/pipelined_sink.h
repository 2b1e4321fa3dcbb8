#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/byte_stream.h"

namespace ostrivel {

// Hands what is written to `inner` on a thread of its own, so that a format's writer works on
// the second core while the run reads and thins on the first. A few blocks are in flight at
// most: memory stays flat. `inner` is closed on the caller's thread, after the last block.
class PipelinedSink : public ByteSink {
public:
    explicit PipelinedSink(std::unique_ptr<ByteSink> inner);
    ~PipelinedSink() override;
    PipelinedSink(const PipelinedSink&) = delete;
    PipelinedSink& operator=(const PipelinedSink&) = delete;

    bool write(const char* data, std::size_t size) override;
    bool close() override;
    std::error_code error() const override { return inner_->error(); }

private:
    void drain();
    void stop();

    std::unique_ptr<ByteSink> inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> full_;
    std::vector<std::vector<char>> empty_;
    bool ended_ = false;
    bool failed_ = false;  // the inner sink refused a block; set on the worker's thread
    std::thread worker_;
};

}  // namespace ostrivel
