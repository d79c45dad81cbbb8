#include "BandsAhead.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <sched.h>

namespace surflix {

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

int EvaluationThreading::passWorkers() const
{
    return std::max(workers == perCore ? usableCores() - 1 : workers, 0);
}

EvaluationThreading& evaluationThreading()
{
    static EvaluationThreading threading;
    return threading;
}

// The process's workers, started as passes first ask for them, and the passes that have bands
// for them. One lock guards them all: a worker takes it once a band.
//
// The pool lives until the process ends and is never destroyed: a host may call exit() from
// any thread while a pass on another still takes bands and wakes workers, and a pool destroyed
// by exit would leave that pass, and the workers in their fills, on freed memory. Nor could a
// destructor wait for them: the pass runs on a thread that exit does not stop. The threads end
// with the process.
class WorkerPool {
public:
    static WorkerPool& instance()
    {
        static WorkerPool& pool = *new WorkerPool;
        return pool;
    }

    std::mutex mutex;
    std::condition_variable work; // the workers wait for a band
    std::vector<BandsAhead*> passes;
    std::atomic<long long> filledByWorkers{0};

    // Under the lock.
    void startWorkers(int count)
    {
        for (; workers_ < count; ++workers_)
            std::thread([this] { serve(); }).detach();
    }

private:
    WorkerPool() = default;
    ~WorkerPool() = delete;

    BandsAhead* claimable() const
    {
        for (BandsAhead* pass : passes)
            if (pass->claimable())
                return pass;
        return nullptr;
    }

    [[noreturn]] void serve()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            BandsAhead* pass = nullptr;
            work.wait(lock, [&] { return (pass = claimable()) != nullptr; });
            const int band = pass->nextBand_++;
            const int seat = pass->freeSeat();
            pass->seats_[static_cast<std::size_t>(seat)] = true;
            ++pass->running_;
            lock.unlock();
            std::fesetenv(&pass->environment_);
            std::exception_ptr failure;
            try {
                pass->fill_(band, seat, pass->stop_.get_token());
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            pass->seats_[static_cast<std::size_t>(seat)] = false;
            --pass->running_;
            if (!failure)
                filledByWorkers.fetch_add(1, std::memory_order_relaxed);
            pass->finish(band, failure);
            // The pass alone waits, for this band or for its fills to end.
            pass->filled_.notify_one();
        }
    }

    int workers_ = 0;
};

BandsAhead::BandsAhead(int bands, int window, int workers, Fill fill, int startWith)
    : bands_(bands), window_(window), maxWorkers_(workers), fill_(std::move(fill)),
      allowed_(std::clamp(startWith, 1, std::max(workers, 1))),
      seats_(static_cast<std::size_t>(workers)), slotBands_(static_cast<std::size_t>(window), -1)
{
    if (workers <= 0)
        return;
    std::fegetenv(&environment_);
    WorkerPool& pool = WorkerPool::instance();
    const std::lock_guard lock(pool.mutex);
    pool.passes.push_back(this);
    pool.startWorkers(allowed_);
    wakeWorkers();
}

BandsAhead::~BandsAhead()
{
    if (maxWorkers_ <= 0)
        return;
    WorkerPool& pool = WorkerPool::instance();
    std::unique_lock lock(pool.mutex);
    stop_.request_stop();
    filled_.wait(lock, [&] { return running_ == 0; });
    pool.passes.erase(std::find(pool.passes.begin(), pool.passes.end(), this));
}

bool BandsAhead::unclaimed() const
{
    return !stop_.stop_requested() && !failure_ && nextBand_ < bands_ && nextBand_ < reading_ + window_;
}

bool BandsAhead::claimable() const
{
    return unclaimed() && running_ < allowed_;
}

void BandsAhead::finish(int band, const std::exception_ptr& failure)
{
    if (!failure) {
        slotBands_[static_cast<std::size_t>(band % window_)] = band;
    } else if (!failure_ || band < failedBand_) {
        failedBand_ = band;
        failure_ = failure;
    }
}

int BandsAhead::freeSeat() const
{
    return static_cast<int>(std::find(seats_.begin(), seats_.end(), false) - seats_.begin());
}

// As many wakings as fills may start: a woken worker that finds nothing goes back to sleep.
void BandsAhead::wakeWorkers()
{
    for (int k = running_; k < allowed_; ++k)
        WorkerPool::instance().work.notify_one();
}

void BandsAhead::take(int band)
{
    if (maxWorkers_ <= 0) {
        fill_(band, 0, std::stop_token());
        return;
    }
    WorkerPool& pool = WorkerPool::instance();
    std::unique_lock lock(pool.mutex);
    reading_ = band;
    // A worker that found the window full sleeps until half of it is free again, rather than
    // wake for every band: waking a thread takes the system longer than the pass takes a batch.
    if (nextBand_ - reading_ <= window_ / 2)
        wakeWorkers();
    // A band that no worker has begun the pass fills itself rather than wait for one, as at the
    // start, before a worker is awake.
    if (band == nextBand_ && !failure_) {
        ++nextBand_;
        lock.unlock();
        fill_(band, maxWorkers_, std::stop_token());
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(band % window_);
    // The workers fall behind: one more, as long as there are cores for it.
    if (slotBands_[slot] != band && allowed_ < maxWorkers_) {
        ++allowed_;
        pool.startWorkers(allowed_);
        wakeWorkers();
    }
    // While a worker fills the band, the pass fills the next one that nobody has begun rather than
    // wait: where a formula costs more to evaluate than the pass takes to draw, the workers alone
    // fall behind. What that fill throws is the band's, raised when the pass takes it.
    while (slotBands_[slot] != band && !(failure_ && band >= failedBand_)) {
        if (!unclaimed()) {
            filled_.wait(lock);
            continue;
        }
        const int ahead = nextBand_++;
        lock.unlock();
        std::exception_ptr failure;
        try {
            fill_(ahead, maxWorkers_, std::stop_token());
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        finish(ahead, failure);
    }
    if (failure_ && band >= failedBand_)
        std::rethrow_exception(failure_);
}

long long BandsAhead::filledByWorkers()
{
    return WorkerPool::instance().filledByWorkers.load();
}

} // namespace surflix
