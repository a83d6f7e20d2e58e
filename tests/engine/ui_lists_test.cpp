// Dropdown lists and scroll views, driven by pointer events.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::Image;
using engine::Vec2;

// The dropdown covers y 800..860, so a tap at 830 opens it. The list hangs from its lower edge:
// option 0 spans 740..800, option 1 spans 680..740, and a tap at 650 lands on option 2.
TEST(UiDropdown, ClickOpensTheListAndAnOptionSetsTheValueAndCaption) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& rt = ui.AddRect("Language", canvas.transform(), {100, 800, 300, 60});
    rt.gameObject().AddComponent<Image>();
    auto& captionRt = ui.AddRect("Label", rt.transform(), {});
    captionRt.Stretch();
    auto& caption = captionRt.gameObject().AddComponent<engine::Text>();
    auto& dropdown = rt.gameObject().AddComponent<engine::Dropdown>();
    dropdown.captionText = &caption;
    dropdown.AddOptions(std::vector<std::string>{"简体中文", "English", "繁體中文"});
    std::vector<int> changes;
    dropdown.onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    ui.Step();
    EXPECT_EQ("简体中文", caption.text());

    ui.Tap({250, 830});
    ASSERT_TRUE(dropdown.IsExpanded());
    // Rows of 60 below the dropdown: the third option spans y 620..680.
    ui.Tap({250, 650});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(2, dropdown.value());
    EXPECT_EQ("繁體中文", caption.text());
    EXPECT_EQ((std::vector<int>{2}), changes);

    // A click outside an open list only closes it.
    ui.Tap({250, 830});
    ASSERT_TRUE(dropdown.IsExpanded());
    ui.Tap({600, 100});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(2, dropdown.value());

    dropdown.SetValueWithoutNotify(7);  // clamped to the last option
    EXPECT_EQ(2, dropdown.value());
    // Still one entry: neither the outside click nor the call without notify reached the listener.
    EXPECT_EQ(1u, changes.size());
}

// A view 600 high over content 1200 high, so there are 600 units to scroll. The clickable row
// fills the top 100 of the content, y 600..700 at the start. Inertia is off, which leaves the
// content where a drag puts it.
struct ScrollScene {
    ui_test::UiWorld ui;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    int clicks = 0;

    ScrollScene() {
        auto& canvas = ui.AddCanvas("Canvas");
        auto& view = ui.AddRect("Scroll", canvas.transform(), {100, 100, 400, 600});
        view.gameObject().AddComponent<Image>();
        // 1200 high, its top at the view's top.
        content = &ui.AddRect("Content", view.transform(), {});
        // Anchored along the parent's top edge and with the pivot at its own top, the content
        // takes the view's width, and its anchored y is the distance scrolled: 0 at the top, 600
        // at the end.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        content->SetAnchoredPosition({0, 0});
        auto& row = ui.AddRect("Row", content->transform(), {});
        row.SetAnchors({0, 1}, {1, 1});
        row.SetPivot({0.5f, 1});
        row.SetSizeDelta({0, 100});
        row.SetAnchoredPosition({0, 0});
        row.gameObject().AddComponent<Image>();
        row.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->inertia = false;
        ui.Step();
    }
};

TEST(UiScrollRect, DragMovesTheContentWithinItsBounds) {
    ScrollScene s;
    EXPECT_NEAR(1, s.scroll->verticalNormalizedPosition(), 1e-5f);
    s.ui.Press({300, 200});  // on the view, below the row
    // The pointer goes up by 300 of the 600 units and the content follows. The normalized
    // position, 1 at the top and 0 at the bottom, becomes 1 - 300 / 600 = 0.5.
    s.ui.MoveTo({320, 500});
    EXPECT_NEAR(300, s.content->anchoredPosition().y, 1e-3f);
    EXPECT_NEAR(0, s.content->anchoredPosition().x, 1e-3f);  // horizontal scrolling is off
    EXPECT_NEAR(0.5f, s.scroll->verticalNormalizedPosition(), 1e-5f);
    s.ui.MoveTo({320, 1100});  // far past the end: the content's bottom stops at the view's bottom
    s.ui.Release({320, 1100});
    EXPECT_NEAR(600, s.content->anchoredPosition().y, 1e-3f);
    EXPECT_NEAR(0, s.scroll->verticalNormalizedPosition(), 1e-5f);

    s.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(0, s.content->anchoredPosition().y, 1e-3f);
}

TEST(UiScrollRect, ADragStartedOnARowScrollsAndTheRowDoesNotClick) {
    ScrollScene s;
    s.ui.Tap({300, 650});
    EXPECT_EQ(1, s.clicks);

    // If the content follows the full 100, the row spans 700..800 at the release with the pointer
    // still over it, so the drag itself has to cancel the click.
    s.ui.Press({300, 650});
    s.ui.MoveTo({300, 700});
    s.ui.MoveTo({300, 750});
    s.ui.Release({300, 750});
    EXPECT_EQ(1, s.clicks);
    EXPECT_GT(s.content->anchoredPosition().y, 40);
}

}  // namespace
