#pragma once
// Base of every behaviour attached to a GameObject. The world calls the lifecycle hooks in
// the frame order of the engine; pointer hooks fire on the component's object when the
// pointer presses a collider or interface control of it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class Transform;
class DrawList;
class ComponentReader;
class Routine;
struct PointerEvent;

// Handle of a started routine or timed action; 0 = none.
using TaskId = std::uint64_t;

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    // Inline: hot hooks ask for these many times a frame.
    [[nodiscard]] Transform& transform() const { return *transform_; }
    [[nodiscard]] World& world() const { return *world_; }

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Lifecycle. Awake runs when the component is added (or its object is first activated),
    // OnEnable/OnDisable when it becomes (in)active, Start before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the class has no such hook, so the frame loop stops calling it.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application notifications (Unity's OnApplicationPause / OnApplicationQuit).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Message by name with an optional text argument; return true when handled.
    virtual bool OnMessage(std::string_view /*name*/, std::string_view /*arg*/) { return false; }

    // Pointer on this object's collider or control: down, every frame while held (drag),
    // up (to the object that got down), click (released over the same object).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Interface objects: true when this component takes pointer events, so a press on a
    // graphic bubbles up to the nearest object that has such a component.
    [[nodiscard]] virtual bool WantsPointerEvents() const { return false; }

    // Adds this component's primitives to the frame's draw list (renderers only).
    virtual void Draw(DrawList& /*list*/) {}
    [[nodiscard]] virtual bool IsDrawable() const { return false; }

    // Reads fields from a scene or template description.
    virtual void Load(ComponentReader& /*reader*/) {}

    // Routines (C++20 coroutines) and timed actions owned by this component. They stop when
    // the object is deactivated or destroyed.
    TaskId StartRoutine(Routine routine);
    void StopRoutine(TaskId id);
    void StopAllRoutines();
    // Runs fn after `delay` seconds (game time, or real time when realTime).
    TaskId Invoke(float delay, std::function<void()> fn, bool realTime = false);
    TaskId InvokeRepeating(float delay, float period, std::function<void()> fn, bool realTime = false);
    void CancelInvoke(TaskId id);
    void CancelAllInvokes();
    [[nodiscard]] bool IsInvoking() const;

  protected:
    // Leaves this component's Update out of the frame loop until game time (World::time().time,
    // scaled) reaches `until`; WakeUpdate() brings it back from the next frame on. For
    // components that know nothing happens to them meanwhile: the loop then skips them unread.
    void SleepUpdateUntil(double until);
    void WakeUpdate();

  private:
    friend class GameObject;
    friend class World;
    friend struct UpdateList;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, cached when attached
    World* world_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool removed_ = false;       // removal queued for the end of the frame
    bool startQueued_ = false;   // waiting in the world's Start list
    bool objectLive_ = false;    // its object is active in the hierarchy and not destroyed
    bool noUpdate_ = false;      // Update is the base one: left out of the update list
    bool noLateUpdate_ = false;  // likewise for LateUpdate
    // Where this component sits in the world's update lists (-1: not in it); the lists keep
    // a flag per entry mirroring Runnable(), so the frame loop skips idle ones unread.
    std::int32_t updateSlot_ = -1;
    std::int32_t lateSlot_ = -1;
    [[nodiscard]] bool Runnable() const { return started_ && enabled_ && !removed_ && objectLive_; }
    std::uint64_t order_ = 0;  // creation order; updates run in it
};

}  // namespace engine
