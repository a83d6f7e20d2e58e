// What the interface puts in the frame's draw list: groups, order, fills, clips, alpha, text.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::DrawCommand;
using engine::DrawKind;
using engine::Image;

// Index in the sorted frame list of the first command matching kind and rect x.
int IndexOf(const std::vector<DrawCommand>& cmds, DrawKind kind, float x = -1) {
    // A negative x stands for any position. Otherwise rect.x must match exactly, which works
    // because the tests place their images at whole numbers.
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].kind == kind && (x < 0 || cmds[i].rect.x == x)) return static_cast<int>(i);
    // Check for this before indexing: cast to size_t, -1 would become a huge index.
    return -1;
}

// The pop-up canvas is created first but has the higher sorting order, so its bar has to come last
// in the list. The x positions 10, 20 and 30 tell the three images apart.
TEST(UiDraw, ImagesDrawInTheirCanvasGroupInHierarchyOrderWithTheirFill) {
    ui_test::UiWorld ui;
    auto& top = ui.AddCanvas("Popup", 2);
    auto& bottom = ui.AddCanvas("Main", 0);
    auto& bar = ui.AddRect("Bar", top.transform(), {10, 0, 100, 20});
    auto& image = bar.gameObject().AddComponent<Image>();
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Horizontal;
    image.SetFillAmount(0.5f);
    // Two siblings under the main canvas: the later one draws on top.
    ui.AddRect("Back", bottom.transform(), {20, 0, 50, 50}).gameObject().AddComponent<Image>();
    ui.AddRect("Front", bottom.transform(), {30, 0, 50, 50}).gameObject().AddComponent<Image>();
    ui.Step();

    const auto& cmds = ui.world->lastDrawList().Commands();
    const int barAt = IndexOf(cmds, DrawKind::Sprite, 10);
    const int backAt = IndexOf(cmds, DrawKind::Sprite, 20);
    const int frontAt = IndexOf(cmds, DrawKind::Sprite, 30);
    ASSERT_GE(barAt, 0);
    ASSERT_GE(backAt, 0);
    ASSERT_GE(frontAt, 0);
    const DrawCommand& barCmd = cmds[static_cast<size_t>(barAt)];
    const engine::ImageFill& fill = ui.world->lastDrawList().FillOf(barCmd);
    // In both checks the group is 100 plus the canvas's sorting order: 102 for the pop-up with
    // order 2, 100 for the main canvas with order 0.
    EXPECT_EQ(102, barCmd.group);
    EXPECT_EQ(engine::FillKind::Horizontal, fill.kind);
    EXPECT_EQ(0.5f, fill.amount);
    EXPECT_EQ(100, cmds[static_cast<size_t>(backAt)].group);
    EXPECT_LT(backAt, frontAt);
    EXPECT_LT(frontAt, barAt);  // the pop-up layer over the main one

    // A plain image draws unfilled.
    EXPECT_EQ(engine::FillKind::None,
              ui.world->lastDrawList().FillOf(cmds[static_cast<size_t>(backAt)]).kind);
}

// The view spans 100..300 both ways, and the item runs from x 150 to 650. The icon sits at the
// item's corner, so it also has x 150; the search still returns the item because a parent is drawn
// before its child.
TEST(UiDraw, MaskClipsExactlyItsSubtree) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& view = ui.AddRect("View", canvas.transform(), {100, 100, 200, 200});
    view.gameObject().AddComponent<engine::Mask>();
    view.gameObject().AddComponent<Image>();
    auto& item = ui.AddRect("Item", view.transform(), {50, 50, 500, 50});  // pokes out of the view
    item.gameObject().AddComponent<Image>();
    ui.AddRect("Icon", item.transform(), {0, 0, 10, 10}).gameObject().AddComponent<Image>();
    ui.AddRect("After", canvas.transform(), {400, 400, 50, 50}).gameObject().AddComponent<Image>();
    ui.Step();

    const auto& cmds = ui.world->lastDrawList().Commands();
    const int push = IndexOf(cmds, DrawKind::PushClip);
    const int pop = IndexOf(cmds, DrawKind::PopClip);
    const int viewAt = IndexOf(cmds, DrawKind::Sprite, 100);
    const int itemAt = IndexOf(cmds, DrawKind::Sprite, 150);
    const int after = IndexOf(cmds, DrawKind::Sprite, 400);
    ASSERT_GE(push, 0);
    ASSERT_GE(pop, 0);
    EXPECT_EQ((engine::Rect{100, 100, 200, 200}), cmds[static_cast<size_t>(push)].rect);
    // The clip opens before the masked object's own image, so the view is clipped along with its
    // children.
    EXPECT_LT(push, viewAt);
    EXPECT_LT(viewAt, itemAt);
    EXPECT_LT(itemAt, pop);
    EXPECT_EQ(pop + 1, after);  // the clip ends right after the subtree
    EXPECT_EQ(1, std::count_if(cmds.begin(), cmds.end(),
                               [](const DrawCommand& c) { return c.kind == DrawKind::PopClip; }));

    // Raycasts are clipped too: the part of the item outside the view is not hit.
    EXPECT_EQ(&item.gameObject(), engine::RaycastUi(*ui.world, {250, 170}));
    // x 500 lies within the item, which ends at 650, but past the view's right edge at 300.
    EXPECT_EQ(nullptr, engine::RaycastUi(*ui.world, {500, 170}));
}

// No object follows the masks, so both clips still have to be closed once the last object is
// drawn; a missing PopClip would shorten the list of kinds. The outer object has no image and adds
// only its clip.
TEST(UiDraw, NestedMasksCloseInOrderAndALastMaskClosesAtTheEnd) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& outer = ui.AddRect("Outer", canvas.transform(), {0, 0, 400, 400});
    outer.gameObject().AddComponent<engine::RectMask2D>();
    // Inner reaches from 200 to 600 but outer ends at 400, which leaves 200 x 200 for the inner
    // clip.
    auto& inner = ui.AddRect("Inner", outer.transform(), {200, 200, 400, 400});
    inner.gameObject().AddComponent<engine::RectMask2D>();
    inner.gameObject().AddComponent<Image>();
    ui.Step();
    const auto& cmds = ui.world->lastDrawList().Commands();
    std::vector<DrawKind> kinds;
    for (const DrawCommand& c : cmds) kinds.push_back(c.kind);
    EXPECT_EQ((std::vector<DrawKind>{DrawKind::PushClip, DrawKind::PushClip, DrawKind::Sprite,
                                     DrawKind::PopClip, DrawKind::PopClip}),
              kinds);
    // The inner clip is limited to the outer one.
    EXPECT_EQ((engine::Rect{200, 200, 200, 200}), cmds[1].rect);
}

// The alphas of both groups and the image multiply: 0.5 * 0.5 * 0.8 = 0.2. The colour channels
// stay as set, so red remains 1.
TEST(UiDraw, CanvasGroupAlphaMultipliesDownTheTree) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& page = ui.AddRect("Page", canvas.transform(), {0, 0, 720, 1280});
    page.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& panel = ui.AddRect("Panel", page.transform(), {0, 0, 100, 100});
    panel.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& image = panel.gameObject().AddComponent<Image>();
    image.color = {1, 0, 0, 0.8f};
    ui.Step();
    const auto& cmds = ui.world->lastDrawList().Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_NEAR(0.2f, cmds[0].color.a, 1e-6f);
    EXPECT_EQ(1.0f, cmds[0].color.r);

    // At alpha 0 the image leaves the draw list altogether instead of being drawn transparent.
    page.gameObject().GetComponent<engine::CanvasGroup>()->alpha = 0;
    ui.Step();
    EXPECT_TRUE(ui.world->lastDrawList().Commands().empty());
}

// One command carries everything: the tags are stripped from the text, the outline travels as a
// colour rather than as a second command, and LowerRight splits into Right and Bottom.
TEST(UiDraw, TextCarriesItsBoxAlignmentStyleAndScaledSize) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& rt = ui.AddRect("Label", canvas.transform(), {100, 200, 300, 60});
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.SetText("<color=#ff0000>Gold</color> <b>12K</b>");
    text.fontSize = 30;
    text.fontStyle = engine::FontStyle::Bold;
    text.alignment = engine::TextAnchor::LowerRight;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    rt.gameObject().AddComponent<engine::Outline>().effectColor = engine::Color::Black();
    // The scale reaches both the font size, 30 * 0.8 = 24, and the box, 300 * 0.8 = 240 wide.
    rt.transform().SetLocalScale({0.8f, 0.8f, 1});
    ui.Step();
    const auto& cmds = ui.world->lastDrawList().Commands();
    ASSERT_EQ(1u, cmds.size());
    const DrawCommand& c = cmds[0];
    const engine::DrawText& t = ui.world->lastDrawList().TextOf(c);
    EXPECT_EQ(DrawKind::Text, c.kind);
    EXPECT_EQ("Gold 12K", t.text);
    EXPECT_EQ(24, t.fontSize);
    EXPECT_TRUE(t.bold);
    EXPECT_FALSE(t.wrap);
    EXPECT_EQ(engine::TextAlignH::Right, t.alignH);
    EXPECT_EQ(engine::TextAlignV::Bottom, t.alignV);
    EXPECT_EQ(engine::Color::Black(), t.outlineColor);
    EXPECT_NEAR(240, c.rect.w, 1e-3f);
}

// The inactive row takes up neither height nor spacing. Row 0 sits at 600 - 20 - 40 = 540, and row
// 2 follows directly at 540 - 5 - 40 = 495.
TEST(UiLayout, VerticalGroupStacksActiveChildrenFromTheTop) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& list = ui.AddRect("List", canvas.transform(), {100, 100, 300, 500});
    auto& group = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    group.padding = {10, 10, 20, 0};
    group.spacing = 5;
    // The width comes from the list, 300 less 10 on each side, in place of the row's own 50.
    // Without forced height expansion the rows do not spread over the spare space.
    group.childControlWidth = true;
    group.childForceExpandHeight = false;
    std::vector<engine::RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(&ui.AddRect("Row" + std::to_string(i), list.transform(), {0, 0, 50, 40}));
    rows[1]->gameObject().SetActive(false);
    ui.Step();
    // Top of the list at y = 600; rows are 280 wide (width controlled), 40 high (their own).
    EXPECT_EQ((engine::Rect{110, 540, 280, 40}), rows[0]->GetWorldRect());
    EXPECT_EQ((engine::Rect{110, 495, 280, 40}), rows[2]->GetWorldRect());
}

TEST(UiLayout, GridWithAFitterGrowsToItsRows) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& content = ui.AddRect("Content", canvas.transform(), {0, 0, 0, 0});
    // Anchors and pivot are all at the top left, so the content keeps its top edge and grows
    // downwards as the fitter sets its height.
    content.SetAnchors({0, 1}, {0, 1});
    content.SetPivot({0, 1});
    content.SetAnchoredPosition({0, 0});
    content.SetSizeDelta({330, 0});
    auto& grid = content.gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    content.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::FitMode::PreferredSize;
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&ui.AddRect("Cell" + std::to_string(i), content.transform(), {}));
    // Three cells need 3 * 100 + 2 * 10 = 320, while a fourth would need 430. Three rows need 3 *
    // 50 + 2 * 10 = 170.
    ui.Step();
    // Three columns fit in 330; seven cells make three rows.
    EXPECT_NEAR(170, content.size().y, 1e-3f);
    // The content's top is at y 1280, so the first row starts at 1280 - 50 = 1230. Columns are 110
    // apart and rows 60, which puts cell 2 at x 220 and cell 6, in the third row, at 1230 - 120 =
    // 1110.
    EXPECT_EQ((engine::Rect{0, 1230, 100, 50}), cells[0]->GetWorldRect());
    EXPECT_EQ((engine::Rect{220, 1230, 100, 50}), cells[2]->GetWorldRect());
    EXPECT_EQ((engine::Rect{0, 1110, 100, 50}), cells[6]->GetWorldRect());
}

}  // namespace
