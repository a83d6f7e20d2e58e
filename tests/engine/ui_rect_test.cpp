// Rectangles of interface objects: anchors, pivots, offsets and scale through the parents.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

// The expected rectangle comes first. The tolerance allows for float rounding through anchors and
// scales, and the four separate checks let one failure show every component that is off.
void ExpectRect(const Rect& want, const Rect& got) {
    EXPECT_NEAR(want.x, got.x, 1e-3f);
    EXPECT_NEAR(want.y, got.y, 1e-3f);
    EXPECT_NEAR(want.w, got.w, 1e-3f);
    EXPECT_NEAR(want.h, got.h, 1e-3f);
}

// A row's size is the anchor span plus sizeDelta, and its pivot sits at the anchor point plus
// anchoredPosition. For "full stretch with margins" the size is 400 - 40 by 600 - 60, or 360 by
// 540. The pivot is at (300 - 10, 500 - 10), or (290, 490), and half the size back from there
// gives the corner (110, 220).
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale;        // the child's local scale
    float parentScale;  // the parent's local scale (about its lower-left pivot)
    Rect expected;
};

// The parent covers (100, 200) .. (500, 800) on the screen.
const RectCase kRectCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, 1, {250, 475, 100, 50}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {80, 40}, 1, 1, {110, 740, 80, 40}},
    {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 30}, 1, 1, {435, 205, 60, 30}},
    {"full stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-10, -10},
     {-40, -60},
     1,
     1,
     {110, 220, 360, 540}},
    {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 50}, 1, 1, {110, 205, 380, 50}},
    {"scaled about centre pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     2,
     1,
     {200, 450, 200, 100}},
    {"scaled about corner pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 50},
     0.5f,
     1,
     {300, 500, 50, 25}},
    {"parent scaled",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     1,
     2,
     {400, 750, 200, 100}},
};

// Empty because the row is the whole input; the test body builds a new world for each one.
class RectCases : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectCases, WorldRectFollowsAnchorsPivotAndScale) {
    const RectCase& c = GetParam();
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    RectTransform& parent = ui.AddRect("Parent", canvas.transform(), {100, 200, 400, 600});
    // The parent scales about its corner at (100, 200), so with a scale of 2 its centre moves from
    // (300, 500) to (500, 800). A 100 by 50 child centred there becomes 200 by 100 at (400, 750).
    parent.transform().SetLocalScale({c.parentScale, c.parentScale, 1});
    RectTransform& child =
        engine::EnsureRectTransform(engine::CreateUiObject(*ui.world, "Child", &parent.transform()));
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);
    child.transform().SetLocalScale({c.scale, c.scale, 1});
    ExpectRect(c.expected, child.GetWorldRect());
    // The Transform's world x, y is the pivot on the screen, so world-space tweens land right.
    const Rect r = child.GetWorldRect();
    const Vec3 p = child.transform().position();
    // For "top-left corner" the rectangle is (110, 740, 80, 40) and the pivot (0, 1), so the
    // Transform must stand at (110, 780).
    EXPECT_NEAR(r.x + r.w * c.pivot.x, p.x, 1e-3f);
    EXPECT_NEAR(r.y + r.h * c.pivot.y, p.y, 1e-3f);
}

// A test name may hold letters, digits and underscores, so "top-left corner" becomes
// "top_left_corner". Row names must still differ after this replacement, since duplicate names are
// refused.
INSTANTIATE_TEST_SUITE_P(Ui, RectCases, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The position and scale given to the root canvas must have no effect. If the scale of 3 counted,
// the page would measure 2160 by 3840 instead of 720 by 1280.
TEST(UiRect, RootCanvasIsTheScreenWhereverItsObjectStarts) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    canvas.transform().SetLocalPosition({-50, 30, 0});
    canvas.transform().SetLocalScale({3, 3, 3});
    auto& page = engine::EnsureRectTransform(engine::CreateUiObject(*ui.world, "Page", &canvas.transform()));
    page.Stretch();
    ExpectRect({0, 0, 720, 1280}, page.GetWorldRect());
    ExpectRect({0, 0, 720, 1280}, canvas.gameObject().GetComponent<RectTransform>()->GetWorldRect());
}

TEST(UiRect, OffsetsSetTheEdgesOfAStretchedRect) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    RectTransform& parent = ui.AddRect("Parent", canvas.transform(), {100, 200, 400, 600});
    auto& child =
        engine::EnsureRectTransform(engine::CreateUiObject(*ui.world, "Child", &parent.transform()));
    child.Stretch();
    // The minimum offset is measured from the parent's lower-left corner and the maximum from its
    // upper-right one. The edges are therefore 110 and 220, then 500 - 30 = 470 and 800 - 40 =
    // 760, which leaves 360 by 540.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    ExpectRect({110, 220, 360, 540}, child.GetWorldRect());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Vec2{10, 20}), child.offsetMin());
    EXPECT_EQ((Vec2{-30, -40}), child.offsetMax());
}

TEST(UiRect, MovingTheTransformMovesTheRectAndKeepsItsAnchorWhenTheParentResizes) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    RectTransform& parent = ui.AddRect("Parent", canvas.transform(), {100, 200, 400, 600});
    auto& child =
        engine::EnsureRectTransform(engine::CreateUiObject(*ui.world, "Child", &parent.transform()));
    child.SetAnchors({0, 1}, {0, 1});
    child.SetPivot({0, 1});
    child.SetSizeDelta({50, 50});
    child.SetAnchoredPosition({10, -10});
    // The parent's top-left is (100, 800), so the pivot is at (110, 790) and the rectangle hangs
    // 50 below it.
    ExpectRect({110, 740, 50, 50}, child.GetWorldRect());

    // A tween or script moves the Transform in world space: the rect follows.
    child.transform().SetPosition({300, 500, 0});
    ExpectRect({300, 450, 50, 50}, child.GetWorldRect());
    // The world position is turned back into an offset from the anchor: 300 - 100 = 200 and 500 -
    // 800 = -300.
    EXPECT_NEAR(200, child.anchoredPosition().x, 1e-3f);
    EXPECT_NEAR(-300, child.anchoredPosition().y, 1e-3f);

    // The parent grows upwards: the child stays at its offset from the parent's top-left.
    parent.SetSizeDelta({400, 700});
    // The parent's top rises from 800 to 900 while the offset stays at -300. The pivot moves to y
    // 600, and the lower edge to 550.
    ExpectRect({300, 550, 50, 50}, child.GetWorldRect());
}

TEST(UiRect, ScreenPointToLocalPointIsRelativeToThePivotInLocalUnits) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    RectTransform& rect = ui.AddRect("Rect", canvas.transform(), {100, 200, 400, 600});
    rect.SetPivot({0.5f, 0.5f});  // the pivot stays at (100, 200); the rect moves around it
    rect.transform().SetLocalScale({2, 2, 1});
    Vec2 local;
    // The pivot is at (100, 200) and the scale is 2, so the local point is (220 / 2, 260 / 2), or
    // (110, 130).
    ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(rect, {320, 460}, local));
    EXPECT_NEAR(110, local.x, 1e-3f);
    EXPECT_NEAR(130, local.y, 1e-3f);
    EXPECT_TRUE(engine::RectangleContainsScreenPoint(rect, {320, 460}));

    // Placing an effect under the rect at a screen point puts it there.
    auto& fx = engine::EnsureRectTransform(engine::CreateUiObject(*ui.world, "Coin", &rect.transform()));
    // Gives (25, 250), which the parent's scale of 2 turns back into the screen offset (50, 500)
    // from its pivot. The result is a Transform position, not an anchored one, so it goes to
    // SetLocalPosition.
    const Vec2 at = engine::ScreenPointToLocalPointIn(rect.transform(), {150, 700});
    fx.transform().SetLocalPosition({at.x, at.y, 0});
    const Vec3 p = fx.transform().position();
    EXPECT_NEAR(150, p.x, 1e-3f);
    EXPECT_NEAR(700, p.y, 1e-3f);
}

}  // namespace
