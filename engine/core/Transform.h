#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the tree of
// children. World values are derived through the parent chain.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }

    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    [[nodiscard]] Quat localRotation() const { return localRotation_; }
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    [[nodiscard]] Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    void SetLocalScale(Vec3 s);

    // Inline: a clean transform answers without a call.
    [[nodiscard]] Vec3 position() const {
        UpdateWorld();
        return worldPosition_;
    }
    [[nodiscard]] Quat rotation() const {
        UpdateWorld();
        return worldRotation_;
    }
    [[nodiscard]] Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    [[nodiscard]] Vec3 lossyScale() const {
        UpdateWorld();
        return worldScale_;
    }
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::Forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::Right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::Up(); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg)); }

    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    [[nodiscard]] Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale (as far as possible).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    // Child by "name" or "a/b/c" path below this transform; nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    // Changes on every change of this transform or an ancestor; caches compare it.
    [[nodiscard]] std::uint64_t version() const { return ChainStamp(); }
    // Changes, to a value no transform had before, whenever the list of children changes:
    // a holder of a child found at some index knows it is still there without the list.
    [[nodiscard]] std::uint64_t childrenVersion() const { return childrenStamp_; }

  private:
    friend class GameObject;
    friend class World;
    // A change stamps this node only, with a number above every earlier stamp; the newest
    // stamp along the parent chain then tells whether cached world values still hold. So a
    // moving object does not walk its whole subtree, and a child pays only when it is read.
    void Touch() { stamp_ = ++lastStamp_; }
    void ChildrenChanged() { childrenStamp_ = ++lastStamp_; }
    [[nodiscard]] std::uint64_t ChainStamp() const {
        std::uint64_t newest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            newest = newest > t->stamp_ ? newest : t->stamp_;
        return newest;
    }
    void UpdateWorld() const {
        if (seen_ != ChainStamp()) Recompute();
    }
    void Recompute() const;
    void Unlink();  // leaves the parent's child list or the scene's roots
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t childrenStamp_ = ++lastStamp_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    inline static std::uint64_t lastStamp_ = 0;  // the world runs on one thread
    std::uint64_t stamp_ = ++lastStamp_;
    mutable std::uint64_t seen_ = 0;  // chain stamp the world values below belong to
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::One();
    // World rotation identity and scale one (containers, pools): children skip the products.
    mutable bool plainBasis_ = true;
};

}  // namespace engine
