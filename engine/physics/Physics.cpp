/*
 * Answers ray, sphere-sweep and overlap queries against the enabled colliders of a world.
 * Colliders join and leave the shared colliders_ list in their enable and disable hooks; a query
 * walks that list, filters by state and layer, and asks each remaining collider for its own
 * result. For casts, the collider brings the ray into a form the helpers at the top can solve,
 * then fills the hit in world space. The ray formulas expect a unit-length direction, so that t is
 * a distance.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr float kParallel = 1e-8f;

float& At(Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
float At(const Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The smallest of several candidate hit distances.
struct Nearest {
    float t = std::numeric_limits<float>::infinity();
    void Offer(float s) { t = std::min(t, s); }
    [[nodiscard]] bool found() const { return t != std::numeric_limits<float>::infinity(); }
};

// First entry of a ray into a sphere. A ray starting inside finds nothing, as casts from
// within a collider do not report it.
bool RaySphere(Vec3 origin, Vec3 dir, Vec3 center, float radius, float& t) {
    // Solves |m + t * dir| = radius as t^2 + 2bt + c = 0. From 5 away, aimed at the centre of a
    // unit sphere: c = 24, b = -5, disc = 1, so t = 5 - 1 = 4.
    const Vec3 m = origin - center;
    const float c = Dot(m, m) - radius * radius;
    if (c < 0) return false;
    const float b = Dot(m, dir);
    if (b > 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    // The clamp removes a rounding error below zero when the start is on the surface.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Entry into the box [-half, half]; `axis` is the face crossed. Starting inside finds nothing.
bool RayBox(Vec3 origin, Vec3 dir, Vec3 half, float& t, int& axis) {
    // The ray is in the box while its three per-axis intervals overlap, so the latest entry and
    // earliest exit decide. From (0, 0, -5) along +z with half size 1, x and y are parallel and
    // set no limit; z gives 4 to 6, so t = 4 and axis = 2.
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        const float o = At(origin, i);
        const float d = At(dir, i);
        const float e = At(half, i);
        if (std::fabs(d) < kParallel) {
            if (o < -e || o > e) return false;
            continue;
        }
        float t1 = (-e - o) / d;
        float t2 = (e - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // A negative tMin means the start is inside the box or the box lies behind; axis stays -1 if
    // all components were near zero.
    if (axis < 0 || tMin < 0 || tMax < 0) return false;
    t = tMin;
    return true;
}

// Capsule around segment a-b: the cylinder side and the two end spheres.
bool RayCapsule(Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, float radius, float& t) {
    Nearest best;
    float s = 0;
    if (RaySphere(origin, dir, a, radius, s)) best.Offer(s);
    if (RaySphere(origin, dir, b, radius, s)) best.Offer(s);
    const Vec3 axisVec = b - a;
    const float len = axisVec.Length();
    if (len > kParallel) {
        const Vec3 u = axisVec / len;
        const Vec3 m = origin - a;
        const float md = Dot(m, u);
        const float nd = Dot(dir, u);
        // Quadratic for the endless cylinder, with the parts along the axis taken out: qc is the
        // squared distance from the axis less radius^2. For a segment from x = -1 to 1, radius
        // 0.5, and a ray from (0, 0, -5) along +z: qb = -5, qc = 24.75, disc = 0.25, entry at 4.5.
        const float qa = 1 - nd * nd;
        const float qb = Dot(m, dir) - md * nd;
        const float qc = Dot(m, m) - md * md - radius * radius;
        const float disc = qb * qb - qa * qc;
        // With qa near zero the ray runs along the axis and only the end spheres can be entered; a
        // negative qc means a start inside the cylinder.
        if (qa > kParallel && disc >= 0 && qc >= 0) {
            const float c = (-qb - std::sqrt(disc)) / qa;
            const float along = md + c * nd;
            if (c >= 0 && along >= 0 && along <= len) best.Offer(c);
        }
    }
    if (best.found()) t = best.t;
    return best.found();
}

// Closest point of the box to p; a point inside comes back unchanged. std::clamp needs a
// non-negative half, which the callers ensure with Abs.
Vec3 ClampToBox(Vec3 p, Vec3 half) {
    return {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y),
            std::clamp(p.z, -half.z, half.z)};
}

// A sphere of `radius` swept along the ray meets the box where the ray meets the box grown by
// the radius with rounded edges: the union of three slab-grown boxes and twelve edge capsules.
bool SweepSphereBox(Vec3 origin, Vec3 dir, Vec3 half, float radius, float& t) {
    // The start must lie outside the rounded shape, which BoxCollider::Cast checks first: from
    // inside one part, another part could still report an entry.
    Nearest best;
    for (int i = 0; i < 3; ++i) {
        Vec3 grown = half;
        At(grown, i) += radius;
        float s = 0;
        int axis = 0;
        if (RayBox(origin, dir, grown, s, axis)) best.Offer(s);
    }
    // i is the axis an edge runs along, and the signs sj and sk pick one of four parallel edges: 3
    // x 4 = 12.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                Vec3 a;
                At(a, i) = -At(half, i);
                At(a, j) = sj * At(half, j);
                At(a, k) = sk * At(half, k);
                Vec3 b = a;
                At(b, i) = At(half, i);
                float s = 0;
                if (RayCapsule(origin, dir, a, b, radius, s)) best.Offer(s);
            }
        }
    }
    if (best.found()) t = best.t;
    return best.found();
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

void Collider::OnEnable() {
    auto& list = world().physics().colliders_;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Collider::OnDisable() {
    // Keeps the order of the remaining colliders, which settles ties between equal distances.
    auto& list = world().physics().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The list holds raw pointers, so a destroyed collider must not stay in it; removing one already
// gone does nothing.
void Collider::OnDestroy() {
    OnDisable();
}

void Collider::Load(ComponentReader& reader) {
    isTrigger = reader.Bool("isTrigger", isTrigger);
    center = reader.Vec3("center", center);
}

bool SphereCollider::Cast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const {
    const Transform& t = transform();
    const Vec3 c = t.TransformPoint(center);
    const Vec3 s = Abs(t.lossyScale());
    // The shape stays a sphere under uneven scale by using the largest component: radius 0.5 under
    // scale (1, 2, -3) gives 1.5.
    const float r = radius * std::max({s.x, s.y, s.z});
    const float sweep = std::max(0.0f, castRadius);
    float d = 0;
    // Sweeping a sphere equals casting a ray at a collider grown by castRadius. d is then how far
    // the moving centre travels, and a hit at exactly maxDistance counts.
    if (!RaySphere(ray.origin, ray.direction, c, r + sweep, d) || d > maxDistance) return false;
    const Vec3 sweptCenter = ray.GetPoint(d);
    Vec3 n = (sweptCenter - c).Normalized();
    if (n.SqrLength() == 0) n = -ray.direction;
    hit.distance = d;
    hit.normal = n;
    hit.point = c + n * r;
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

bool SphereCollider::OverlapsSphere(Vec3 centerWorld, float otherRadius) const {
    const Transform& t = transform();
    const Vec3 s = Abs(t.lossyScale());
    const float r = radius * std::max({s.x, s.y, s.z});
    const float reach = r + otherRadius;
    return (centerWorld - t.TransformPoint(center)).SqrLength() <= reach * reach;
}

void SphereCollider::Load(ComponentReader& reader) {
    Collider::Load(reader);
    radius = reader.Float("radius", radius);
}

bool BoxCollider::Cast(const Ray& ray, float castRadius, float maxDistance, RaycastHit& hit) const {
    const Transform& t = transform();
    const Quat rot = t.rotation();
    const Quat inv = rot.Inverse();
    // Scale goes into the half extents while the ray is only moved and rotated, so local distances
    // equal world distances and d needs no conversion. Size 2 under scale 3 gives half 3.
    const Vec3 half = Scale(Abs(size), Abs(t.lossyScale())) * 0.5f;
    const Vec3 c = t.TransformPoint(center);
    const Vec3 o = inv * (ray.origin - c);
    const Vec3 dir = inv * ray.direction;
    const float sweep = std::max(0.0f, castRadius);

    float d = 0;
    Vec3 normalLocal;
    Vec3 pointLocal;
    if (sweep <= 0) {
        int axis = 0;
        if (!RayBox(o, dir, half, d, axis) || d > maxDistance) return false;
        // The normal faces against the ray: travel along +z enters through the -z face.
        At(normalLocal, axis) = At(dir, axis) > 0 ? -1.0f : 1.0f;
        pointLocal = o + dir * d;
    } else {
        // Already touching at the start: casts report nothing for such colliders.
        if ((o - ClampToBox(o, half)).SqrLength() < sweep * sweep) return false;
        if (!SweepSphereBox(o, dir, half, sweep, d) || d > maxDistance) return false;
        const Vec3 sweptCenter = o + dir * d;
        pointLocal = ClampToBox(sweptCenter, half);
        normalLocal = (sweptCenter - pointLocal).Normalized();
        if (normalLocal.SqrLength() == 0) normalLocal = -dir;
    }
    hit.distance = d;
    hit.point = c + rot * pointLocal;
    hit.normal = rot * normalLocal;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

bool BoxCollider::OverlapsSphere(Vec3 centerWorld, float otherRadius) const {
    const Transform& t = transform();
    const Vec3 half = Scale(Abs(size), Abs(t.lossyScale())) * 0.5f;
    const Vec3 local = t.rotation().Inverse() * (centerWorld - t.TransformPoint(center));
    return (local - ClampToBox(local, half)).SqrLength() <= otherRadius * otherRadius;
}

void BoxCollider::Load(ComponentReader& reader) {
    Collider::Load(reader);
    size = reader.Vec3("size", size);
}

Physics::Physics(World& world) : world_(world) {}

bool Physics::InMask(int layer, int layerMask) {
    // Layers outside 0 to 31 have no bit, and shifting by 32 or more would be undefined, so only
    // the full mask accepts them. Layer 5 needs the bit of value 32.
    if (layer < 0 || layer > 31) return layerMask == kAllLayers;
    return (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

// isTrigger plays no part here, so triggers are reported like other colliders.
bool Physics::Queryable(const Collider& c, int layerMask) const {
    const GameObject& go = c.gameObject();
    return !go.IsDestroyed() && c.isActiveAndEnabled() && InMask(go.layer(), layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
    return SphereCast(ray, 0, hit, maxDistance, layerMask);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         int layerMask) const {
    // Written as a negation so that NaN is refused along with negative lengths.
    if (!(maxDistance >= 0)) return false;
    bool found = false;
    RaycastHit best;
    best.distance = std::numeric_limits<float>::infinity();
    for (const Collider* c : colliders_) {
        if (!Queryable(*c, layerMask)) continue;
        RaycastHit h;
        // The strict comparison lets the collider listed first win a tie.
        if (c->Cast(ray, radius, maxDistance, h) && h.distance < best.distance) {
            best = h;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    if (!(maxDistance >= 0)) return hits;
    for (const Collider* c : colliders_) {
        if (!Queryable(*c, layerMask)) continue;
        RaycastHit h;
        if (c->Cast(ray, 0, maxDistance, h)) hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Results come in list order, not by distance. Unlike the casts, this includes colliders that
// already surround the centre.
std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_)
        if (Queryable(*c, layerMask) && c->OverlapsSphere(center, radius)) out.push_back(c);
    return out;
}

}  // namespace engine
