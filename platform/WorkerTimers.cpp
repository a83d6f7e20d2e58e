#include "platform/WorkerTimers.h"

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {
using SteadyClock = std::chrono::steady_clock;
// About 31 years: far enough to mean "never", near enough not to overflow time points.
constexpr double kMaxDelaySeconds = 1e9;
}  // namespace

struct WorkerTimers::Impl {
    explicit Impl(MainThreadQueue& q) : queue(q) {}

    MainThreadQueue& queue;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    TimerId nextId = 1;
    // Ordered by deadline, then by id so timers due together fire in start order.
    std::map<std::pair<SteadyClock::time_point, TimerId>, std::function<void()>> byDeadline;
    std::unordered_map<TimerId, SteadyClock::time_point> deadlines;
    std::thread worker;

    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (byDeadline.empty()) {
                wake.wait(lock);
                continue;
            }
            const auto due = byDeadline.begin()->first.first;
            if (SteadyClock::now() < due) {
                wake.wait_until(lock, due);
                continue;
            }
            auto node = byDeadline.extract(byDeadline.begin());
            deadlines.erase(node.key().second);
            // Posted under the lock so a Stop() racing with the deadline either wins
            // (nothing posted) or loses (returns false): never both.
            queue.Post(std::move(node.mapped()));
        }
    }
};

WorkerTimers::WorkerTimers(MainThreadQueue& queue) : impl_(std::make_unique<Impl>(queue)) {
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

WorkerTimers::~WorkerTimers() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->byDeadline.clear();
        impl_->deadlines.clear();
    }
    impl_->wake.notify_all();
    impl_->worker.join();
}

TimerId WorkerTimers::Start(double delaySeconds, std::function<void()> action) {
    if (!action) {
        LogError("WorkerTimers::Start without an action");
        return 0;
    }
    if (!(delaySeconds > 0)) delaySeconds = 0;  // also catches NaN
    delaySeconds = std::min(delaySeconds, kMaxDelaySeconds);
    const auto due = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                              std::chrono::duration<double>(delaySeconds));
    TimerId id = 0;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
        impl_->byDeadline.emplace(std::make_pair(due, id), std::move(action));
        impl_->deadlines.emplace(id, due);
    }
    impl_->wake.notify_all();
    return id;
}

bool WorkerTimers::Stop(TimerId id) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->deadlines.find(id);
    if (it == impl_->deadlines.end()) return false;
    impl_->byDeadline.erase({it->second, id});
    impl_->deadlines.erase(it);
    // No wake-up needed: the worker re-reads the earliest deadline when it wakes anyway.
    return true;
}

bool WorkerTimers::IsPending(TimerId id) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->deadlines.contains(id);
}

}  // namespace platform
