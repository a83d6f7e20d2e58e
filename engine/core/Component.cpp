/*
 * Switches a component on and off and hands its routines and timed actions to the world's
 * scheduler. SetEnabled uses enabledCalled_ to run OnDisable only after a matching OnEnable, and
 * scheduled work is passed along with this component as its owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Comes before the early return because the runnable flag depends on enabled_ even while the
    // object is inactive.
    if (world_) world_->NoteRunnable(*this);
    if (!gameObject_ || removed_ || !gameObject_->activeInHierarchy()) return;
    World& w = world();
    if (enabled) {
        if (enabledCalled_) return;
        // Set before the hook runs: if OnEnable itself calls SetEnabled(false), the nested call
        // finds the mark and runs OnDisable.
        enabledCalled_ = true;
        World::Guarded(*this, "OnEnable", [this] { OnEnable(); });
        w.QueueStart(*this);
    } else if (enabledCalled_) {
        // Routines keep running on a disabled component; only deactivating the object stops them.
        enabledCalled_ = false;
        World::Guarded(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::SleepUpdateUntil(double until) {
    if (world_) world_->SetUpdateWake(*this, until);
}

void Component::WakeUpdate() {
    // Game time has already reached 0, so the wait is over at once.
    if (world_) world_->SetUpdateWake(*this, 0);
}

bool Component::isActiveAndEnabled() const {
    return gameObject_ && enabled_ && !removed_ && gameObject_->activeInHierarchy();
}

TaskId Component::StartRoutine(Routine routine) {
    return world().scheduler().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(TaskId id) {
    world().scheduler().Stop(id);
}

void Component::StopAllRoutines() {
    world().scheduler().StopRoutines(*this);
}

TaskId Component::Invoke(float delay, std::function<void()> fn, bool realTime) {
    return world().scheduler().Invoke(delay, std::move(fn), this, realTime);
}

TaskId Component::InvokeRepeating(float delay, float period, std::function<void()> fn, bool realTime) {
    return world().scheduler().InvokeRepeating(delay, period, std::move(fn), this, realTime);
}

void Component::CancelInvoke(TaskId id) {
    world().scheduler().Stop(id);
}

void Component::CancelAllInvokes() {
    world().scheduler().StopInvokes(*this);
}

bool Component::IsInvoking() const {
    // The test comes first because world() dereferences a pointer that is null until the component
    // is attached.
    return gameObject_ && world().scheduler().HasInvokes(*this);
}

}  // namespace engine
