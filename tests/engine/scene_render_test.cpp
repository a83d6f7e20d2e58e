/*
 * Checks how lines, sprites and ground shapes in the world become draw commands, without drawing
 * anything. A fake backend hands out texture handles, Frame steps the world once and returns a
 * copy of its command list, and the tests compare kinds, order, texture coordinates and screen
 * positions with what the camera projects. The points of a command stay in the world's last draw
 * list, so they must be read before the next frame is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/scene_fixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::Vec2;

// Hands out one texture handle per path and draws nothing.
class FakeRenderer final : public engine::RenderBackend {
  public:
    // The handle is the path's index in paths, so a test can turn a command's texture back into
    // its file name. Asking again for a known path gives the same handle.
    int LoadTexture(std::string_view path) override {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path) return static_cast<int>(i);
        paths.emplace_back(path);
        return static_cast<int>(paths.size()) - 1;
    }
    [[nodiscard]] engine::TextureInfo GetTextureInfo(int) const override { return {64, 64}; }
    [[nodiscard]] Vec2 MeasureText(std::string_view, int, bool) override { return {}; }
    void PollEvents(std::vector<engine::PlatformEvent>&) override {}
    void Present(const engine::DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    std::vector<std::string> paths;
};

class WorldDrawing : public ::testing::Test {
  protected:
    void SetUp() override { cam = &w.AddCamera(); }

    // Returned by value, so the commands stay usable after later steps; their points do not come
    // along.
    std::vector<DrawCommand> Frame() {
        w.Step();
        return w.world->lastDrawList().Commands();
    }
    // Points of a command of the last frame.
    std::span<const Vec2> PointsOf(const DrawCommand& c) const { return w.world->lastDrawList().PointsOf(c); }

    // Declared before the world that holds a pointer to it, so it is built first and destroyed
    // last.
    FakeRenderer renderer;
    scene_test::SceneWorld w{&renderer};
    engine::Camera* cam = nullptr;
};

TEST_F(WorldDrawing, BeamTextureScrollsThroughTheUv) {
    auto& line = w.world->CreateObject("beam").AddComponent<engine::LineRenderer>();
    line.positions = {{-2, 0, 0}, {2, 0, 0}};
    line.texture = "Art/Effects/beam.png";
    line.startWidth = line.endWidth = 0.5f;
    // The beam is 4 units long, so the texture repeats 4 times along it.
    line.textureScale = {line.Length(), 1};  // one repeat per unit

    for (const float offset : {0.25f, 0.75f, 3.75f}) {
        SCOPED_TRACE(offset);
        line.textureOffset = {offset, 0};
        const auto cmds = Frame();
        ASSERT_FALSE(cmds.empty());
        // Only the fraction of the offset shows: 3.75 starts at 0.75, just like 0.75.
        const float start = offset - std::floor(offset);
        EXPECT_NEAR(cmds.front().uv.x, start, 1e-4f);  // the first piece starts where the offset puts it
        EXPECT_NEAR(cmds.front().uv.w, 1 - start, 1e-4f);
        float repeats = 0;
        for (const DrawCommand& c : cmds) {
            EXPECT_EQ(c.kind, DrawKind::Quad);
            EXPECT_EQ(c.texture, 0);
            EXPECT_GE(c.uv.x, 0);
            // A piece must not run past the texture's end, so the beam is cut at each repeat. An
            // offset of 0.25 gives widths of 0.75, 1, 1, 1 and 0.25, which add up to 4.
            EXPECT_LE(c.uv.x + c.uv.w, 1 + 1e-4f);
            repeats += c.uv.w;
        }
        EXPECT_NEAR(repeats, 4, 1e-3f);
    }
    // Width across the beam at its middle, in pixels for 0.5 world units.
    const auto cmds = Frame();
    // The offset is still 3.75, so the pieces are 0.25, 1, 1, 1 and 0.75 units long and index 2
    // runs from x = -0.75 to 0.25, across the middle.
    const DrawCommand& mid = cmds[2];
    EXPECT_NEAR((PointsOf(mid)[3] - PointsOf(mid)[0]).Length(),
                0.5f * cam->PixelsPerUnitAt(std::sqrt(200.0f)), 0.5f);
}

TEST_F(WorldDrawing, SpritesSortFarToNearAboveGroundDecals) {
    auto add = [&](const char* name, engine::Vec3 at, engine::SpriteMode mode,
                   int sorting) -> engine::SpriteRenderer& {
        engine::GameObject& go = w.world->CreateObject(name);
        go.transform().SetPosition(at);
        auto& s = go.AddComponent<engine::SpriteRenderer>();
        s.sprite = std::string("Art/") + name + ".png";
        s.mode = mode;
        s.sortingOrder = sorting;
        return s;
    };
    // Created near first, so only the sort can put them right.
    add("near", {0, 0, -3}, engine::SpriteMode::Billboard, 0);
    add("far", {0, 0, 3}, engine::SpriteMode::Billboard, 0);
    // Nearest of the four in z, yet expected first: ground sprites go beneath billboards whatever
    // their depth.
    add("marker", {0, 0, -5}, engine::SpriteMode::Ground, 0);
    add("badge", {0, 0, -3}, engine::SpriteMode::Billboard, 1);  // same spot as "near", drawn over it
    std::vector<std::string> order;
    // Translates handles back into paths, so a failure shows names in drawing order.
    for (const DrawCommand& c : Frame()) order.push_back(renderer.paths[static_cast<size_t>(c.texture)]);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Art/marker.png", "Art/far.png", "Art/near.png", "Art/badge.png"}));
}

TEST_F(WorldDrawing, BillboardPivotSizeFlipAndYaw) {
    engine::GameObject& go = w.world->CreateObject("tower");
    auto& s = go.AddComponent<engine::SpriteRenderer>();
    s.size = {1, 2};
    s.pivot = {0.5f, 0};
    const engine::Vec3 anchor = cam->WorldToScreenPoint({0, 0, 0});
    const float ppu = cam->PixelsPerUnitAt(anchor.z);

    // at() throws on an empty list, so a missing command fails the test instead of reading past
    // the end.
    DrawCommand c = Frame().at(0);
    EXPECT_EQ(c.kind, DrawKind::Sprite);
    EXPECT_NEAR(c.rect.y, anchor.y, 1e-3f);  // stands on its pivot
    EXPECT_NEAR(c.rect.w, ppu, 1e-3f);
    EXPECT_NEAR(c.rect.h, 2 * ppu, 1e-3f);

    // Facing +x reads as a quarter turn clockwise; the turn is about the pivot.
    s.followYaw = true;
    go.transform().SetEulerAngles({0, 90, 0});
    c = Frame().at(0);
    EXPECT_NEAR(c.rotation, -90, 0.5f);
    const Vec2 centre = c.rect.Center();
    // The pivot is at the foot of a sprite 2 units high, so its centre is 1 unit from the anchor.
    // The turn moves it from above the anchor to its right, ppu pixels away.
    EXPECT_NEAR(centre.x, anchor.x + ppu, 0.5f);
    EXPECT_NEAR(centre.y, anchor.y, 0.5f);

    // Mirrored: a quad whose first (texture-left) corner is on the right.
    s.followYaw = false;
    s.flipX = true;
    c = Frame().at(0);
    ASSERT_EQ(c.kind, DrawKind::Quad);
    ASSERT_EQ(PointsOf(c).size(), 4u);
    EXPECT_GT(PointsOf(c)[0].x, PointsOf(c)[1].x);
}

TEST_F(WorldDrawing, GroundShapesFollowTheirScale) {
    engine::GameObject& go = w.world->CreateObject("range");
    auto& ring = go.AddComponent<engine::ShapeRenderer>();
    ring.shape = engine::ShapeKind::Ring;
    ring.segments = 32;
    go.transform().SetLocalScale({3, 1, 3});  // as the range circle is sized
    auto cmds = Frame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, DrawKind::Strip);
    // With 32 segments each edge has 33 points, the first one repeated to close the ring, which
    // makes 66 for both.
    EXPECT_EQ(PointsOf(cmds[0]).size(), 66u);  // outer and inner edge, closed
    // The unscaled shape has a radius of 0.5, so a scale of 3 puts its rim at 1.5.
    const engine::Vec3 edge = cam->WorldToScreenPoint({1.5f, 0, 0});
    float maxX = 0;
    for (Vec2 p : PointsOf(cmds[0])) maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX, edge.x, 0.5f);

    ring.shape = engine::ShapeKind::Circle;
    cmds = Frame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, DrawKind::Polygon);
    // A polygon closes by itself, so no point is repeated here.
    EXPECT_EQ(PointsOf(cmds[0]).size(), 32u);
    // Setting a sprite turns the same circle from a filled outline into a single textured quad.
    ring.sprite = "Art/circle.png";
    cmds = Frame();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].kind, DrawKind::Quad);
}

}  // namespace
