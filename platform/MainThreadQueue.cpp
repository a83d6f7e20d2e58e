/*
 * A locked first-in, first-out queue: Post appends from any thread, and RunOne takes the oldest
 * action out under the lock and runs it after letting go.
 */
#include "platform/MainThreadQueue.h"

#include "platform/Log.h"

#include <exception>
#include <string>

namespace platform {

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty function would throw, so it is not queued.
    if (!action) return;
    {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }
    // Wakes all waiters, since each may wait for a different count.
    posted_.notify_all();
}

bool MainThreadQueue::RunOne() {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        if (actions_.empty()) return false;
        action = std::move(actions_.front());
        actions_.pop_front();
    }
    // Run outside the lock: the action may post again.
    try {
        action();
    } catch (const std::exception& e) {
        LogError(std::string("main-thread action failed: ") + e.what());
    } catch (...) {
        LogError("main-thread action failed with an unknown exception");
    }
    return true;
}

std::size_t MainThreadQueue::RunAll() {
    // The count is fixed up front: with 3 queued and the first posting another, 3 run and 1 stays.
    const std::size_t queued = Size();
    std::size_t ran = 0;
    while (ran < queued && RunOne()) ++ran;
    return ran;
}

std::size_t MainThreadQueue::Size() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

bool MainThreadQueue::WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return actions_.size() >= count; });
}

}  // namespace platform
