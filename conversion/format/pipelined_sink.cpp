/*
 * Passes blocks from the caller to a worker thread through two lists under one mutex: filled
 * blocks wait in order, and emptied ones go back for reuse. With no empty block left, write waits,
 * which bounds the queue. A true from write means queued, so an inner failure shows in a later
 * write or in close.
 */
#include "pipelined_sink.h"

namespace ostrivel {
namespace {

constexpr std::size_t kBlocksInFlight = 3;

}  // namespace

PipelinedSink::PipelinedSink(std::unique_ptr<ByteSink> inner)
    : inner_(std::move(inner)), empty_(kBlocksInFlight) {
    worker_ = std::thread([this] { drain(); });
}

PipelinedSink::~PipelinedSink() {
    stop();
}

bool PipelinedSink::write(const char* data, std::size_t size) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !empty_.empty() || failed_; });
    if (failed_) {
        return false;
    }
    std::vector<char> block = std::move(empty_.back());
    empty_.pop_back();
    block.assign(data, data + size);
    full_.push_back(std::move(block));
    changed_.notify_all();
    return true;
}

void PipelinedSink::drain() {
    for (;;) {
        std::vector<char> block;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_.empty() || ended_; });
            // Ending alone does not stop the worker: blocks already queued are written first.
            if (full_.empty()) {
                return;
            }
            block = std::move(full_.front());
            full_.pop_front();
        }
        // Only this thread sets `failed_`, so it may read it unlocked. After a failure blocks are
        // still taken and returned, but not written.
        const bool written = failed_ || inner_->write(block.data(), block.size());
        const std::lock_guard lock(mutex_);
        failed_ = failed_ || !written;
        empty_.push_back(std::move(block));
        changed_.notify_all();
    }
}

void PipelinedSink::stop() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool PipelinedSink::close() {
    stop();
    const bool closed = inner_->close();
    return closed && !failed_;
}

}  // namespace ostrivel
