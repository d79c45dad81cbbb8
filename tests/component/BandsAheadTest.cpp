// The hand-over of bands between the workers and the pass, with fills that the test holds up:
// a pass whose band a worker is still filling fills the bands ahead itself, and what such a fill
// throws is raised only when the pass takes that band.
#include "BandsAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int bands = 4;
constexpr int window = 4;
constexpr int workers = 1;
constexpr int passSeat = workers; // the seat of the pass's own fills
// Long enough for any machine; a fill held up this long has waited for something that never came.
constexpr auto patience = std::chrono::seconds(20);

// The worker's fill of band 0 holds it until the pass has filled a band of its own, so that the
// pass takes band 0 while a worker has it.
class HeldUpFills {
public:
    // Throws from the pass's fill of `failing`, when not -1.
    explicit HeldUpFills(int failing = -1) : failing_(failing) {}

    void fill(int band, int seat)
    {
        std::unique_lock lock(mutex_);
        if (seat == passSeat) {
            passBands_.push_back(band);
            changed_.notify_all();
            if (band == failing_)
                throw std::runtime_error("band " + std::to_string(band));
        } else if (band == 0) {
            workerHasBandZero_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, patience, [&] { return !passBands_.empty(); });
        }
        filled_.push_back(band);
    }

    // Until the worker has begun band 0; false if it never does.
    bool waitForTheWorker()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] { return workerHasBandZero_; });
    }

    // The bands in the order their fills ended.
    std::vector<int> filled()
    {
        const std::lock_guard lock(mutex_);
        return filled_;
    }

private:
    const int failing_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool workerHasBandZero_ = false;
    std::vector<int> passBands_, filled_;
};

// In both, a worker has begun band 0 before the pass asks for it.
TEST(BandsAhead, WhileAWorkerFillsItsBandThePassFillsTheNextItself)
{
    HeldUpFills fills;
    surflix::BandsAhead ahead(bands, window, workers, [&](int band, int seat, std::stop_token) { fills.fill(band, seat); });
    ASSERT_TRUE(fills.waitForTheWorker());
    for (int band = 0; band < bands; ++band)
        ahead.take(band);
    std::vector<int> filled = fills.filled();
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled[0], 1); // by the pass, which did not wait idle for band 0
    std::sort(filled.begin(), filled.end());
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3})); // each once
}

TEST(BandsAhead, WhatThePassThrowsFillingABandAheadComesWhenItTakesThatBand)
{
    HeldUpFills fills(1);
    surflix::BandsAhead ahead(bands, window, workers, [&](int band, int seat, std::stop_token) { fills.fill(band, seat); });
    ASSERT_TRUE(fills.waitForTheWorker());
    EXPECT_NO_THROW(ahead.take(0));
    EXPECT_THROW(ahead.take(1), std::runtime_error);
}

} // namespace
