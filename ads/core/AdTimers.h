#pragma once
// The ad module's delayed actions. A fired action runs on the main thread, through the
// main-thread queue; a stopped one never runs. The module reads its start-up clock here too,
// so a test that steps the timers also steps the module's sense of time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {
class MainThreadQueue;
class WorkerTimers;
}  // namespace platform

namespace game {

using AdTimerId = std::uint64_t;  // 0 = none

class AdTimers {
  public:
    virtual ~AdTimers() = default;
    // Posts `action` to the main-thread queue after `delayMs` milliseconds.
    virtual AdTimerId Start(std::int64_t delayMs, std::function<void()> action) = 0;
    // True when the timer was pending and will now never fire.
    virtual bool Stop(AdTimerId id) = 0;
    // Milliseconds since these timers were made, never going back.
    [[nodiscard]] virtual std::int64_t NowMs() const = 0;
};

// Real time: the platform's worker thread.
class WorkerAdTimers final : public AdTimers {
  public:
    explicit WorkerAdTimers(platform::MainThreadQueue& queue);
    ~WorkerAdTimers() override;
    AdTimerId Start(std::int64_t delayMs, std::function<void()> action) override;
    bool Stop(AdTimerId id) override;
    [[nodiscard]] std::int64_t NowMs() const override;

  private:
    std::unique_ptr<platform::WorkerTimers> timers_;
    std::int64_t startNs_ = 0;
};

// Time moved by hand (tests, headless runs that step the world faster than real time). Due
// actions are posted in deadline order when Advance passes their deadline.
class SteppedAdTimers final : public AdTimers {
  public:
    explicit SteppedAdTimers(platform::MainThreadQueue& queue) : queue_(queue) {}
    AdTimerId Start(std::int64_t delayMs, std::function<void()> action) override;
    bool Stop(AdTimerId id) override;
    [[nodiscard]] std::int64_t NowMs() const override;
    void Advance(std::int64_t ms);
    [[nodiscard]] std::size_t Pending() const;

  private:
    platform::MainThreadQueue& queue_;
    mutable std::mutex mutex_;
    std::int64_t now_ = 0;
    AdTimerId nextId_ = 1;
    std::map<std::pair<std::int64_t, AdTimerId>, std::function<void()>> byDeadline_;
    std::map<AdTimerId, std::int64_t> deadlines_;
};

}  // namespace game
