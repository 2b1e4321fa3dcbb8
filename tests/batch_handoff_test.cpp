// The handoff between the reading thread and the one that works through its batches.
#include "conversion/batch_handoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ostrivel {
namespace {

// The tests fill the batch that filling() gives, pass it to the work function with send() and end
// with finish(). They check order, reuse of batches, an error in the work and an abandoned run.
// Results are read only after finish() or the destructor.
struct Numbers {
    std::vector<int> values;
    void clear() { values.clear(); }
};

TEST(BatchHandoff, WorksThroughEveryBatchInOrderWithFewInFlight) {
    std::vector<int> seen;
    BatchHandoff<Numbers> handoff([&seen](Numbers& batch) {
        seen.insert(seen.end(), batch.values.begin(), batch.values.end());
    });
    const Numbers* first = &handoff.filling();
    std::vector<const Numbers*> batches;
    for (int i = 0; i < 1000; ++i) {
        handoff.filling().values.push_back(i);
        // Batches hold seven values, so the last send() is at i = 993 and 994 to 999 are left for
        // finish() to pass on.
        if (i % 7 == 6) {
            handoff.send();
            EXPECT_TRUE(handoff.filling().values.empty());
            // A reused batch gives the same address again, so the distinct addresses count the
            // batches in use.
            batches.push_back(&handoff.filling());
        }
    }
    handoff.finish();
    std::vector<int> expected(1000);
    for (int i = 0; i < 1000; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(seen, expected);
    batches.push_back(first);
    std::sort(batches.begin(), batches.end());
    batches.erase(std::unique(batches.begin(), batches.end()), batches.end());
    EXPECT_LE(batches.size(), BatchHandoff<Numbers>::kInFlight);
}

TEST(BatchHandoff, RethrowsWhatTheWorkThrewOnTheCallersThread) {
    BatchHandoff<Numbers> handoff([](Numbers& batch) {
        if (!batch.values.empty() && batch.values.front() == 3) {
            throw std::runtime_error("batch 3 failed");
        }
    });
    try {
        // With one value a batch, the fourth throws; the error may surface at a later send() or at
        // finish(), so the try spans both.
        for (int i = 0; i < 100; ++i) {
            handoff.filling().values.push_back(i);
            handoff.send();
        }
        handoff.finish();
        FAIL() << "the failure was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "batch 3 failed");
    }
}

TEST(BatchHandoff, StopsWithoutFinishingWhenTheRunFails) {
    int worked = 0;
    {
        BatchHandoff<Numbers> handoff([&worked](Numbers&) { ++worked; });
        handoff.filling().values.push_back(1);
        handoff.send();
    }  // left as a failed run leaves it: no finish(), and no hang
    // Zero is allowed too: the handoff may go before the batch is taken up.
    EXPECT_LE(worked, 1);
}

}  // namespace
}  // namespace ostrivel
