/*
 * Implements an object's own state changes and message delivery, and passes activation, attaching
 * and removal of components on to its World. Components made by type name come from the World's
 * registry and then take the same Attach path as the others. Messages reach the object's own
 * components first and then go down the transform tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace engine {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

Scene* GameObject::scene() const {
    // scene_ is kept on roots, so a child has to climb to the top to find its scene.
    const GameObject* root = this;
    while (const Transform* p = root->transform_.parent()) root = &p->gameObject();
    return root->scene_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    world_->AttachComponent(*this, std::move(c));
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    std::unique_ptr<Component> c = world_->registry().Create(typeName);
    if (!c) {
        platform::LogError("AddComponent: unknown component type '" + std::string(typeName) + "' on '" +
                           name_ + "'");
        return nullptr;
    }
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::RemoveComponent(Component& c) {
    // A component that belongs to another object is ignored.
    if (c.gameObject_ != this) return;
    world_->QueueRemoval(c);
}

bool GameObject::SendMessage(std::string_view name, std::string_view arg) {
    bool handled = false;
    // By index: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_) continue;
        bool h = false;
        World::Guarded(*c, "OnMessage", [&] { h = c->OnMessage(name, arg); });
        // A handled message still goes on to the remaining components.
        handled = handled || h;
    }
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view name, std::string_view arg) {
    bool handled = SendMessage(name, arg);
    // Copied because a handler may reparent children during the loop; the parent check then skips
    // a child that has moved away. The recursive call stands left of || so that an earlier success
    // does not short-circuit it.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        if (child->parent() == &transform_)
            handled = child->gameObject().BroadcastMessage(name, arg) || handled;
    return handled;
}

}  // namespace engine
