#pragma once
// Actions posted from any thread (worker timers, the simulated device) and run on the main
// thread by the frame loop, which takes at most one per frame.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs the oldest action; false when the queue was empty.
    bool RunOne();
    // Runs every action queued now (tests, shutdown).
    std::size_t RunAll();
    [[nodiscard]] std::size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

}  // namespace platform
