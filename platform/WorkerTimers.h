#pragma once
// One-shot timers on one worker thread. When a timer fires its action is posted to the
// main-thread queue; a timer stopped before it fires never posts.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class MainThreadQueue;

using TimerId = std::uint64_t;  // 0 = none

class WorkerTimers {
  public:
    explicit WorkerTimers(MainThreadQueue& queue);
    ~WorkerTimers();  // stops the worker; pending timers never fire
    WorkerTimers(const WorkerTimers&) = delete;
    WorkerTimers& operator=(const WorkerTimers&) = delete;

    TimerId Start(double delaySeconds, std::function<void()> action);
    // True when the timer was pending and is now cancelled.
    bool Stop(TimerId id);
    [[nodiscard]] bool IsPending(TimerId id) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
