#pragma once
// A scene object: name, layer, active flag, transform and components. Owned by the World;
// other code holds references while it lives or an ObjectId when it may die.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class Scene;
class ObjectSource;

using ObjectId = std::uint64_t;  // stable for the object's life, never reused; 0 = none

class GameObject {
  public:
    GameObject(World& world, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] ObjectId id() const { return id_; }
    [[nodiscard]] World& world() const { return *world_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    // Activating runs Awake/OnEnable below; deactivating runs OnDisable and stops routines
    // and timed actions of every component below.
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    // The scene the object belongs to (its root's scene); the survive-loads scene once marked.
    [[nodiscard]] Scene* scene() const;
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component created by type name through the world's registry; nullptr when unknown.
    Component* AddComponentByName(std::string_view typeName);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes at the end of the frame (OnDestroy runs then).
    void RemoveComponent(Component& c);

    // Delivers the message to every component of this object; true when one handled it.
    bool SendMessage(std::string_view name, std::string_view arg = {});
    // The same for this object and all below it.
    bool BroadcastMessage(std::string_view name, std::string_view arg = {});

    // Description this object was built from (scene or template), for Instantiate; may be null.
    [[nodiscard]] const std::shared_ptr<const ObjectSource>& source() const { return source_; }
    void SetSource(std::shared_ptr<const ObjectSource> s) { source_ = std::move(s); }

  private:
    friend class World;
    friend class Transform;
    friend class ObjectBuilder;
    void Attach(std::unique_ptr<Component> c);
    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = false;  // cached; World::RefreshActive keeps it
    bool held_ = false;               // held inactive while a template is being built
    Scene* scene_ = nullptr;          // roots only
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const ObjectSource> source_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
