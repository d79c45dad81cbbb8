#pragma once
// A pass of a formula plot draws its lines in order, each hiding what comes after it, but the
// values along the lines do not depend on one another. Worker threads evaluate them a band of
// lines at a time ahead of the pass, within a window of bands so that the memory stays bounded,
// and the pass takes the bands in order as they are done.
//
// The workers belong to the process and wait between passes: starting a thread takes the
// system a good part of a millisecond, as long as a pass of a small plot.
#include <cfenv>
#include <condition_variable>
#include <exception>
#include <functional>
#include <stop_token>
#include <vector>

namespace surflix {

// The cores this process may run on (its CPU affinity, as taskset sets it), at least 1.
int usableCores();

// How the formula plots of this process use worker threads. Tests set it to force either way.
struct EvaluationThreading {
    static constexpr int perCore = -1;
    // Workers for a pass at most: 0 for none (the pass evaluates its own samples), or perCore
    // for one per usable core beside the pass's own.
    int workers = perCore;
    // Fewer samples in a pass gain less from the workers than handing them over costs.
    long long minimumSamples = 65536;

    // The workers a pass may have as `workers` asks, 0 or more.
    int passWorkers() const;
};
EvaluationThreading& evaluationThreading();

class BandsAhead {
public:
    // Evaluates band `band` into the slot band % window, as seat `seat` (0 to workers - 1: no
    // two fills at once have the same) or, as `workers`, on the pass's own thread. It may give
    // up early once `stop` is requested.
    using Fill = std::function<void(int band, int seat, std::stop_token stop)>;

    // Asks one worker for the bands, and one more, up to `workers`, each time the pass has to
    // wait for one: with the formulas of most plots one keeps ahead of the pass, and waking
    // more would only cost.
    // A pass that knows its bands cost alike, and many of them, asks for `startWith` at once.
    BandsAhead(int bands, int window, int workers, Fill fill, int startWith = 1);
    BandsAhead(const BandsAhead&) = delete;
    BandsAhead& operator=(const BandsAhead&) = delete;
    // Stops the fills, also in the middle of the bands, and waits until none is running.
    ~BandsAhead();

    // Waits until `band` is filled, or fills it where no worker has begun it, and frees the slots
    // of the bands before it: the pass takes the bands in increasing order. While it waits it
    // fills bands ahead that nobody has begun. Rethrows what a fill of this or an earlier band
    // threw, other than the pass's own fill of `band` itself, which throws as it goes.
    void take(int band);

    // The bands filled by workers in this process, for tests to see that they ran.
    static long long filledByWorkers();

private:
    friend class WorkerPool;

    // Whether a band in the window is still to be begun, for the pass or (claimable) a worker.
    bool unclaimed() const;
    bool claimable() const;
    // Notes that `band` is filled, or that its fill threw `failure`.
    void finish(int band, const std::exception_ptr& failure);
    int freeSeat() const;
    void wakeWorkers();

    // The rest is guarded by the pool's lock.
    const int bands_, window_, maxWorkers_;
    const Fill fill_;
    std::fenv_t environment_; // the pass's rounding and precision, for its workers to take on
    std::condition_variable filled_; // the pass waits for its band, or for the fills to end
    std::stop_source stop_;
    int nextBand_ = 0;           // the first band that nobody has taken
    int reading_ = 0;            // the first band that the pass may still read
    int allowed_ = 1;            // how many workers may fill at once
    std::vector<bool> seats_;    // the seats of the fills running
    int running_ = 0;
    std::vector<int> slotBands_; // the band each slot holds, once filled; else -1
    int failedBand_ = -1;
    std::exception_ptr failure_;
};

} // namespace surflix
