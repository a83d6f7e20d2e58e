/*
 * Keeps the game's objects and components, runs their hooks and drives a frame through a fixed
 * order of phases. Creation and attachment take effect at once, while Destroy and QueueRemoval
 * only mark and queue; RemoveDestroyed runs the final hooks and frees the memory, so pointers held
 * by the frame's loops stay usable until then. Active state flows down from scene to root to child
 * through Propagate, which raises Awake, OnEnable and OnDisable. The update lists hold mirrored
 * flags, so code that changes what Runnable() depends on must call NoteRunnable afterwards.
 */
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"
#include "engine/core/UpdateList.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSort.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"

namespace engine {

// Members are destroyed in reverse order, so objects still left go before the services above them,
// and the fallback store and clock outlive both.
struct World::Impl {
    std::unique_ptr<platform::KeyValueStore> ownedStore;
    std::unique_ptr<platform::LocalClock> ownedClock;
    ComponentRegistry registry;
    platform::MainThreadQueue mainQueue;
    std::unique_ptr<Scheduler> scheduler;
    DrawSort drawSort;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<Input> input;
    std::unique_ptr<Physics> physics;

    // The owning container: the vectors below hold raw pointers into it, so RemoveDestroyed purges
    // them before it erases an object here.
    std::unordered_map<ObjectId, std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // creation order
    // Components whose class has its own Update / LateUpdate, in creation order.
    UpdateList updaters{&Component::updateSlot_};
    UpdateList lateUpdaters{&Component::lateSlot_};
    // Enabled components whose Start has not run; they can die while waiting, so RemoveDestroyed
    // filters this list too.
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> removeQueue;
    std::vector<PlatformEvent> events;
    // Starts at 1, which keeps 0 free to mean "no object", as in an unbound tween.
    ObjectId nextId = 1;
    std::uint64_t nextOrder = 1;
};

namespace {

// Demangling can fail, in which case the raw type name is returned. The demangled buffer is
// malloc'ed and must go back through free, which accepts null.
std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}

// Every object of the subtree, parents before children.
void Collect(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

// Must stay noexcept in practice as well: building the message allocates, and an exception leaving
// here would end the process. A component not yet attached has no object, hence the "?".
void World::LogHookFailure(const Component& c, std::string_view hook, std::string_view what) noexcept {
    try {
        const std::string name = c.gameObject_ ? c.gameObject_->name() : std::string("?");
        platform::LogError(std::string(hook) + " failed on '" + name + "' (" + TypeName(c) +
                           "): " + std::string(what));
    } catch (...) {
        // Logging must not throw out of a frame.
    }
}

// The fallbacks for store and clock are put in place before the services are built, since those
// receive this World. They are created one after another, so a service constructor must not use an
// accessor of a later one: while the Scheduler is built, for instance, tweens() would dereference
// null.
World::World(WorldConfig config)
    : config_(std::move(config)),
      random_(std::make_unique<platform::Random>(config_.seed)),
      impl_(std::make_unique<Impl>()) {
    if (!config_.store) {
        platform::LogError("World: no key-value store given, progress goes to memory only");
        impl_->ownedStore = platform::MakeMemoryStore();
        config_.store = impl_->ownedStore.get();
    }
    if (!config_.clock) {
        platform::LogError("World: no local clock given, using the system clock");
        impl_->ownedClock = std::make_unique<platform::SystemClock>();
        config_.clock = impl_->ownedClock.get();
    }
    impl_->scheduler = std::make_unique<Scheduler>(*this);
    impl_->tweens = std::make_unique<TweenManager>(*this);
    impl_->resources = std::make_unique<Resources>(*this);
    impl_->scenes = std::make_unique<SceneManager>(*this);
    impl_->input = std::make_unique<Input>(*this);
    impl_->physics = std::make_unique<Physics>(*this);
    RegisterEngineComponents(impl_->registry);
}

// OnDestroy hooks may create new objects, so destruction repeats until nothing is left, but at
// most 16 times so that hooks which keep spawning cannot hang the shutdown.
World::~World() {
    quitting_ = true;
    // Objects go first, while managers in the slots can still be reached from OnDestroy.
    for (int pass = 0; pass < 16 && !impl_->objects.empty(); ++pass) {
        std::vector<GameObject*> roots = RootObjects();
        std::vector<GameObject*> rest;
        // RootObjects sees scene roots only; this also finds parentless objects outside the loaded
        // scenes, such as held templates. Scene roots turn up here again, but Destroy ignores an
        // object already marked. Sorting by id gives a stable order, which the hash map does not.
        for (auto& [id, go] : impl_->objects)
            if (!go->transform_.parent_) rest.push_back(go.get());
        std::sort(rest.begin(), rest.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
        for (GameObject* go : roots) Destroy(*go);
        for (GameObject* go : rest) Destroy(*go);
        RemoveDestroyed();
    }
    impl_->scheduler->Clear();
    impl_->tweens->KillAll();
    // One at a time: a manager's destructor may still look at another slot.
    while (!slotOrder_.empty()) {
        // The entry is popped and its slot emptied before the destructor runs, so a lookup from
        // inside it finds null instead of a half-destroyed manager.
        const std::size_t index = slotOrder_.back();
        slotOrder_.pop_back();
        std::unique_ptr<SlotBase> dying = std::move(slots_[index]);
        dying.reset();
    }
}

// The counter is shared by the whole process, so an index means the same slot in each World.
// Relaxed order is enough because only uniqueness matters.
std::size_t World::NextSlotIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

SceneManager& World::scenes() {
    return *impl_->scenes;
}
Resources& World::resources() {
    return *impl_->resources;
}
Input& World::input() {
    return *impl_->input;
}
Physics& World::physics() {
    return *impl_->physics;
}
TweenManager& World::tweens() {
    return *impl_->tweens;
}
Scheduler& World::scheduler() {
    return *impl_->scheduler;
}
ComponentRegistry& World::registry() {
    return impl_->registry;
}
platform::MainThreadQueue& World::mainQueue() {
    return impl_->mainQueue;
}
std::size_t World::objectCount() const {
    return impl_->objects.size();
}

// Events wait here for the next Step. The queue has no lock, so call this on the thread that runs
// Step.
void World::PushEvent(PlatformEvent event) {
    impl_->events.push_back(std::move(event));
}

// A NaN, infinite or negative step counts as 0, so the clocks cannot run back or be poisoned. With
// present false the Draw hooks and the sort still run, and only the hand-over to the renderer is
// skipped.
void World::Step(float realDt, bool present) {
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    Impl& im = *impl_;
    // From here a Save() waits for the frame's own commit, which it makes synced: pointer
    // handlers run during the events below and their writes belong to this frame too.
    config_.store->BeginFrame();

    // 1. Platform events, then one queued main-thread action.
    std::vector<PlatformEvent> events;
    // Swapped out so that events pushed by handlers during this batch wait for the next frame
    // instead of growing the vector being walked.
    events.swap(im.events);
    if (config_.renderer) config_.renderer->PollEvents(events);
    im.input->ProcessEvents(events);
    for (const PlatformEvent& e : events) {
        if (e.kind != PlatformEventKind::Pause && e.kind != PlatformEventKind::Resume &&
            e.kind != PlatformEventKind::Quit)
            continue;
        // The count is fixed first and access goes by index: a hook may add components, which can
        // reallocate the vector, and the new ones miss this event.
        const std::size_t n = im.components.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = im.components[i];
            // This is the sole filter, so disabled components and those on inactive objects hear
            // about pause and quit too.
            if (c->removed_) continue;
            if (e.kind == PlatformEventKind::Quit)
                Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
            else
                Guarded(*c, "OnApplicationPause",
                        [c, &e] { c->OnApplicationPause(e.kind == PlatformEventKind::Pause); });
        }
        // Flushed inside the loop, right after the hooks, because the platform may stop the
        // process after a pause or quit before the frame's commit is reached.
        config_.store->Flush();
        if (e.kind == PlatformEventKind::Quit) {
            quitRequested_ = true;
            quitting_ = true;
        }
    }
    im.mainQueue.RunOne();

    // 2. Time.
    time_.unscaledDeltaTime = realDt;
    // With realDt 0.02 and timeScale 0.5, time advances by 0.01 and unscaledTime by 0.02. At scale
    // 0 time stands still, so components sleeping until a later game time stay asleep.
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;
    ++time_.frameCount;

    // 3. Start of components enabled since the last frame (added now: next frame).
    std::vector<Component*> starting;
    // Taking the list first means that a component enabled by a Start hook lands in the fresh list
    // and starts next frame.
    starting.swap(im.pendingStart);
    for (Component* c : starting) {
        // Cleared before the check below, so a component that was disabled while waiting is
        // dropped here but can be queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // Comes after started_ is set so the lists' flags reflect it, and before the hook, so that
        // whatever Start changes is noted later and not overwritten.
        NoteRunnable(*c);
        Guarded(*c, "Start", [c] { c->Start(); });
    }

    // 4. Update, in creation order; components added meanwhile wait for their Start.
    RunUpdates(im.updaters, false);

    // 5. Routines and timed actions.
    im.scheduler->RunFrameWaits();

    // 6. LateUpdate.
    RunUpdates(im.lateUpdaters, true);

    // 7. Tweens.
    im.tweens->Update(time_.deltaTime, time_.unscaledDeltaTime);

    // 8. Draw, then end-of-frame routines.
    drawList_.Clear();
    // Looked up after updates and tweens, so the frame is drawn with the camera they leave behind.
    drawCamera_ = mainCamera();
    drawing_ = true;
    for (GameObject* root : RootObjects()) DrawTree(*root);
    drawing_ = false;
    im.drawSort.Sort(drawList_.MutableCommands());
    if (config_.renderer && present) config_.renderer->Present(drawList_);
    im.scheduler->RunEndOfFrame();

    // 9. Removals; then scene loading advances (activation lands on this frame boundary).
    RemoveDestroyed();
    // Advancing scenes may queue further destruction, hence the second removal pass below. The
    // store commit follows both, so writes made by OnDestroy hooks belong to this frame.
    im.scenes->Advance();
    RemoveDestroyed();

    // 10. The frame's store writes land together.
    config_.store->CommitFrame();
    im.input->EndFrame();
}

// Entries appended during the loop lie past n and are skipped until the next frame. Skipped
// entries are decided from the flag arrays alone, without touching the component's memory.
void World::RunUpdates(UpdateList& list, bool late) {
    // Only remembers that something should leave: Drop compacts and renumbers the entries, so it
    // has to wait until the loop is over.
    bool prune = false;
    const std::size_t n = list.entries.size();
    const double now = time_.time;
    // At i = 0 this requests entry 8, at i = 1 entry 9; entries that would be skipped anyway are
    // not fetched.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        // Read afresh each time: a hook may switch later entries off, wake them or grow the lists.
        if (!list.runnable[i] || list.wakeAt[i] > now) continue;
        // Components lie all over the heap: fetch one a few live entries on while this one runs.
        if (i + kAhead < n && list.runnable[i + kAhead] && !(list.wakeAt[i + kAhead] > now))
            __builtin_prefetch(list.entries[i + kAhead]);
        Component* c = list.entries[i];
        if (late) {
            Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
            prune |= c->noLateUpdate_;
        } else {
            Guarded(*c, "Update", [c] { c->Update(); });
            prune |= c->noUpdate_;
        }
    }
    // Classes without the hook leave the list after their first call.
    if (prune) list.Drop([late](const Component* c) { return late ? c->noLateUpdate_ : c->noUpdate_; });
}

// A component that has already left a list has slot -1 there, and Note ignores it.
void World::NoteRunnable(Component& c) {
    impl_->updaters.Note(c);
    impl_->lateUpdaters.Note(c);
}

// Applies to Update alone; LateUpdate of a sleeping component keeps running.
void World::SetUpdateWake(Component& c, double at) {
    impl_->updaters.SetWake(c, at);
}

// An inactive or destroyed object hides its whole subtree. Commands are collected parent first,
// then children in order, before the draw sort sees them.
void World::DrawTree(GameObject& go) {
    if (!go.activeInHierarchy_ || go.destroyed_) return;
    const std::size_t n = go.components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = go.components_[i].get();
        if (!c->enabled_ || c->removed_ || !c->IsDrawable()) continue;
        Guarded(*c, "Draw", [c, this] { c->Draw(drawList_); });
    }
    // Walked in place (no copy per node): draw hooks leave the tree alone, and the index
    // keeps one that does from reading past a grown list.
    const std::vector<Transform*>& children = go.transform_.children_;
    for (std::size_t i = 0; i < children.size(); ++i) DrawTree(children[i]->gameObject());
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, nullptr, false);
}

// There are three ways in: under a parent, as a scene root, or held with no scene. The last stays
// inactive, because ParentActiveFor demands a scene, so a tree can be built without its hooks
// running.
GameObject& World::NewObject(std::string name, Transform* parent, Scene* scene, bool held) {
    const ObjectId id = impl_->nextId++;
    auto owned = std::make_unique<GameObject>(*this, id, std::move(name));
    GameObject& go = *owned;
    impl_->objects.emplace(id, std::move(owned));
    go.held_ = held;
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        parent->ChildrenChanged();
    } else if (scene || !held) {
        AddRoot(go, scene ? scene : SceneForNewRoots());
    }
    // Set directly rather than through Propagate: components arrive later through AttachComponent,
    // which raises their hooks itself.
    go.activeInHierarchy_ = go.activeSelf_ && ParentActiveFor(go);
    return go;
}

// On an inactive object this stops after registering the component; Propagate runs Awake and
// OnEnable once the object becomes active.
void World::AttachComponent(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = &go;
    c.transform_ = &go.transform_;
    c.world_ = this;
    c.order_ = impl_->nextOrder++;
    go.components_.push_back(std::move(component));
    impl_->components.push_back(&c);
    // Must precede the two Add calls, which store the result of Runnable().
    c.objectLive_ = go.activeInHierarchy_ && !go.destroyed_;
    impl_->updaters.Add(c);
    impl_->lateUpdaters.Add(c);
    if (!go.activeInHierarchy_ || go.destroyed_) return;
    c.awoken_ = true;
    Guarded(c, "Awake", [&c] { c.Awake(); });
    // Checked again because Awake may have disabled or removed the component, switched the object
    // off, or already caused OnEnable. The flag goes up before the hook so that a nested
    // activation does not call it twice.
    if (c.enabled_ && !c.enabledCalled_ && !c.removed_ && go.activeInHierarchy_) {
        c.enabledCalled_ = true;
        Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
        QueueStart(c);
    }
}

// Start runs once in a component's life, and startQueued_ keeps quick off-and-on toggling from
// queueing it twice.
void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    impl_->pendingStart.push_back(&c);
}

// Looks one level up only, so the parent's own state must be current; Propagate ensures this by
// working from the top down.
bool World::ParentActiveFor(const GameObject& go) const {
    if (const Transform* parent = go.transform_.parent_) return parent->gameObject().activeInHierarchy_;
    // A root is live only in an activated scene, and not while its template is being built.
    return !go.held_ && go.scene_ && go.scene_->activated_;
}

void World::RefreshActive(GameObject& go) {
    Propagate(go, ParentActiveFor(go));
}

// Stops where the state does not change, since the subtree then needs nothing: a child with
// activeSelf_ false stays off when its parent turns on, and nothing below it is visited.
void World::Propagate(GameObject& go, bool parentActive) {
    const bool now = parentActive && go.activeSelf_ && !go.destroyed_;
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    const std::size_t n = go.components_.size();
    // The flags of the whole object are brought up to date before the first hook runs, so a hook
    // never meets a sibling with a stale one.
    for (std::size_t i = 0; i < n; ++i) {
        go.components_[i]->objectLive_ = now;
        NoteRunnable(*go.components_[i]);
    }
    // The loop ends as soon as a hook flips the object again, because that nested call has dealt
    // with the components already. Components added by a hook are past n and were handled by
    // AttachComponent.
    for (std::size_t i = 0; i < n && go.activeInHierarchy_ == now; ++i) {
        Component* c = go.components_[i].get();
        if (c->removed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                Guarded(*c, "Awake", [c] { c->Awake(); });
            }
            if (c->enabled_ && !c->enabledCalled_ && go.activeInHierarchy_) {
                c->enabledCalled_ = true;
                Guarded(*c, "OnEnable", [c] { c->OnEnable(); });
                QueueStart(*c);
            }
        } else {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            // Routines stop even on components that were disabled, as it is the object that went
            // inactive.
            impl_->scheduler->StopAll(*c);
        }
    }
    if (go.activeInHierarchy_ != now) return;  // a hook switched it again and handled the rest
    // A copy, since the hooks below may reparent or add children; the parent check skips those
    // that have moved away.
    const std::vector<Transform*> children = go.transform_.children_;
    for (Transform* child : children)
        if (child->parent_ == &go.transform_) Propagate(child->gameObject(), go.activeInHierarchy_);
}

// Awake and OnEnable for the finished tree run from here, if its scene is activated, so they see
// it complete.
void World::ReleaseHold(GameObject& root) {
    root.held_ = false;
    RefreshActive(root);
}

void World::AddRoot(GameObject& go, Scene* scene) {
    if (!scene) return;
    go.scene_ = scene;
    scene->roots_.push_back(&go);
}

void World::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    auto& roots = go.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    go.scene_ = nullptr;
}

Scene* World::SceneForNewRoots() {
    if (Scene* active = impl_->scenes->GetActiveScene()) return active;
    return &impl_->scenes->CreateScene("Untitled");
}

// Marks the subtree and silences its updates at once, but runs no hooks and frees nothing. Find
// still returns the object until RemoveDestroyed, so callers must check IsDestroyed. Only the top
// is queued, as its children are collected again at removal.
void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> tree;
    Collect(object, tree);
    for (GameObject* go : tree) {
        go->destroyed_ = true;
        for (const auto& c : go->components_) {
            c->objectLive_ = false;
            NoteRunnable(*c);
        }
    }
    impl_->destroyQueue.push_back(&object);
}

void World::Destroy(GameObject& object, float delay) {
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    // The id is captured instead of the reference, because the object may be freed before the
    // delay runs out; Find then returns null and nothing happens.
    const ObjectId id = object.id();
    impl_->scheduler->Invoke(delay, [this, id] {
        if (GameObject* go = Find(id)) Destroy(*go);
    });
}

// A component on an object already marked for destruction is ignored here, since it is removed
// together with that object.
void World::QueueRemoval(Component& c) {
    if (c.removed_ || !c.gameObject_ || c.gameObject_->destroyed_) return;
    c.removed_ = true;
    NoteRunnable(c);
    impl_->removeQueue.push_back(&c);
}

// Runs the closing hooks, purges the raw pointer lists, then frees. Hooks may queue more work,
// which the next pass picks up; after 8 passes the remainder stays queued for the next call.
void World::RemoveDestroyed() {
    Impl& im = *impl_;
    for (int pass = 0; pass < 8 && (!im.destroyQueue.empty() || !im.removeQueue.empty()); ++pass) {
        std::vector<Component*> comps;
        comps.swap(im.removeQueue);
        std::vector<GameObject*> objects;
        objects.swap(im.destroyQueue);

        for (Component* c : comps) {
            GameObject& go = *c->gameObject_;
            if (go.destroyed_) continue;  // goes with its object below
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
            im.scheduler->StopAll(*c);
        }

        // With a child queued before its parent, the child is collected first and the parent's
        // turn then adds just the parent, so each object appears once in dying.
        std::vector<GameObject*> dying;
        std::unordered_set<GameObject*> seen;
        std::vector<GameObject*> tree;
        for (GameObject* root : objects) {
            // A root queued twice, or above or under another queued root, is handled once:
            // a child queued before its parent is already in, and must not be freed twice.
            if (seen.contains(root)) continue;
            const std::size_t first = dying.size();
            tree.clear();
            Collect(*root, tree);
            for (GameObject* go : tree)
                if (seen.insert(go).second) dying.push_back(go);
            // OnDisable goes through the whole subtree before the first OnDestroy, so an OnDestroy
            // hook finds its relatives already disabled. Objects that were inactive got their
            // OnDisable earlier, in Propagate.
            for (std::size_t i = first; i < dying.size(); ++i) {
                GameObject* go = dying[i];
                const bool wasActive = go->activeInHierarchy_;
                go->activeInHierarchy_ = false;
                if (!wasActive) continue;
                // The size is read on each round, so a component added by a hook is covered as
                // well.
                for (std::size_t k = 0; k < go->components_.size(); ++k) {
                    Component* c = go->components_[k].get();
                    if (!c->enabledCalled_) continue;
                    c->enabledCalled_ = false;
                    Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
                }
            }
            for (std::size_t i = first; i < dying.size(); ++i) {
                GameObject* go = dying[i];
                for (std::size_t k = 0; k < go->components_.size(); ++k) {
                    Component* c = go->components_[k].get();
                    // The purge below selects by this flag; a component missed here would leave
                    // dangling pointers in the lists.
                    c->removed_ = true;
                    NoteRunnable(*c);
                    if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
                    im.scheduler->StopAll(*c);
                }
            }
        }

        auto gone = [](const Component* c) { return c->removed_; };
        // Must come before anything is freed: the filters read the components, and Drop also
        // writes their slots.
        std::erase_if(im.components, gone);
        im.updaters.Drop(gone);
        im.lateUpdaters.Drop(gone);
        std::erase_if(im.pendingStart, gone);

        // Runs ahead of the object loop because it reads each component's object, which may be
        // among those freed there.
        for (Component* c : comps) {
            GameObject& go = *c->gameObject_;
            if (go.destroyed_) continue;
            std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        // Children first, so no object outlives its parent's bookkeeping.
        for (auto it = dying.rbegin(); it != dying.rend(); ++it) {
            GameObject* go = *it;
            // Anything parented here during the hooks is left as a bare root.
            for (Transform* child : go->transform_.children_) {
                child->parent_ = nullptr;
                child->Touch();
            }
            go->transform_.children_.clear();
            go->transform_.ChildrenChanged();
            go->transform_.Unlink();
            im.objects.erase(go->id());
        }
    }
}

// Also finds objects that are marked destroyed but not yet freed.
GameObject* World::Find(ObjectId id) const {
    auto it = impl_->objects.find(id);
    return it == impl_->objects.end() ? nullptr : it->second.get();
}

// "UI/Panel/Ok" looks for an active root "UI" and passes "Panel/Ok" to its transform, while plain
// "Ok" searches each active root's tree depth first. The first active match wins.
GameObject* World::FindByName(std::string_view name) const {
    std::string_view first = name;
    std::string_view rest;
    if (const auto slash = name.find('/'); slash != std::string_view::npos) {
        first = name.substr(0, slash);
        rest = name.substr(slash + 1);
    }
    for (GameObject* root : RootObjects()) {
        if (!root->activeInHierarchy()) continue;
        // The second test tells "UI/" from "UI", as rest is empty for both; "UI/" yields the root
        // itself.
        if (!rest.empty() || name.find('/') != std::string_view::npos) {
            if (root->name() != first) continue;
            Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
            continue;
        }
        std::vector<GameObject*> tree;
        Collect(*root, tree);
        for (GameObject* go : tree)
            if (go->activeInHierarchy() && !go->IsDestroyed() && go->name() == name) return go;
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    if (root != &object)
        platform::LogWarning("DontDestroyOnLoad: '" + object.name() + "' is not a root; its root '" +
                             root->name() + "' is kept instead");
    Scene& survive = impl_->scenes->surviveScene();
    if (root->scene_ == &survive) return;
    RemoveRoot(*root);
    AddRoot(*root, &survive);
    // Active state depends on the scene's activated_ flag, so moving to another scene can wake the
    // tree or switch it off.
    RefreshActive(*root);
}

// Returns a fresh list, so callers can run hooks that add or remove roots while walking it.
// Parentless objects without a scene are not included.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (Scene* scene : impl_->scenes->LoadedScenes())
        for (GameObject* go : scene->roots_)
            if (!go->destroyed_) out.push_back(go);
    return out;
}

}  // namespace engine
