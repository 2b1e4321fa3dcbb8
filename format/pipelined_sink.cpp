/*
 * Copies each write into a queued block, which the queue's callback passes to the inner sink. A
 * refusal there travels as an exception out of send() or finish() and is turned into a lasting
 * failure flag.
 */
#include "pipelined_sink.h"

namespace ostrivel {
namespace {

constexpr std::size_t kBlocksInFlight = 4;

// The inner sink refused a block; it says why.
struct InnerSinkFailed {};

}  // namespace

PipelinedSink::PipelinedSink(std::unique_ptr<ByteSink> inner)
    : inner_(std::move(inner)), queue_(kBlocksInFlight, [this](Block& block) {
          if (!inner_->write(block.bytes.data(), block.bytes.size())) {
              throw InnerSinkFailed{};
          }
      }) {}

bool PipelinedSink::write(const char* data, std::size_t size) {
    if (failed_) {
        return false;
    }
    queue_.filling().bytes.assign(data, data + size);
    try {
        queue_.send();
    } catch (const InnerSinkFailed&) {
        failed_ = true;
    }
    return !failed_;
}

bool PipelinedSink::close() {
    // After a failure the queue is not finished again, but the inner sink is still closed below.
    if (!failed_) {
        try {
            queue_.finish();
        } catch (const InnerSinkFailed&) {
            failed_ = true;
        }
    }
    const bool closed = inner_->close();
    return closed && !failed_;
}

}  // namespace ostrivel
