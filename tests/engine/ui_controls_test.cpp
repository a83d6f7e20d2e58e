// Controls driven through pointer, key and text events, as a player would use them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Vec2;

// A canvas with one labelled button that counts its clicks. The listener captures this, so a scene
// must stay where it was built: in a copy, the listener would go on counting in the old object.
struct ButtonScene {
    ui_test::UiWorld ui;
    engine::Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    ButtonScene() {
        canvas = &ui.AddCanvas("Main");
        // Rects are x, y, width and height from the parent's lower-left corner: the button covers
        // x 100..300 and y 100..180, the label x 110..210 and y 110..150 on screen.
        auto& rt = ui.AddRect("Button", canvas->transform(), {100, 100, 200, 80});
        rt.gameObject().AddComponent<Image>();
        button = &rt.gameObject().AddComponent<Button>();
        // The label covers part of the button: a press on it bubbles up to the button.
        auto& label = ui.AddRect("Label", rt.transform(), {10, 10, 100, 40});
        label.gameObject().AddComponent<engine::Text>().SetText("OK");
        button->onClick.AddListener([this] { ++clicks; });
        ui.Step();
    }
};

// One press and release: setup alters the fresh scene first, down and up are screen points, and
// clicks is the total expected after the release.
struct ClickCase {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    Vec2 down, up;
    int clicks;
};

const ClickCase kClickCases[] = {
    {"inside", [](ButtonScene&) {}, {150, 120}, {160, 130}, 1},
    {"on the label", [](ButtonScene&) {}, {120, 120}, {120, 120}, 1},
    {"released outside", [](ButtonScene&) {}, {150, 120}, {500, 500}, 0},
    {"pressed outside, released inside", [](ButtonScene&) {}, {500, 500}, {150, 120}, 0},
    {"not interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }, {150, 120}, {150, 120}, 0},
    {"group not interactable",
     [](ButtonScene& s) { s.canvas->gameObject().AddComponent<engine::CanvasGroup>().interactable = false; },
     {150, 120},
     {150, 120},
     0},
    {"group lets presses through",
     [](ButtonScene& s) {
         // The button itself stays interactable here; the press never reaches it, because raycasts
         // pass through the whole group.
         s.canvas->gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
     },
     {150, 120},
     {150, 120},
     0},
    {"canvas disabled", [](ButtonScene& s) { s.canvas->SetEnabled(false); }, {150, 120}, {150, 120}, 0},
};

class ButtonClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClicks, FireOnlyForACompleteInteractablePress) {
    const ClickCase& c = GetParam();
    ButtonScene s;
    c.setup(s);
    s.ui.Press(c.down);
    EXPECT_EQ(0, s.clicks);  // a click needs the release
    s.ui.Release(c.up);
    // Extra steps give a late or repeated click time to show up before the count is compared.
    s.ui.Step(3);
    EXPECT_EQ(c.clicks, s.clicks);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// other characters become '_': "pressed outside, released inside" turns into
// pressed_outside__released_inside. Two case names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Ui, ButtonClicks, ::testing::ValuesIn(kClickCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(UiButton, PressTintsTheGraphicAndReleaseRestoresIt) {
    ButtonScene s;
    Image* image = s.button->gameObject().GetComponent<Image>();
    s.ui.Press({150, 120});
    EXPECT_EQ(s.button->colors.pressedColor, image->transitionTint());
    s.ui.Release({150, 120});
    EXPECT_EQ(s.button->colors.normalColor, image->transitionTint());
    // No step runs before the check, so the disabled tint must be in place as soon as
    // SetInteractable returns.
    s.button->SetInteractable(false);
    EXPECT_EQ(s.button->colors.disabledColor, image->transitionTint());
}

// The main button fills the 720 x 1280 area, so a press that the pop-up does not take lands on it.
// The panel covers 100..500 both ways, and the Confirm button inside it covers x 150..250 and y
// 150..200.
TEST(UiRaycast, APopupCanvasAboveTheMainCanvasTakesThePress) {
    ui_test::UiWorld ui;
    // The pop-up layer is created first: sorting order, not creation order, decides.
    auto& popup = ui.AddCanvas("Popup", 1);
    auto& main = ui.AddCanvas("Main", 0);
    int mainClicks = 0, popupClicks = 0;
    auto& mainBtn = ui.AddRect("MainButton", main.transform(), {0, 0, 720, 1280});
    mainBtn.gameObject().AddComponent<Image>();
    mainBtn.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++mainClicks; });
    auto& panel = ui.AddRect("Panel", popup.transform(), {100, 100, 400, 400});
    panel.gameObject().AddComponent<Image>();
    auto& popBtn = ui.AddRect("Confirm", panel.transform(), {50, 50, 100, 50});
    popBtn.gameObject().AddComponent<Image>();
    popBtn.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++popupClicks; });
    ui.Step();

    ui.Tap({200, 170});  // on the pop-up's button
    EXPECT_EQ(1, popupClicks);
    ui.Tap({400, 400});  // on the pop-up's panel: blocked, nothing clicks
    EXPECT_EQ(0, mainClicks);
    ui.Tap({650, 1200});  // outside the pop-up
    EXPECT_EQ(1, mainClicks);

    popup.gameObject().SetActive(false);
    ui.Tap({200, 170});
    EXPECT_EQ(1, popupClicks);
    EXPECT_EQ(2, mainClicks);
}

// A slider spanning x 100..500, so with a range of 0 to 1 its value is (x - 100) / 400: a press at
// 200 gives 0.25, and at 400 it is 0.75 with a fill 300 wide. The listener captures this, so the
// scene must not be copied or moved.
struct SliderScene {
    ui_test::UiWorld ui;
    engine::Slider* slider = nullptr;
    engine::RectTransform* fill = nullptr;
    std::vector<float> changes;

    SliderScene() {
        auto& canvas = ui.AddCanvas("Canvas");
        auto& rt = ui.AddRect("Slider", canvas.transform(), {100, 600, 400, 40});
        rt.gameObject().AddComponent<Image>();
        auto& fillArea = ui.AddRect("Fill Area", rt.transform(), {0, 0, 0, 0});
        fillArea.Stretch();
        fill = &ui.AddRect("Fill", fillArea.transform(), {0, 0, 0, 0});
        fill->Stretch();
        fill->gameObject().AddComponent<Image>();
        slider = &rt.gameObject().AddComponent<engine::Slider>();
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        ui.Step();
    }
};

TEST(UiSlider, DraggingSetsTheValueAndTheFill) {
    SliderScene s;
    s.ui.Press({200, 620});
    EXPECT_NEAR(0.25f, s.slider->value(), 1e-4f);
    s.ui.MoveTo({400, 625});
    EXPECT_NEAR(0.75f, s.slider->value(), 1e-4f);
    EXPECT_NEAR(300, s.fill->GetWorldRect().w, 1e-3f);
    s.ui.MoveTo({900, 625});  // past the end: clamped
    s.ui.Release({900, 625});
    EXPECT_EQ(1.0f, s.slider->value());
    // Exact comparison works because 0.25, 0.75 and 1 are exact as floats. The release at the last
    // point adds no fourth entry.
    EXPECT_EQ((std::vector<float>{0.25f, 0.75f, 1.0f}), s.changes);

    s.slider->SetValueWithoutNotify(0.5f);
    EXPECT_NEAR(200, s.fill->GetWorldRect().w, 1e-3f);
    EXPECT_EQ(3u, s.changes.size());
}

TEST(UiSlider, WholeNumbersRoundAndAFilledImageShowsTheFraction) {
    SliderScene s;
    s.fill->gameObject().GetComponent<Image>()->type = engine::ImageType::Filled;
    s.slider->SetMaxValue(10);
    s.slider->SetWholeNumbers(true);
    // (208 - 100) / 400 is 0.27, times 10 is 2.7, which rounds to 3; the image then shows 3 / 10
    // as its fill amount.
    s.ui.Tap({208, 620});  // 27 % of the way
    EXPECT_EQ(3.0f, s.slider->value());
    EXPECT_NEAR(0.3f, s.fill->gameObject().GetComponent<Image>()->fillAmount, 1e-5f);
}

TEST(UiToggle, GroupKeepsOneOnUnlessSwitchOffIsAllowed) {
    ui_test::UiWorld ui;
    auto& canvas = ui.AddCanvas("Canvas");
    auto& groupObj = ui.AddRect("Group", canvas.transform(), {0, 0, 720, 200});
    auto& group = groupObj.gameObject().AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> log;
    // Toggle i starts at x = 200 * i and is 100 wide, so a tap at {250, 50} hits toggle 1. The log
    // gets the index with + for on and - for off; i is captured by value because it changes with
    // the loop.
    for (int i = 0; i < 3; ++i) {
        auto& rt = ui.AddRect("Toggle" + std::to_string(i), groupObj.transform(), {i * 200.0f, 0, 100, 100});
        rt.gameObject().AddComponent<Image>();
        auto& t = rt.gameObject().AddComponent<engine::Toggle>();
        t.SetGroup(&group);
        t.onValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    ui.Step();
    // None was on: the group turns the first one on at start.
    EXPECT_TRUE(toggles[0]->isOn());
    // Drops anything logged while the group picked its first toggle, so the next check sees only
    // the tap.
    log.clear();

    ui.Tap({250, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ((std::vector<std::string>{"0-", "1+"}), log);

    ui.Tap({250, 50});  // the one that is on cannot be switched off
    EXPECT_TRUE(toggles[1]->isOn());

    group.allowSwitchOff = true;
    ui.Tap({250, 50});
    EXPECT_FALSE(group.AnyTogglesOn());
}

// An input field over x 100..500 and y 600..660 whose text is shown by label; ended collects the
// text that onEndEdit reports.
struct FieldScene {
    ui_test::UiWorld ui;
    engine::InputField* field = nullptr;
    engine::Text* label = nullptr;
    std::vector<std::string> ended;

    FieldScene() {
        auto& canvas = ui.AddCanvas("Canvas");
        auto& rt = ui.AddRect("Code", canvas.transform(), {100, 600, 400, 60});
        rt.gameObject().AddComponent<Image>();
        auto& textRt = ui.AddRect("Text", rt.transform(), {0, 0, 0, 0});
        textRt.Stretch();
        label = &textRt.gameObject().AddComponent<engine::Text>();
        field = &rt.gameObject().AddComponent<engine::InputField>();
        field->textComponent = label;
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        ui.Step();
    }
};

TEST(UiInputField, TakesTypedTextWhileFocusedWithinItsLimitAndContentType) {
    FieldScene s;
    s.field->contentType = engine::InputContentType::IntegerNumber;
    s.field->characterLimit = 4;

    s.ui.Type("99");  // not focused yet
    EXPECT_EQ("", s.field->text());

    s.ui.Tap({300, 630});
    ASSERT_TRUE(s.field->isFocused());
    // The letter is not a digit and the minus is not at the start, so only 1, 2 and 3 pass. The
    // next text then has room for one more character under the limit of 4.
    s.ui.Type("12a-3");
    EXPECT_EQ("123", s.field->text());
    s.ui.Type("456");
    EXPECT_EQ("1234", s.field->text());
    EXPECT_EQ("1234", s.label->text());
    s.ui.Key(engine::Key::Backspace);
    EXPECT_EQ("123", s.field->text());

    // Enter ends the edit: the focus goes, onEndEdit gets the text as it stands, and later typing
    // is ignored.
    s.ui.Key(engine::Key::Enter);
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ((std::vector<std::string>{"123"}), s.ended);
    s.ui.Type("7");
    EXPECT_EQ("123", s.field->text());
}

TEST(UiInputField, APressElsewhereEndsEditing) {
    FieldScene s;
    s.ui.Tap({300, 630});
    s.ui.Type("abc");
    // Only a press, without a release: editing already ends on the way down. The point is well
    // below the field, which starts at y 600.
    s.ui.Press({300, 100});
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ((std::vector<std::string>{"abc"}), s.ended);
}

// current is the text already in the field and typed is what gets added; limit counts code points,
// with 0 for no limit.
struct AppendCase {
    engine::InputContentType type;
    int limit;
    const char* current;
    const char* typed;
    const char* expected;
};

TEST(UiInputField, AppendFiltersByContentTypeAndCountsCodePoints) {
    using T = engine::InputContentType;
    // "中文abc" cut to 3 gives 中文a, which is three code points though seven bytes. A minus passes
    // only as the first character of the whole text, so "-12-3.4" gives -1234 and "5" plus "-6"
    // gives 56. A second decimal point is dropped, line breaks and tabs vanish from Standard text,
    // and a text already at its limit takes nothing.
    const AppendCase cases[] = {
        {T::Standard, 0, "", "Hello 世界", "Hello 世界"}, {T::Standard, 3, "", "中文abc", "中文a"},
        {T::Standard, 0, "a", "b\n\tc", "abc"},           {T::IntegerNumber, 0, "", "-12-3.4", "-1234"},
        {T::IntegerNumber, 0, "5", "-6", "56"},           {T::DecimalNumber, 0, "", "1.2.3", "1.23"},
        {T::Alphanumeric, 0, "", "ab-C_9 中", "abC9"},    {T::Standard, 2, "xy", "z", "xy"},
        {T::Standard, 0, "", "a\xff\xc3", "a"},  // broken UTF-8 is dropped
    };
    for (const AppendCase& c : cases) {
        // Names the case in a failure message, since all cases share one test.
        SCOPED_TRACE(std::string(c.current) + " + " + c.typed);
        EXPECT_EQ(c.expected, engine::InputField::Append(c.current, c.typed, c.type, c.limit));
    }
}

}  // namespace
