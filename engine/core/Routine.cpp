/*
 * Connects suspended coroutine frames to the scheduler. A wait records the innermost frame in the
 * shared RoutineState and arms it, while awaiting another routine transfers control straight into
 * the child and back when it ends.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "platform/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.state) return std::noop_coroutine();
    if (p.parent && !p.state->failed) {
        // Back to the routine that awaited this one; it destroys this frame.
        return p.parent;
    }
    // Reached by a root, or by a failed child whose parent must not go on.
    if (!p.parent) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::WaitAwaiter::await_suspend(Handle h) {
    RoutineState* state = h.promise().state;
    if (!state || !state->scheduler) return;  // not run by a scheduler: never resumed
    // Resume emptied current, so it has to be set again for the next resumption.
    state->current = h;
    state->scheduler->Arm(*state, std::move(wait));
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    // Sharing the state lets a wait inside the child suspend the whole chain.
    p.state = parent.promise().state;
    p.parent = parent;
    return child;
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state && state->owner)
        World::LogHookFailure(*state->owner, "Routine", what);
    else
        platform::LogError("Routine failed: " + what);
    // Resume sees this flag and kills the whole task.
    if (state) state->failed = true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(AsyncOperation& op) {
    // Held by pointer, so the operation must outlive the wait.
    AsyncOperation* target = &op;
    return {MakeWait(WaitKind::Until, 0, [target] { return target->isDone(); })};
}

}  // namespace engine
