/*
 * Checks the camera's mapping between world and canvas, and which camera the world treats as main.
 * Points are projected to pixels plus depth and then taken back, both as a pick ray and as a world
 * point, so the two directions are tested against each other. The same checks are repeated with a
 * viewport box, which the camera takes from a slot on the world. The expected pixel values rest on
 * a canvas of 720 by 1280.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::Camera;
using engine::Vec3;

// Removes the part of the offset that runs along the ray and measures the rest, which needs a unit
// direction. It treats the ray as an endless line, so a point behind the origin can also give 0;
// callers that care check the sign themselves.
float DistanceToRay(const engine::Ray& ray, Vec3 p) {
    const Vec3 v = p - ray.origin;
    return (v - ray.direction * engine::Dot(v, ray.direction)).Length();
}

TEST(SceneCamera, ScreenAndWorldRoundTrip) {
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        scene_test::SceneWorld w;
        Camera& cam = w.AddCamera();
        cam.orthographic = ortho;
        // Turned about two axes, so that a swapped or missing axis in the projection cannot cancel
        // out.
        cam.transform().SetEulerAngles({50, 30, 0});
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 0, 4}, Vec3{-2.5f, 1.5f, 2}, Vec3{4, -1, -3}}) {
            const Vec3 s = cam.WorldToScreenPoint(p);
            ASSERT_GT(s.z, 0);
            const engine::Ray ray = cam.ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
            EXPECT_GE(engine::Dot(p - ray.origin, ray.direction), 0);  // ahead of the ray, not behind
            // s.z carries the depth from the projection; x and y alone would only fix a ray.
            const Vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_LT(engine::Distance(back, p), 1e-3f);
        }
    }
}

TEST(SceneCamera, CentreDistanceAndScale) {
    scene_test::SceneWorld w;
    Camera& cam = w.AddCamera();
    const Vec3 s = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 360, 1e-3f);
    EXPECT_NEAR(s.y, 640, 1e-3f);
    // The camera is 10 up and 10 back from the origin: sqrt(100 + 100), about 14.14.
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f);
    // One unit across at the look point, left-right, covers ppu pixels.
    const Vec3 right = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(right.x - s.x, cam.PixelsPerUnitAt(s.z), 1e-2f);
    // At distance 10 the view is 2 * 10 * tan(20 degrees), about 7.28 units high, so 1280 pixels
    // give roughly 176 per unit.
    EXPECT_NEAR(cam.PixelsPerUnitAt(10), 1280 / (20 * std::tan(20 * engine::kDeg2Rad)), 1e-3f);
    // Points behind the camera report a negative depth.
    EXPECT_LT(cam.WorldToScreenPoint({0, 20, -20}).z, 0);

    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The size is half the view height: 1280 / (2 * 5) = 128 at either distance.
    EXPECT_NEAR(cam.PixelsPerUnitAt(1), 128, 1e-4f);
    EXPECT_NEAR(cam.PixelsPerUnitAt(100), 128, 1e-4f);
}

TEST(SceneCamera, AViewportShrinksTheWorldIntoItsBoxAndPicksStillHit) {
    scene_test::SceneWorld w;
    Camera& cam = w.AddCamera();
    cam.transform().SetEulerAngles({50, 30, 0});
    const Vec3 p{3, 0, 4};
    // Taken before the box is set, as the full-canvas reference for the checks below.
    const Vec3 full = cam.WorldToScreenPoint(p);
    const float fullPpu = cam.PixelsPerUnitAt(10);
    w.world->Slot<engine::CanvasViewport>().rect = {0.03f, 0, 0.94f, 0.94f};
    const Vec3 s = cam.WorldToScreenPoint(p);
    // The box is given in fractions of the canvas: its left edge is at 720 * 0.03 = 21.6 pixels,
    // and the old x is scaled by 0.94 from there.
    EXPECT_NEAR(s.x, 720 * 0.03f + full.x * 0.94f, 1e-2f);
    EXPECT_NEAR(s.y, full.y * 0.94f, 1e-2f);
    EXPECT_NEAR(cam.PixelsPerUnitAt(10), fullPpu * 0.94f, 1e-3f);
    EXPECT_LT(DistanceToRay(cam.ScreenPointToRay({s.x, s.y}), p), 1e-3f);
    EXPECT_LT(engine::Distance(cam.ScreenToWorldPoint(s), p), 1e-3f);

    // The world's commands are clipped to the box; a degenerate box falls back to the canvas.
    w.Step();
    bool clipped = false;
    for (const engine::DrawCommand& c : w.world->lastDrawList().Commands())
        clipped = clipped || (c.kind == engine::DrawKind::PushClip && c.group < 0);
    EXPECT_TRUE(clipped);
    w.world->Slot<engine::CanvasViewport>().rect = {0, 0, 0, 0};
    EXPECT_NEAR(cam.WorldToScreenPoint(p).x, full.x, 1e-2f);
}

TEST(SceneCamera, MainCameraChoiceAndClearColour) {
    scene_test::SceneWorld w;
    EXPECT_EQ(w.world->mainCamera(), nullptr);
    auto add = [&](const char* name, float depth) -> Camera& {
        Camera& c = w.world->CreateObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    Camera& high = add("high", 5);
    Camera& low = add("low", -1);
    // With no tag set, the lower depth wins.
    EXPECT_EQ(w.world->mainCamera(), &low);
    high.gameObject().SetTag("MainCamera");
    EXPECT_EQ(w.world->mainCamera(), &high);
    // The tag outranks depth only while the camera is enabled; after this the choice falls back to
    // the untagged one.
    high.SetEnabled(false);
    EXPECT_EQ(w.world->mainCamera(), &low);
    low.gameObject().SetActive(false);
    EXPECT_EQ(w.world->mainCamera(), nullptr);

    low.gameObject().SetActive(true);
    low.backgroundColor = {0.5f, 0.25f, 0, 1};
    w.Step();
    EXPECT_EQ(w.world->lastDrawList().clearColor, low.backgroundColor);
    w.world->Destroy(low.gameObject());
    w.Step();
    EXPECT_EQ(w.world->mainCamera(), nullptr);
}

}  // namespace
