/*
 * Checks ray casts, sphere casts and overlap queries against one fixed set of colliders, with
 * distances worked out by hand. SetUp places most of them along or near the z axis, so that a ray
 * from the origin meets them in a known order and each case can leave some out by layer, reach or
 * thickness. No test steps the world: queries must see positions, scales and active states as soon
 * as they are set.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::BoxCollider;
using engine::LayerMask;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vec3;

// Layer numbers, not bits: LayerMask turns one into a mask, and masks are joined with |.
constexpr int kPlatform = 9;
constexpr int kTrash = 10;
constexpr int kPlane = 12;

class PhysicsQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        Sphere("platform", {0, 0, 5}, 0.5f, kPlatform);
        Box("trash", {0, 0, 10}, {1, 1, 1}, kTrash);
        // Just above the z axis: a thin ray along it passes underneath.
        Sphere("plane", {0, 0.55f, 20}, 0.5f, kPlane);
        Box("corner", {10, 0, 5}, {1, 1, 1}, kPlatform);
        // Long side along z once turned; doubled by the scale.
        auto& turned = Box("turned", {-10, 0, 0}, {4, 1, 0.2f}, 0);
        // After the turn the 0.2 side faces along x, and the scale of 2 makes it 0.4 thick, so the
        // face towards -x lies at -10.2.
        turned.transform().SetEulerAngles({0, 90, 0});
        turned.transform().SetLocalScale({2, 2, 2});
        Sphere("trigger", {30, 0, 5}, 0.5f, 0).isTrigger = true;
        // In front of "platform" but not queryable.
        Sphere("inactive", {0, 0, 2}, 0.5f, kPlatform).gameObject().SetActive(false);
        Sphere("disabled", {0, 0, 3}, 0.5f, kPlatform).SetEnabled(false);
    }

    // Returns the collider so that SetUp can change or switch off the one it has just made.
    SphereCollider& Sphere(const char* name, Vec3 at, float radius, int layer) {
        engine::GameObject& go = w.world->CreateObject(name);
        go.transform().SetPosition(at);
        go.SetLayer(layer);
        auto& c = go.AddComponent<SphereCollider>();
        c.radius = radius;
        return c;
    }

    BoxCollider& Box(const char* name, Vec3 at, Vec3 size, int layer) {
        engine::GameObject& go = w.world->CreateObject(name);
        go.transform().SetPosition(at);
        go.SetLayer(layer);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }

    scene_test::SceneWorld w;
};

struct CastCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float radius;  // 0: plain ray
    float maxDistance;
    // One bit per layer to be hit; 0 matches nothing.
    int mask;
    const char* expected;  // nullptr: no hit
    // Travel of the ray's start or the sphere's centre up to first contact, not the distance to
    // the collider's centre.
    float distance;
};

TEST_F(PhysicsQueries, CastsFilterByLayerDistanceAndShape) {
    const Vec3 z{0, 0, 1};
    // A swept sphere touches "plane" when the centres are 0.5 + 0.1 = 0.6 apart. They pass 0.55
    // apart sideways, so contact comes sqrt(0.36 - 0.3025) = 0.2398 before z = 20, at 19.7602. The
    // edge of "corner" is at x = 10.5: a path at 10.55 is 0.05 off, giving 4.5 - sqrt(0.01 -
    // 0.0025) = 4.4134, while one at 10.65 is 0.15 off and misses with a radius of 0.1.
    const CastCase cases[] = {
        {"nearest on any layer", {0, 0, 0}, z, 0, 100, engine::kAllLayers, "platform", 4.5f},
        {"mask skips the nearer layer", {0, 0, 0}, z, 0, 100, LayerMask(kTrash), "trash", 9.5f},
        {"two layers in one mask",
         {0, 0, 0},
         z,
         0,
         100,
         LayerMask(kTrash) | LayerMask(kPlane),
         "trash",
         9.5f},
        {"beyond max distance", {0, 0, 0}, z, 0, 4, engine::kAllLayers, nullptr, 0},
        {"thin ray passes under", {0, 0, 0}, z, 0, 100, LayerMask(kPlane), nullptr, 0},
        {"sphere cast touches it", {0, 0, 0}, z, 0.1f, 100, LayerMask(kPlane), "plane", 19.7602f},
        {"sphere cast stops before a face", {0, 0, 0}, z, 0.1f, 100, LayerMask(kTrash), "trash", 9.4f},
        {"ray beside a box edge", {10.55f, 0, 0}, z, 0, 100, engine::kAllLayers, nullptr, 0},
        {"sphere cast grazes the edge", {10.55f, 0, 0}, z, 0.1f, 100, engine::kAllLayers, "corner", 4.4134f},
        {"sphere cast clears the edge", {10.65f, 0, 0}, z, 0.1f, 100, engine::kAllLayers, nullptr, 0},
        {"oriented scaled box", {-20, 0, 0}, {1, 0, 0}, 0, 100, engine::kAllLayers, "turned", 9.8f},
        {"triggers are hit", {30, 0, 0}, z, 0, 100, engine::kAllLayers, "trigger", 4.5f},
        {"layer mask of nothing", {0, 0, 0}, z, 0.1f, 100, 0, nullptr, 0},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a result left from the case before cannot pass.
        RaycastHit hit;
        const Ray ray{c.origin, c.direction};
        const bool found = c.radius > 0
                               ? w.world->physics().SphereCast(ray, c.radius, hit, c.maxDistance, c.mask)
                               : w.world->physics().Raycast(ray, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        // A miss has no hit to inspect, and the null expected name must not reach the string
        // comparison.
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(PhysicsQueries, HitPointNormalAndAllHitsInOrder) {
    RaycastHit hit;
    ASSERT_TRUE(w.world->physics().Raycast({{0, 0, 0}, {0, 0, 1}}, hit, 100));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    // The normal points back against the ray.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);

    // The sphere cast reports the contact on the collider, not the swept centre.
    ASSERT_TRUE(w.world->physics().SphereCast({{0, 0, 0}, {0, 0, 1}}, 0.1f, hit, 100, LayerMask(kTrash)));
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);

    // "plane" is missing because its underside is 0.05 above the ray; the inactive and disabled
    // spheres are nearer but are not reported.
    const auto all = w.world->physics().RaycastAll({{0, 0, 0}, {0, 0, 1}}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name(), "platform");
    EXPECT_EQ(all[1].gameObject()->name(), "trash");
}

TEST_F(PhysicsQueries, CastsStartingInsideAColliderIgnoreIt) {
    RaycastHit hit;
    ASSERT_TRUE(w.world->physics().Raycast({{0, 0, 5}, {0, 0, 1}}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "trash");
    // The centre is still outside "platform", whose surface begins at 4.5, but 0.55 from its
    // middle is less than 0.5 + 0.1, so the swept sphere overlaps it from the start.
    ASSERT_TRUE(w.world->physics().SphereCast({{0, 0, 4.45f}, {0, 0, 1}}, 0.1f, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "trash");
}

TEST_F(PhysicsQueries, OverlapSphereAndReactivation) {
    // Joins the names with a space after each, so an empty string means nothing was found and an
    // extra collider shows up as well.
    auto names = [&](Vec3 at, float r, int mask) {
        std::string out;
        for (auto* c : w.world->physics().OverlapSphere(at, r, mask)) out += c->gameObject().name() + " ";
        return out;
    };
    // The centres are 0.9 apart and the radii add up to 1, so the two overlap.
    EXPECT_EQ(names({0, 0, 5.9f}, 0.5f, engine::kAllLayers), "platform ");
    EXPECT_EQ(names({0, 0, 5.9f}, 0.5f, LayerMask(kTrash)), "");
    // Box corner at (10.5, 0.5, 5.5): sqrt(3) * 0.2 away.
    EXPECT_EQ(names({10.7f, 0.7f, 5.7f}, 0.35f, engine::kAllLayers), "corner ");
    EXPECT_EQ(names({10.7f, 0.7f, 5.7f}, 0.34f, engine::kAllLayers), "");

    engine::GameObject* inactive = w.world->FindByName("platform");
    ASSERT_NE(inactive, nullptr);
    // The collider must leave the queries at once and return just as directly on reactivation.
    inactive->SetActive(false);
    EXPECT_EQ(names({0, 0, 5.9f}, 0.5f, engine::kAllLayers), "");
    inactive->SetActive(true);
    EXPECT_EQ(names({0, 0, 5.9f}, 0.5f, engine::kAllLayers), "platform ");
}

}  // namespace
