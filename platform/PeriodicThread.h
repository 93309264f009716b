#pragma once
// A background thread that runs one pass every interval until asked to stop. The wait between
// passes ends at once when a stop is asked, so a stop never waits for a whole interval, and
// when the thread is woken, so that something that just happened is seen without waiting.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class PeriodicThread {
  public:
    struct Hooks {
        std::function<void()> atStart;  // on the thread, before the first pass
        std::function<void()> pass;
        std::function<void()> atEnd;  // on the thread, after the last pass
        bool waitFirst = false;       // wait one interval before the first pass
    };

    PeriodicThread() = default;
    ~PeriodicThread() { StopAndJoin(); }
    PeriodicThread(const PeriodicThread&) = delete;
    PeriodicThread& operator=(const PeriodicThread&) = delete;

    // Starts the thread unless it runs already; the interval and hooks are the thread's own.
    void Start(std::chrono::milliseconds interval, Hooks hooks) {
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this, interval, hooks = std::move(hooks)] {
            if (hooks.atStart) hooks.atStart();
            if (!hooks.waitFirst || Wait(interval)) {
                do {
                    hooks.pass();
                } while (Wait(interval));
            }
            if (hooks.atEnd) hooks.atEnd();
        });
    }
    // Asks the thread to stop after the pass under way; does not wait.
    void RequestStop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
    }
    void StopAndJoin() {
        RequestStop();
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }
    // Any thread: the next pass starts at once (or right after the pass under way), without
    // stopping the thread.
    void Wake() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_all();
    }
    bool StopRequested() const { return stop_; }
    // True from Start until the thread has been joined (by StopAndJoin or the destructor).
    bool Started() const { return thread_.joinable(); }

  private:
    // Waits one interval, less when woken; false when a stop was asked.
    bool Wait(std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, interval, [this] { return stop_.load() || woken_; });
        woken_ = false;
        return !stop_;
    }

    std::atomic<bool> stop_{false};
    bool woken_ = false;  // guarded by mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace platform
