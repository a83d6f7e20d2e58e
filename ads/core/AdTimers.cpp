/*
 * Supplies the two timer back ends: one hands delays to the platform's worker timers and measures
 * real time, the other moves only when Advance is called. The stepped version keeps every pending
 * timer in two maps, by deadline and by id, which must change together under the mutex.
 */
#include "ads/core/AdTimers.h"

#include <chrono>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/WorkerTimers.h"

namespace game {

namespace {
std::int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

WorkerAdTimers::WorkerAdTimers(platform::MainThreadQueue& queue)
    : timers_(std::make_unique<platform::WorkerTimers>(queue)), startNs_(SteadyNs()) {}

WorkerAdTimers::~WorkerAdTimers() = default;

AdTimerId WorkerAdTimers::Start(std::int64_t delayMs, std::function<void()> action) {
    // The platform timer takes seconds, so 1500 ms becomes 1.5.
    return timers_->Start(static_cast<double>(delayMs) / 1000.0, std::move(action));
}

bool WorkerAdTimers::Stop(AdTimerId id) {
    return timers_->Stop(id);
}

std::int64_t WorkerAdTimers::NowMs() const {
    return (SteadyNs() - startNs_) / 1'000'000;
}

AdTimerId SteppedAdTimers::Start(std::int64_t delayMs, std::function<void()> action) {
    if (!action) return 0;
    std::lock_guard lock(mutex_);
    const AdTimerId id = nextId_++;
    const std::int64_t due = now_ + (delayMs > 0 ? delayMs : 0);
    // The id in the key keeps equal deadlines distinct and orders them by start.
    byDeadline_.emplace(std::make_pair(due, id), std::move(action));
    deadlines_.emplace(id, due);
    return id;
}

bool SteppedAdTimers::Stop(AdTimerId id) {
    std::lock_guard lock(mutex_);
    auto it = deadlines_.find(id);
    // Also the result once Advance has taken the timer out: its action is already on the way to
    // the queue and can't be recalled here.
    if (it == deadlines_.end()) return false;
    byDeadline_.erase({it->second, id});
    deadlines_.erase(it);
    return true;
}

std::int64_t SteppedAdTimers::NowMs() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void SteppedAdTimers::Advance(std::int64_t ms) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        if (ms > 0) now_ += ms;
        while (!byDeadline_.empty() && byDeadline_.begin()->first.first <= now_) {
            auto node = byDeadline_.extract(byDeadline_.begin());
            deadlines_.erase(node.key().second);
            due.push_back(std::move(node.mapped()));
        }
    }
    // Posted after the lock is released, so the queue is never entered while mutex_ is held.
    for (auto& action : due) queue_.Post(std::move(action));
}

std::size_t SteppedAdTimers::Pending() const {
    std::lock_guard lock(mutex_);
    return deadlines_.size();
}

}  // namespace game
