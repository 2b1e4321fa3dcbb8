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

// Hands batches that the caller's thread fills to a thread of its own, which works through them
// in order, so that the work runs on the second core while the caller reads on the first. A
// few batches are in flight at most, reused once done: memory stays flat. `Batch` has clear().
//
// The batches go round in a ring, the one done longest ago filled next. The batch the worker
// has just read is still in its core's caches, and writing to it makes the caller's core take
// each line back from there. On processors that lie far apart (another die) that cost the
// survey about an eighth of its time. The ring holds more than a core's second-level cache (1 MiB
// on the processors measured), so that the batch reused has left it.
template <class Batch>
class BatchHandoff {
public:
    static constexpr std::size_t kRingBytes = std::size_t{3} << 19;  // 1.5 MiB
    static constexpr std::size_t kInFlight =
        std::clamp<std::size_t>(kRingBytes / sizeof(Batch), 4, 16);

    explicit BatchHandoff(std::function<void(Batch&)> work) : work_(std::move(work)) {
        filling_ = std::make_unique<Batch>();
        worker_ = std::thread([this] { workThrough(); });
    }
    // Stops the work where it stands, when finish() was not reached (the run failed).
    ~BatchHandoff() {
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
    BatchHandoff(const BatchHandoff&) = delete;
    BatchHandoff& operator=(const BatchHandoff&) = delete;

    // The batch to fill.
    Batch& filling() { return *filling_; }

    // Hands over the batch filled; filling() is then an empty one. Rethrows what the work threw.
    void send() {
        std::unique_lock lock(mutex_);
        full_.push_back(std::move(filling_));
        changed_.notify_all();
        rethrowFailure();
        if (made_ < kInFlight) {
            // The ring fills up first, so that a batch is reused only after all the others.
            ++made_;
            lock.unlock();
            filling_ = std::make_unique<Batch>();
            return;
        }
        changed_.wait(lock, [this] { return !empty_.empty() || failure_; });
        rethrowFailure();
        filling_ = std::move(empty_.front());
        empty_.pop_front();
        filling_->clear();
    }

    // Hands over the batch filled and waits until every batch is worked through. Rethrows what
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
            std::unique_ptr<Batch> batch = std::move(full_.front());
            full_.pop_front();
            if (!failure_) {
                lock.unlock();
                std::exception_ptr failed;
                try {
                    work_(*batch);
                } catch (...) {
                    failed = std::current_exception();
                }
                lock.lock();
                failure_ = failed;
            }
            empty_.push_back(std::move(batch));
            changed_.notify_all();
        }
    }
    void rethrowFailure() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

    // The caller's batch, read at every item, on a cache line apart from what the worker
    // writes.
    alignas(64) std::unique_ptr<Batch> filling_;
    alignas(64) std::function<void(Batch&)> work_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> full_;
    std::deque<std::unique_ptr<Batch>> empty_;  // done, the one done longest ago first
    std::size_t made_ = 1;                      // batches made, filling_ among them
    bool ended_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;  // what the work threw; under the lock
    std::thread worker_;
};

}  // namespace ostrivel
