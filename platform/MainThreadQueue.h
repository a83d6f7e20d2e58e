#pragma once
// Actions posted from any thread (worker timers, the simulated device) and run on the main
// thread by the frame loop, which takes at most one per frame.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class MainThreadQueue {
  public:
    void Post(std::function<void()> action);
    // Runs the oldest action; false when the queue was empty. An action that throws is
    // logged and counts as run.
    bool RunOne();
    // Runs every action queued now (tests, shutdown); actions they post wait.
    std::size_t RunAll();
    [[nodiscard]] std::size_t Size() const;
    // Blocks until at least `count` actions are queued or the timeout passes (tests waiting
    // for a worker). True when they are there.
    bool WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const;

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::deque<std::function<void()>> actions_;
};

}  // namespace platform
