#pragma once
// All state of one running game: scenes and objects, the frame clock and time scale, input,
// routines, tweens, resources, the store and the clock. Singletons and data managers resolve
// through the current world, so a fresh world gives fresh managers.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Backend.h"

namespace platform {
class KeyValueStore;
class LocalClock;
class Random;
class MainThreadQueue;
}  // namespace platform

namespace engine {

class SceneManager;
struct UpdateList;
class Resources;
class Input;
class Physics;
class TweenManager;
class Scheduler;
class ComponentRegistry;
class Camera;
class Scene;

struct Time {
    float deltaTime = 0;          // realDt x timeScale
    float unscaledDeltaTime = 0;  // realDt
    double time = 0;              // game time since start (scaled)
    double unscaledTime = 0;      // real time since start
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

enum class SystemLanguage { English, ChineseSimplified, ChineseTraditional, Japanese, Other };

struct WorldConfig {
    std::string dataDir;                       // root of shipped data ("data/")
    platform::KeyValueStore* store = nullptr;  // required
    platform::LocalClock* clock = nullptr;     // required
    RenderBackend* renderer = nullptr;         // null: nothing is drawn
    AudioBackend* audio = nullptr;             // null: silent
    std::uint64_t seed = 1;
    SystemLanguage systemLanguage = SystemLanguage::English;
};

class World {
  public:
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame in the engine's fixed order (events, time, Start, Update, routines and
    // timed actions, LateUpdate, tweens, draw, end-of-frame routines, removals, store commit).
    // Without `present` the frame is drawn into the draw list but not shown (fast-forward).
    void Step(float realDt, bool present = true);
    // Fast-forward: the loop runs this many fixed steps per shown frame while game time runs,
    // so a faster battle misses no hit or spawn (1 to kMaxStepsPerFrame).
    static constexpr int kMaxStepsPerFrame = 8;
    void SetStepsPerFrame(int steps) {
        stepsPerFrame_ = steps < 1 ? 1 : steps > kMaxStepsPerFrame ? kMaxStepsPerFrame : steps;
    }
    [[nodiscard]] int stepsPerFrame() const { return stepsPerFrame_; }
    // The fixed steps the next shown frame takes: one while game time stands still.
    [[nodiscard]] int StepsThisFrame() const { return time_.timeScale > 0 ? stepsPerFrame_ : 1; }
    // Queues a platform event for the next Step (tests and back ends).
    void PushEvent(PlatformEvent event);

    [[nodiscard]] const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

    // Objects. New objects belong to the active scene (or under `parent`).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Removed at the end of the frame; OnDisable/OnDestroy run, routines are released.
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float delay);
    [[nodiscard]] GameObject* Find(ObjectId id) const;
    // First active object with this name in the loaded scenes (Unity GameObject.Find).
    [[nodiscard]] GameObject* FindByName(std::string_view name) const;
    void DontDestroyOnLoad(GameObject& object);
    // Every loaded root object, scene by scene, survive-loads scene last.
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;

    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : RootObjects())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : RootObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Subsystems.
    SceneManager& scenes();
    Resources& resources();
    Input& input();
    Physics& physics();
    TweenManager& tweens();
    Scheduler& scheduler();
    ComponentRegistry& registry();
    // Actions posted from any thread; the frame loop runs at most one per frame (step 1).
    platform::MainThreadQueue& mainQueue();
    // The camera tagged "MainCamera" (or the first enabled one); nullptr when none.
    [[nodiscard]] Camera* mainCamera() const;

    [[nodiscard]] platform::KeyValueStore& store() const { return *config_.store; }
    [[nodiscard]] platform::LocalClock& clock() const { return *config_.clock; }
    [[nodiscard]] platform::Random& random() const { return *random_; }
    [[nodiscard]] RenderBackend* renderer() const { return config_.renderer; }
    [[nodiscard]] AudioBackend* audio() const { return config_.audio; }
    [[nodiscard]] const std::string& dataDir() const { return config_.dataDir; }
    [[nodiscard]] SystemLanguage systemLanguage() const { return config_.systemLanguage; }

    // Application.
    void SetScreenNeverSleep(bool on) { screenNeverSleep_ = on; }
    [[nodiscard]] bool screenNeverSleep() const { return screenNeverSleep_; }
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    [[nodiscard]] bool isQuitting() const { return quitting_; }
    // The last frame's draw list (filled during Step's draw phase even without a renderer).
    [[nodiscard]] const DrawList& lastDrawList() const { return drawList_; }
    // Live objects, staged and destroyed-this-frame ones included.
    [[nodiscard]] std::size_t objectCount() const;

    // Runs a hook of `c`; an exception is logged with the object's name and the caller goes on.
    template <class F>
    static bool Guarded(const Component& c, std::string_view hook, F&& f) noexcept {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogHookFailure(c, hook, e.what());
        } catch (...) {
            LogHookFailure(c, hook, "unknown exception");
        }
        return false;
    }
    static void LogHookFailure(const Component& c, std::string_view hook, std::string_view what) noexcept;

    // Per-world slot of state for type T (singleton statics, data managers): created on first
    // use with T's default constructor and destroyed with the world.
    template <class T>
    T& Slot() {
        // Managers ask many times a frame: a dense index per type, not a hash of its name.
        static const std::size_t index = NextSlotIndex();
        if (index >= slots_.size()) slots_.resize(index + 1);
        if (!slots_[index]) {
            slots_[index] = std::make_unique<SlotHolder<T>>();
            slotOrder_.push_back(index);
        }
        return static_cast<SlotHolder<T>*>(slots_[index].get())->value;
    }

  private:
    static std::size_t NextSlotIndex();
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct SlotHolder final : SlotBase {
        T value{};
    };
    struct Impl;
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class ObjectBuilder;
    friend class SceneManager;
    // Object bookkeeping shared by GameObject, Transform, the builder and the scene manager.
    GameObject& NewObject(std::string name, Transform* parent, Scene* scene, bool held);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below `object`, running Awake/OnEnable/OnDisable.
    void RefreshActive(GameObject& object);
    void Propagate(GameObject& object, bool parentActive);
    [[nodiscard]] bool ParentActiveFor(const GameObject& object) const;
    void DrawTree(GameObject& object);
    // Update (or LateUpdate) of every started, enabled and active component in `list`.
    void RunUpdates(UpdateList& list, bool late);
    // After a change of what Runnable() reads: the update lists' flags follow.
    void NoteRunnable(Component& component);
    // Game time from which the component's Update runs again (0: every frame).
    void SetUpdateWake(Component& component, double at);
    void QueueRemoval(Component& component);
    void ReleaseHold(GameObject& root);
    void AddRoot(GameObject& object, Scene* scene);
    void RemoveRoot(GameObject& object);
    Scene* SceneForNewRoots();
    void QueueStart(Component& component);
    // Removes destroyed objects and components now (frame step 9, shutdown).
    void RemoveDestroyed();
    WorldConfig config_;
    Time time_;
    std::unique_ptr<platform::Random> random_;
    std::unique_ptr<Impl> impl_;
    DrawList drawList_;
    // The draw phase asks for the main camera once per sprite: it is picked once per frame.
    Camera* drawCamera_ = nullptr;
    bool drawing_ = false;
    bool screenNeverSleep_ = false;
    int stepsPerFrame_ = 1;
    bool quitRequested_ = false;
    bool quitting_ = false;
    // Slots (managers) die first, newest first, while the rest of the world still exists.
    std::vector<std::unique_ptr<SlotBase>> slots_;
    std::vector<std::size_t> slotOrder_;  // indices in creation order
};

}  // namespace engine
