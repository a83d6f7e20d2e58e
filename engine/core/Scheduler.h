#pragma once
// Runs the world's routines and timed actions. Each task may belong to a component: it stops
// when the component's object is deactivated and is released when the component goes.
// Game-time waits use Time::time (they hold while the time scale is 0), real-time waits
// Time::unscaledTime.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class World;

class Scheduler {
  public:
    explicit Scheduler(World& world);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait and returns its id (IsRunning is false
    // if it already ended). 0 when it could not start: the owner is inactive (logged).
    TaskId StartRoutine(Routine routine, Component* owner = nullptr);
    TaskId Invoke(float delay, std::function<void()> fn, Component* owner = nullptr, bool realTime = false);
    // period <= 0 runs once.
    TaskId InvokeRepeating(float delay, float period, std::function<void()> fn, Component* owner = nullptr,
                           bool realTime = false);
    // Stops a routine or a timed action; unknown or finished ids are ignored.
    void Stop(TaskId id);
    void StopRoutines(const Component& owner);
    void StopInvokes(const Component& owner);
    void StopAll(const Component& owner);
    [[nodiscard]] bool IsRunning(TaskId id) const;
    [[nodiscard]] bool HasInvokes(const Component& owner) const;
    [[nodiscard]] std::size_t taskCount() const;

    // Frame step 5: routines waiting on a frame, game time, real time or a condition resume;
    // timed actions that are due fire.
    void RunFrameWaits();
    // After drawing: routines waiting for the end of the frame resume.
    void RunEndOfFrame();
    // Drops every task (shutdown).
    void Clear();

    // Called by the waits of a suspending routine.
    void Arm(RoutineState& state, RoutineWait wait);

  private:
    struct Task;
    Task* Add(std::unique_ptr<Task> task);
    void Resume(Task& task);
    void Fire(Task& task);
    void Kill(Task& task);
    void Compact();
    void StopWhere(const Component& owner, bool routines, bool invokes);
    [[nodiscard]] bool Ready(const Task& task) const;
    World& world_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::unordered_map<TaskId, Task*> byId_;
    std::unordered_map<const Component*, int> perOwner_;
    TaskId nextId_ = 1;
    std::uint64_t endOfFramePass_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
