#pragma once
// Feeds a FIFO to the code under test from a thread, without letting a fault hang the test.
// The writer waits for a reader, writes once and closes. A reader that then opens the FIFO
// again, or that never comes, would wait for ever: after `patience` every reader that opens
// it is let go with an end of file, and Finish() reports it, so the test fails by its name.
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

class FifoWriter {
public:
    // `produce` writes to the descriptor, open for writing and blocking; it may stop early
    // (a write fails once the reader has closed its end).
    FifoWriter(std::string path, std::function<void(int)> produce,
               std::chrono::milliseconds patience = std::chrono::seconds(10))
        : path_(std::move(path))
        , produce_(std::move(produce))
        , patience_(patience)
        , thread_([this] { run(); })
    {
    }
    FifoWriter(std::string path, std::string content)
        : FifoWriter(std::move(path), [content = std::move(content)](int descriptor) { Put(descriptor, content); })
    {
    }
    ~FifoWriter() { Finish(); }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    // Writes all of `text` for a `produce`; the bytes written, fewer once the reader is gone.
    static std::size_t Put(int descriptor, const std::string& text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::write(descriptor, text.data() + at, text.size() - at);
            if (n <= 0)
                break;
            at += std::size_t(n);
        }
        return at;
    }

    // Stops the writer; false when a reader was still waiting on the FIFO after the patience.
    bool Finish()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return !released_;
    }
    // Whether a reader ever opened the FIFO while the writer waited for one.
    bool Opened() const { return opened_; }

private:
    // Waits for `period` or until Finish(); true when finished.
    bool finishedWithin(std::chrono::milliseconds period)
    {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, period, [this] { return finished_; });
    }

    // Opens for writing without waiting: succeeds only while a reader has the FIFO open.
    int openToAReader() const { return ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); }

    void run()
    {
        // A reader that closes early makes the next write fail instead of ending the process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        constexpr std::chrono::milliseconds poll(5);
        int descriptor;
        while ((descriptor = openToAReader()) < 0)
            if (finishedWithin(poll))
                return;
        opened_ = true;
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        produce_(descriptor);
        ::close(descriptor);

        if (finishedWithin(patience_))
            return;
        do {
            const int again = openToAReader();
            if (again >= 0) {
                released_ = true;
                ::close(again);
            }
        } while (!finishedWithin(poll));
    }

    const std::string path_;
    const std::function<void(int)> produce_;
    const std::chrono::milliseconds patience_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    std::atomic<bool> opened_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};
