#pragma once
// Colliders and queries: rays and sphere casts against layer masks, overlap tests.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Collider;

[[nodiscard]] constexpr int LayerMask(int layer) {
    return 1 << layer;
}
inline constexpr int kAllLayers = ~0;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    [[nodiscard]] GameObject* gameObject() const;
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center;  // local offset
    // Distance along the ray to the first contact of a sphere of `radius` swept along it
    // (radius 0: a plain ray); false when none within maxDistance.
    virtual bool Cast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit) const = 0;
    [[nodiscard]] virtual bool OverlapsSphere(Vec3 centerWorld, float radius) const = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(ComponentReader& reader) override;
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    bool Cast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit) const override;
    [[nodiscard]] bool OverlapsSphere(Vec3 centerWorld, float radius) const override;
    void Load(ComponentReader& reader) override;
};

class BoxCollider final : public Collider {
  public:
    Vec3 size = Vec3::One();
    bool Cast(const Ray& ray, float radius, float maxDistance, RaycastHit& hit) const override;
    [[nodiscard]] bool OverlapsSphere(Vec3 centerWorld, float radius) const override;
    void Load(ComponentReader& reader) override;
};

class Physics {
  public:
    explicit Physics(World& world);
    // Nearest hit of enabled colliders on active objects whose layer is in layerMask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask = kAllLayers) const;
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                    int layerMask = kAllLayers) const;
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                                     int layerMask = kAllLayers) const;
    [[nodiscard]] std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                       int layerMask = kAllLayers) const;
    // True when an object on `layer` passes the mask (layers outside 0..31 pass only kAllLayers).
    [[nodiscard]] static bool InMask(int layer, int layerMask);

  private:
    [[nodiscard]] bool Queryable(const Collider& c, int layerMask) const;
    friend class Collider;
    World& world_;
    std::vector<Collider*> colliders_;
};

}  // namespace engine
