/*
 * Runs routines and timed actions, optionally tied to an owning component. New tasks go into a
 * list, an id index and a count per owner; the frame pass and the end-of-frame pass then walk the
 * list and resume or fire what is due. A wait set by a routine comes back through Arm, which
 * stamps it so that a later pass picks it up. Stopping a task marks it dead and takes it out of
 * the index at once, but its list entry stays until Compact, so tasks can be stopped while a pass
 * is walking the list.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace engine {

// One routine or one timed action; isRoutine decides which fields count. Tasks are held by
// unique_ptr because coroutine frames point at state, whose address must not change when the list
// grows.
struct Scheduler::Task {
    TaskId id = 0;
    Component* owner = nullptr;
    bool isRoutine = false;
    bool dead = false;
    // Set while the task's own code is on the call stack; its frame and list entry must not be
    // freed then.
    bool running = false;
    // Owning handle of the outermost frame. Nested frames belong to the awaiters inside it, so
    // destroying the root frees the chain.
    Routine::Handle root;
    RoutineState state;
    std::function<void()> fn;
    // Clock value for the next firing, on the unscaled clock when realTime is set.
    double due = 0;
    float period = 0;
    bool realTime = false;
    bool repeating = false;

    ~Task() {
        // Runs before the members are destroyed, so state still exists while the frame is torn
        // down.
        if (root) root.destroy();
    }
};

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() {
    Clear();
}

Scheduler::Task* Scheduler::Add(std::unique_ptr<Task> task) {
    task->id = nextId_++;
    Task* raw = task.get();
    byId_[raw->id] = raw;
    // Counts live tasks, letting StopWhere and HasInvokes return early for owners that have none.
    // Kill does the matching decrement.
    if (raw->owner) ++perOwner_[raw->owner];
    tasks_.push_back(std::move(task));
    return raw;
}

// Runs the routine at once up to its first wait. A return of 0 means nothing was started; the
// unreleased Routine then destroys its frame without having run a line of its body.
TaskId Scheduler::StartRoutine(Routine routine, Component* owner) {
    if (!routine.valid()) return 0;
    if (owner && (!owner->gameObject().activeInHierarchy() || owner->gameObject().IsDestroyed())) {
        platform::LogWarning("StartRoutine: '" + owner->gameObject().name() +
                             "' is inactive, routine not started");
        return 0;
    }
    auto task = std::make_unique<Task>();
    task->isRoutine = true;
    task->owner = owner;
    task->root = routine.Release();
    task->state.owner = owner;
    task->state.scheduler = this;
    task->state.current = task->root;
    // Must be set before Resume, because a wait without a state is never armed.
    task->root.promise().state = &task->state;
    Task* t = Add(std::move(task));
    // The id is returned even if the routine ends within this first run; IsRunning(id) is then
    // already false.
    const TaskId id = t->id;
    Resume(*t);
    return id;
}

TaskId Scheduler::Invoke(float delay, std::function<void()> fn, Component* owner, bool realTime) {
    // A period of 0 makes the action fire once.
    return InvokeRepeating(delay, 0, std::move(fn), owner, realTime);
}

TaskId Scheduler::InvokeRepeating(float delay, float period, std::function<void()> fn, Component* owner,
                                  bool realTime) {
    if (!fn) return 0;
    if (owner && (!owner->gameObject().activeInHierarchy() || owner->gameObject().IsDestroyed())) {
        platform::LogWarning("Invoke: '" + owner->gameObject().name() +
                             "' is inactive, timed action not started");
        return 0;
    }
    auto task = std::make_unique<Task>();
    task->owner = owner;
    task->fn = std::move(fn);
    task->realTime = realTime;
    task->repeating = period > 0;
    task->period = period;
    const Time& t = world_.time();
    // A negative delay counts as 0. Timed actions carry no frame stamp, so one with no delay can
    // fire in a frame pass later in the same frame.
    task->due = (realTime ? t.unscaledTime : t.time) + std::max(0.0f, delay);
    return Add(std::move(task))->id;
}

void Scheduler::Arm(RoutineState& state, RoutineWait wait) {
    const Time& t = world_.time();
    // End-of-frame waits are counted in passes and the others in frames. Seconds(0.5) armed at
    // time 2.0 in frame 100 becomes until = 2.5 and cannot resume before frame 101.
    wait.stamp = wait.kind == WaitKind::EndOfFrame ? endOfFramePass_ : t.frameCount;
    if (wait.kind == WaitKind::GameTime) wait.until = t.time + wait.seconds;
    if (wait.kind == WaitKind::RealTime) wait.until = t.unscaledTime + wait.seconds;
    state.wait = std::move(wait);
}

void Scheduler::Kill(Task& task) {
    // Keeps a second stop from lowering the owner's count twice.
    if (task.dead) return;
    task.dead = true;
    dirty_ = true;
    // From here on the id is unknown, so a later Stop with it does nothing.
    byId_.erase(task.id);
    if (task.owner) {
        auto it = perOwner_.find(task.owner);
        if (it != perOwner_.end() && --it->second <= 0) perOwner_.erase(it);
    }
    // A routine stopping itself is released once it has suspended.
    if (!task.running && task.root) {
        // root is emptied before the destroy, so code run by destructors in the frame finds no
        // handle to destroy again.
        Routine::Handle h = std::exchange(task.root, {});
        h.destroy();
    }
}

void Scheduler::Resume(Task& task) {
    // A wait condition may have stopped its own routine just before this call, in which case its
    // frame is already gone.
    if (task.dead || !task.state.current) return;
    task.running = true;
    // Cleared first; the next wait stores the frame to resume, which may be a nested one.
    std::coroutine_handle<> h = std::exchange(task.state.current, {});
    h.resume();
    task.running = false;
    if (task.state.finished || task.state.failed) Kill(task);
    // Covers a routine that stopped itself: Kill left the frame alone while it was running, and
    // now that control is back here it can be destroyed.
    if (task.dead && task.root) {
        Routine::Handle root = std::exchange(task.root, {});
        root.destroy();
    }
}

void Scheduler::Fire(Task& task) {
    task.running = true;
    if (task.owner) {
        World::Guarded(*task.owner, "Invoke", task.fn);
    } else {
        // Without an owner there is no component to report against, so exceptions are caught and
        // logged here.
        try {
            task.fn();
        } catch (const std::exception& e) {
            platform::LogError(std::string("Timed action failed: ") + e.what());
        } catch (...) {
            platform::LogError("Timed action failed: unknown exception");
        }
    }
    task.running = false;
    if (!task.repeating) {
        Kill(task);
        return;
    }
    // Steps from the planned time, not the current one, so the rhythm does not drift. With period
    // 0.1 and due 1.0, a frame at 1.35 fires once and sets due to 1.1; the missed firings follow
    // one per pass.
    task.due += task.period;
}

bool Scheduler::Ready(const Task& task) const {
    const Time& t = world_.time();
    // An owner destroyed this frame runs nothing more before it is removed.
    if (task.owner && task.owner->gameObject().IsDestroyed()) return false;
    if (!task.isRoutine) return (task.realTime ? t.unscaledTime : t.time) >= task.due;
    const RoutineWait& w = task.state.wait;
    // End-of-frame waits are left to RunEndOfFrame.
    if (w.kind == WaitKind::EndOfFrame || w.kind == WaitKind::None) return false;
    if (t.frameCount <= w.stamp) return false;  // every wait lasts into the next frame
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return t.time >= w.until;
        case WaitKind::RealTime:
            return t.unscaledTime >= w.until;
        case WaitKind::Until:
            // An empty condition counts as met, for While as well, so it cannot block a routine
            // for good.
            return !w.pred || w.pred();
        case WaitKind::While:
            return !w.pred || !w.pred();
        default:
            return false;
    }
}

void Scheduler::RunFrameWaits() {
    // The size is fixed up front, so tasks added by running code wait for the next pass. The list
    // may reallocate meanwhile, but the Task objects stay where they are.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task& task = *tasks_[i];
        if (task.dead) continue;
        bool ready = false;
        // Conditions are user code. One that throws ends its task, so it is not evaluated again in
        // later passes.
        try {
            ready = Ready(task);
        } catch (const std::exception& e) {
            if (task.owner) World::LogHookFailure(*task.owner, "Routine condition", e.what());
            Kill(task);
            continue;
        } catch (...) {
            if (task.owner) World::LogHookFailure(*task.owner, "Routine condition", "unknown exception");
            Kill(task);
            continue;
        }
        if (!ready) continue;
        if (task.isRoutine)
            Resume(task);
        else
            Fire(task);
    }
    // Entries are erased after the loop, as erasing inside it would shift the indexes.
    Compact();
}

void Scheduler::RunEndOfFrame() {
    // Raised before the loop: a wait armed during pass 7 is stamped 7 and becomes due in pass 8.
    ++endOfFramePass_;
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task& task = *tasks_[i];
        if (task.dead || !task.isRoutine) continue;
        if (task.owner && task.owner->gameObject().IsDestroyed()) continue;
        const RoutineWait& w = task.state.wait;
        if (w.kind == WaitKind::EndOfFrame && w.stamp < endOfFramePass_) Resume(task);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // A running task is kept even when dead, since Resume or Fire still uses it.
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->dead && !t->running; });
}

void Scheduler::Stop(TaskId id) {
    auto it = byId_.find(id);
    if (it != byId_.end()) Kill(*it->second);
}

void Scheduler::StopWhere(const Component& owner, bool routines, bool invokes) {
    if (!perOwner_.contains(&owner)) return;
    // Walks by index and leaves dead entries in place, so a task may call this while a pass is
    // under way.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& task = *tasks_[i];
        if (task.dead || task.owner != &owner) continue;
        if ((task.isRoutine && routines) || (!task.isRoutine && invokes)) Kill(task);
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    StopWhere(owner, true, false);
}
void Scheduler::StopInvokes(const Component& owner) {
    StopWhere(owner, false, true);
}
void Scheduler::StopAll(const Component& owner) {
    StopWhere(owner, true, true);
}

bool Scheduler::IsRunning(TaskId id) const {
    return byId_.contains(id);
}

bool Scheduler::HasInvokes(const Component& owner) const {
    if (!perOwner_.contains(&owner)) return false;
    return std::any_of(tasks_.begin(), tasks_.end(), [&owner](const std::unique_ptr<Task>& t) {
        return !t->dead && !t->isRoutine && t->owner == &owner;
    });
}

std::size_t Scheduler::taskCount() const {
    // Counts live tasks; tasks_ may still hold dead ones until Compact.
    return byId_.size();
}

void Scheduler::Clear() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) Kill(*tasks_[i]);
    // A running task is marked dead but stays in the list, so the call in progress can finish and
    // release its own frame.
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return !t->running; });
    byId_.clear();
    perOwner_.clear();
}

}  // namespace engine
