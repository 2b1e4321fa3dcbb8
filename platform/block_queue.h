#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace ostrivel {

// How many blocks of `blockBytes` a ring should hold to exceed a core's second-level cache
// (1 MiB on the processors measured), so that the block reused has left it: on processors that
// lie far apart (another die) a block still cached there cost the survey about an eighth of its
// time. Between 4 and 16.
constexpr std::size_t BlocksInRing(std::size_t blockBytes) {
    constexpr std::size_t kRingBytes = std::size_t{3} << 19;  // 1.5 MiB
    return std::clamp<std::size_t>(kRingBytes / blockBytes, 4, 16);
}

// Carries blocks that the caller's thread fills to a thread of its own, which works through
// them in order, so that the work runs on the second core while the caller goes on on the
// first. At most `inFlight` blocks are made, reused once done: memory stays flat. `Block` has
// clear(), called before it is filled again.
//
// One rule for failure, on either side. The first exception the work throws is kept, no block
// is worked after it, and the caller's next send() or finish() throws it again. A caller that
// fails or gives up destroys the queue without finish(): the worker stops where it stands.
//
// The blocks go round in a ring, the one done longest ago filled next: the block the worker
// has just read is still in its core's caches, and writing to it would make the caller's core
// take each line back from there (see BlocksInRing).
template <class Block>
class BlockQueue {
public:
    BlockQueue(std::size_t inFlight, std::function<void(Block&)> work)
        : work_(std::move(work)), inFlight_(std::max<std::size_t>(inFlight, 2)) {
        filling_ = std::make_unique<Block>();
        worker_ = std::thread([this] { workThrough(); });
    }
    // Stops the work where it stands, when finish() was not reached (the run failed).
    ~BlockQueue() {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
            abandoned_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) {
            worker_.join();
        }
    }
    BlockQueue(const BlockQueue&) = delete;
    BlockQueue& operator=(const BlockQueue&) = delete;

    // The block to fill.
    Block& filling() { return *filling_; }

    // Hands over the block filled; filling() is then an empty one. Rethrows what the work threw.
    void send() {
        std::unique_lock lock(mutex_);
        full_.push_back(std::move(filling_));
        changed_.notify_all();
        rethrowFailure();
        if (made_ < inFlight_) {
            // The ring fills up first, so that a block is reused only after all the others.
            ++made_;
            lock.unlock();
            filling_ = std::make_unique<Block>();
            return;
        }
        changed_.wait(lock, [this] { return !empty_.empty() || failure_; });
        rethrowFailure();
        filling_ = std::move(empty_.front());
        empty_.pop_front();
        filling_->clear();
    }

    // Hands over the block filled and waits until every block is worked through. Rethrows what
    // the work threw.
    void finish() {
        {
            const std::lock_guard lock(mutex_);
            full_.push_back(std::move(filling_));
            ended_ = true;
        }
        changed_.notify_all();
        worker_.join();
        rethrowFailure();
    }

private:
    void workThrough() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !full_.empty() || ended_; });
            if (abandoned_ || full_.empty()) {
                return;
            }
            std::unique_ptr<Block> block = std::move(full_.front());
            full_.pop_front();
            if (!failure_) {
                lock.unlock();
                std::exception_ptr failed;
                try {
                    work_(*block);
                } catch (...) {
                    failed = std::current_exception();
                }
                lock.lock();
                failure_ = failed;
            }
            empty_.push_back(std::move(block));
            changed_.notify_all();
        }
    }
    void rethrowFailure() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

    // The caller's block, read at every item, on a cache line apart from what the worker
    // writes.
    alignas(64) std::unique_ptr<Block> filling_;
    alignas(64) std::function<void(Block&)> work_;
    std::size_t inFlight_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Block>> full_;
    std::deque<std::unique_ptr<Block>> empty_;  // done, the one done longest ago first
    std::size_t made_ = 1;                      // blocks made, filling_ among them
    bool ended_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;  // what the work threw; under the lock
    std::thread worker_;
};

}  // namespace ostrivel
