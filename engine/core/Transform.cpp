/*
 * Keeps world position, rotation and scale as a cache over the local values, and edits the tree
 * those values hang from. A setter writes a local value and takes a new stamp; the next world read
 * compares the newest stamp on the parent chain with the one the cache was made for and recomputes
 * when they differ. World setters convert into the parent's space and end in the local setters.
 * Reparenting and reordering edit either the parent's child list, which also renews its children
 * stamp, or the list of scene roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "platform/Log.h"

namespace engine {
namespace {

// A scale of 0 on an axis cannot be undone, so that axis yields 0 instead of an infinity or NaN
// that would spread to every child.
float SafeDiv(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}

Vec3 Divide(Vec3 a, Vec3 b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}

}  // namespace

// Brings the parent up to date first, which recurses up the chain as far as caches are stale, then
// combines its world values with the local ones.
void Transform::Recompute() const {
    if (parent_) {
        parent_->UpdateWorld();
        if (parent_->plainBasis_) {
            // Same values as the general form, without its products with ones and zeros.
            worldRotation_ = localRotation_;
            worldScale_ = localScale_;
            worldPosition_ = parent_->worldPosition_ + localPosition_;
        } else {
            worldRotation_ = parent_->worldRotation_ * localRotation_;
            worldScale_ = Scale(parent_->worldScale_, localScale_);
            worldPosition_ = parent_->worldPosition_ +
                             parent_->worldRotation_ * Scale(parent_->worldScale_, localPosition_);
        }
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    // Tests the world values, not the local ones: an unrotated, unscaled node below a rotated
    // parent is not plain.
    plainBasis_ = worldRotation_ == Quat::Identity() && worldScale_ == Vec3::One();
    seen_ = ChainStamp();
}

void Transform::SetLocalPosition(Vec3 p) {
    // An equal value takes no stamp, so the world caches below and holders of version() stay
    // valid.
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quat r) {
    if (r == localRotation_) return;
    localRotation_ = r;
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
}

// With a parent at x = 10 and scale 2, world x = 14 becomes local (14 - 10) / 2 = 2.
void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * r : r);
}

// A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it is.
void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 dir = worldTarget - position();
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    if (plainBasis_) return worldPosition_ + local;
    return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    if (plainBasis_) return world - worldPosition_;
    return Divide(worldRotation_.Inverse() * (world - worldPosition_), worldScale_);
}

void Transform::Unlink() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_->ChildrenChanged();
        parent_ = nullptr;
    } else {
        owner_->world().RemoveRoot(*owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also accepts the transform itself. A loop in the parent chain would keep
    // ChainStamp from ever ending.
    if (parent && parent->IsChildOf(*this)) {
        platform::LogError("SetParent: '" + parent->gameObject().name() + "' is '" + owner_->name() +
                           "' or below it; parent unchanged");
        return;
    }
    // These come from the old parent chain, so they must be read before Unlink cuts it.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    Scene* oldScene = owner_->scene();
    World& world = owner_->world();

    Unlink();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        parent->ChildrenChanged();
    } else if (oldScene || !owner_->held_) {
        // A child let go stays in its scene.
        world.AddRoot(*owner_, oldScene ? oldScene : world.SceneForNewRoots());
    }
    // Needed even though no local value changed: with an own stamp of 20, an old parent at 5 and a
    // new one at 8, the newest stamp is 20 both times and the old cache would pass as current.
    Touch();
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(wp) : wp;
        localRotation_ = parent ? parent->rotation().Inverse() * wr : wr;
        localScale_ = parent ? Divide(ws, parent->lossyScale()) : ws;
        Touch();
    }
    world.RefreshActive(*owner_);
}

// Empty segments are skipped, so "a//b" equals "a/b" and an empty path returns this transform. The
// first child with a matching name is taken without backtracking: a second child "a" is not tried
// when the first has no "b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            at = at->parent_;
            if (!at) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* child : at->children_)
            if (child->owner_->name() == segment) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        const auto it = std::find(list->begin(), list->end(), this);
        return it == list->end() ? 0 : static_cast<int>(it - list->begin());
    }
    if (const Scene* scene = owner_->scene()) {
        const auto& roots = scene->GetRootObjects();
        const auto it = std::find(roots.begin(), roots.end(), owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    return 0;
}

namespace {

// The index counts after the item is taken out: moving A to 1 in A, B, C gives B, A, C. Values out
// of range are clamped to the ends.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}

}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
        parent_->ChildrenChanged();
    } else if (owner_->scene_) {
        MoveTo(owner_->scene_->roots_, owner_, index);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than any real list; MoveTo clamps it to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
