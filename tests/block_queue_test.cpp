// The one queue that carries blocks between two threads: the survey's and the tolerance's
// batches, a format's output blocks, the picture's pages.
#include "platform/block_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ostrivel {
namespace {

struct Numbers {
    std::vector<int> values;
    void clear() { values.clear(); }
};

constexpr std::size_t kInFlight = 4;

TEST(BlockQueue, WorksThroughEveryBlockInOrderWithFewInFlight) {
    std::vector<int> seen;
    BlockQueue<Numbers> queue(kInFlight, [&seen](Numbers& block) {
        seen.insert(seen.end(), block.values.begin(), block.values.end());
    });
    const Numbers* first = &queue.filling();
    std::vector<const Numbers*> blocks;
    for (int i = 0; i < 1000; ++i) {
        queue.filling().values.push_back(i);
        if (i % 7 == 6) {
            queue.send();
            EXPECT_TRUE(queue.filling().values.empty());
            blocks.push_back(&queue.filling());
        }
    }
    queue.finish();
    std::vector<int> expected(1000);
    for (int i = 0; i < 1000; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(seen, expected);
    blocks.push_back(first);
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    EXPECT_LE(blocks.size(), kInFlight);
}

// A failure of the work reaches the caller at its next call, whichever it is, and no block is
// worked after it.
TEST(BlockQueue, RethrowsWhatTheWorkThrewAtTheCallersNextCall) {
    for (const bool failAtFinish : {false, true}) {
        std::atomic<int> worked{0};
        BlockQueue<Numbers> queue(kInFlight, [&worked, failAtFinish](Numbers& block) {
            if (block.values.front() == (failAtFinish ? 99 : 3)) {
                throw std::runtime_error("block failed");
            }
            ++worked;
        });
        try {
            for (int i = 0; i < 100; ++i) {
                queue.filling().values.push_back(i);
                if (i < 99) {
                    queue.send();
                }
            }
            queue.finish();
            FAIL() << "the failure was swallowed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "block failed");
        }
        EXPECT_EQ(worked.load(), failAtFinish ? 99 : 3);
    }
}

// A caller that fails (or is cancelled) leaves the queue without finish(): the worker stops
// where it stands, without working through what waits, and nothing hangs.
TEST(BlockQueue, StopsWhereItStandsWhenTheCallerGivesUp) {
    std::atomic<int> worked{0};
    {
        BlockQueue<Numbers> queue(kInFlight, [&worked](Numbers&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++worked;
        });
        for (int i = 0; i < 3; ++i) {
            queue.filling().values.push_back(i);
            queue.send();
        }
    }
    EXPECT_LT(worked.load(), 3);
}

}  // namespace
}  // namespace ostrivel
