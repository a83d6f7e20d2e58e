#pragma once
// The three singleton bases through which every manager is reached. All of their state lives
// in the current world (one slot per manager type), so a fresh world gives fresh managers.
//   SingletonBehaviour<T>: a component found in the loaded scenes or created on a new object.
//   Singleton<T>:          a component found in the loaded scenes or instantiated from the
//                          template named after T; returns nothing once T is shutting down.
//   DataManagerBase<T>:    a plain object created on first access, owned by the world.
// Resolution runs on the main thread.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

// The world singletons resolve through; nullptr outside any WorldScope.
[[nodiscard]] engine::World* CurrentWorld();

// Makes `world` current for its lifetime and restores the previous one after. The app opens
// one around its world; each test opens one around its own.
class WorldScope {
  public:
    explicit WorldScope(engine::World& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

  private:
    engine::World* previous_;
};

// The unqualified name of T ("UIManager"): T::kTypeName when declared, else the compiler's.
template <class T>
[[nodiscard]] std::string_view TypeNameOf() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        const std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = game::UIManager; ...]"
        const std::size_t start = f.find("T = ") + 4;
        const std::string_view full = f.substr(start, f.find_first_of(";]", start) - start);
        const std::size_t colon = full.rfind("::");
        return colon == std::string_view::npos ? full : full.substr(colon + 2);
    }
}

namespace singleton_detail {

// The current world, or nullptr with a logged error naming the manager.
engine::World* RequireWorld(std::string_view typeName);
// True while `component` is still attached to the live (not being destroyed) object `id`.
bool IsLive(const engine::World& world, engine::ObjectId id, const engine::Component* component);
// Instantiates the manager template `path`; nullptr (logged) when it cannot be loaded.
engine::GameObject* InstantiateTemplate(engine::World& world, std::string_view path);
void LogTooMany();
void LogMissingComponent(std::string_view typeName);
void LogReentrantConstruction(std::string_view typeName);

template <class T>
std::vector<T*> LiveComponents(const engine::World& world) {
    std::vector<T*> found = world.FindObjectsOfType<T>();
    std::erase_if(found, [](T* t) { return t->gameObject().IsDestroyed(); });
    return found;
}

}  // namespace singleton_detail

template <class T>
class SingletonBehaviour : public engine::Component {
  public:
    // The instance in the current world; nullptr only outside any world.
    [[nodiscard]] static T* Instance() {
        engine::World* world = singleton_detail::RequireWorld(TypeNameOf<T>());
        return world ? Instance(*world) : nullptr;
    }
    [[nodiscard]] static T* Instance(engine::World& world);

    // True when an instance is held or a T component exists in the loaded scenes.
    [[nodiscard]] static bool HasInstance() {
        engine::World* world = CurrentWorld();
        return world && HasInstance(*world);
    }
    [[nodiscard]] static bool HasInstance(engine::World& world) {
        State& s = world.Slot<State>();
        std::lock_guard guard(s.lock);
        return singleton_detail::IsLive(world, s.objectId, s.instance) ||
               !singleton_detail::LiveComponents<T>(world).empty();
    }

  private:
    struct State {
        T* instance = nullptr;
        engine::ObjectId objectId = 0;
        std::recursive_mutex lock;  // resolution may re-enter through OnCreateInstance
    };
};

template <class T>
T* SingletonBehaviour<T>::Instance(engine::World& world) {
    State& s = world.Slot<State>();
    std::lock_guard guard(s.lock);
    if (singleton_detail::IsLive(world, s.objectId, s.instance)) return s.instance;

    s.instance = nullptr;
    std::vector<T*> found = singleton_detail::LiveComponents<T>(world);
    if (found.size() > 1) singleton_detail::LogTooMany();
    if (!found.empty()) {
        s.instance = found.front();
    } else {
        engine::GameObject& object = world.CreateObject(std::string(TypeNameOf<T>()) + "(Singleton)");
        s.instance = &object.template AddComponent<T>();
        world.DontDestroyOnLoad(object);
    }
    s.objectId = s.instance->gameObject().id();
    s.instance->gameObject().SendMessage("OnCreateInstance");
    return s.instance;
}

template <class T>
class Singleton : public engine::Component {
  public:
    // The instance in the current world; nullptr once a T component was destroyed other than
    // by DestorySingleton (shutdown or its scene unloading), and outside any world.
    [[nodiscard]] static T* Instance() {
        engine::World* world = singleton_detail::RequireWorld(TypeNameOf<T>());
        return world ? Instance(*world) : nullptr;
    }
    [[nodiscard]] static T* Instance(engine::World& world);
    // The instance Instance() handed out, while it lives; never searches nor creates (cheap
    // enough for every shot). nullptr when there is none.
    [[nodiscard]] static T* ExistingInstance(engine::World& world) {
        State& s = world.Slot<State>();
        std::lock_guard guard(s.lock);
        return singleton_detail::IsLive(world, s.objectId, s.instance) ? s.instance : nullptr;
    }
    // The instance held or found in the loaded scenes (then held), never a new one; nullptr
    // when there is none.
    [[nodiscard]] static T* FindInstance(engine::World& world) {
        State& s = world.Slot<State>();
        std::lock_guard guard(s.lock);
        if (singleton_detail::IsLive(world, s.objectId, s.instance)) return s.instance;
        std::vector<T*> found = singleton_detail::LiveComponents<T>(world);
        if (found.empty() || s.applicationIsQuitting) return nullptr;
        s.instance = found.front();
        s.objectId = s.instance->gameObject().id();
        return s.instance;
    }

    // Destroys the instance on purpose; the next Instance() makes a fresh one.
    static void DestorySingleton() {
        if (engine::World* world = singleton_detail::RequireWorld(TypeNameOf<T>())) DestorySingleton(*world);
    }
    static void DestorySingleton(engine::World& world) {
        State& s = world.Slot<State>();
        std::lock_guard guard(s.lock);
        if (!singleton_detail::IsLive(world, s.objectId, s.instance)) return;
        s.clearMode = true;
        world.Destroy(s.instance->gameObject());
        s.instance = nullptr;
        s.objectId = 0;
    }

    // Runs once on an instance made from the template (not on one found in a scene).
    virtual void Init() {}

    // The destruction hook. Overrides must call this base.
    void OnDestroy() override {
        State& s = world().template Slot<State>();
        if (!s.clearMode) s.applicationIsQuitting = true;
        s.clearMode = false;
        if (s.instance == this) {
            s.instance = nullptr;
            s.objectId = 0;
        }
    }

  private:
    struct State {
        T* instance = nullptr;
        engine::ObjectId objectId = 0;
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
        bool clearMode = false;  // set while DestorySingleton destroys the instance
    };
};

template <class T>
T* Singleton<T>::Instance(engine::World& world) {
    State& s = world.Slot<State>();
    if (s.applicationIsQuitting) return nullptr;
    std::lock_guard guard(s.lock);
    if (singleton_detail::IsLive(world, s.objectId, s.instance)) return s.instance;

    s.instance = nullptr;
    std::vector<T*> found = singleton_detail::LiveComponents<T>(world);
    if (!found.empty()) {
        s.instance = found.front();
        s.objectId = s.instance->gameObject().id();
        return s.instance;
    }

    const std::string_view name = TypeNameOf<T>();
    engine::GameObject* object = singleton_detail::InstantiateTemplate(world, name);
    T* instance = object ? object->template GetComponentInChildren<T>(true) : nullptr;
    // A missing or wrong template is a data fault (logged): carry on with a bare manager.
    if (object == nullptr) {
        object = &world.CreateObject(std::string(name));
    } else if (instance == nullptr) {
        singleton_detail::LogMissingComponent(name);
    }
    if (instance == nullptr) instance = &object->template AddComponent<T>();
    s.instance = instance;
    s.objectId = instance->gameObject().id();
    instance->Init();
    object->SetName("(singleton) " + std::string(name));
    world.DontDestroyOnLoad(*object);
    return s.instance;
}

template <class T>
class DataManagerBase {
  public:
    // The instance in the current world, constructed on first access; nullptr only outside any
    // world (or from inside T's own constructor).
    [[nodiscard]] static T* Instance() {
        engine::World* world = singleton_detail::RequireWorld(TypeNameOf<T>());
        return world ? Instance(*world) : nullptr;
    }
    [[nodiscard]] static T* Instance(engine::World& world) {
        State& s = world.Slot<State>();
        if (s.instance) return s.instance.get();
        if (s.constructing) {
            singleton_detail::LogReentrantConstruction(TypeNameOf<T>());
            return nullptr;
        }
        s.constructing = true;
        // Constructors read the store; a throwing one leaves no instance and may be retried.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{s.constructing};
        s.instance = std::make_unique<T>();
        return s.instance.get();
    }

    // Creates the instance if there is none.
    static void Init() { (void)Instance(); }

  protected:
    DataManagerBase() = default;
    ~DataManagerBase() = default;
    DataManagerBase(const DataManagerBase&) = delete;
    DataManagerBase& operator=(const DataManagerBase&) = delete;

  private:
    struct State {
        std::unique_ptr<T> instance;
        bool constructing = false;
    };
};

}  // namespace game
