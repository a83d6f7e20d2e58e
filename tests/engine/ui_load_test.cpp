// Interface components built from a template: fields, references between them, bad values.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/ObjectSource.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/Log.h"
#include "tests/engine/ui_fixture.h"

namespace {

// The literal ends at the first closing parenthesis followed by a double quote, so neither a name
// nor a value in the template may contain that pair. Positions here are tied to the taps in the
// test: Volume spans x 100 to 500 and y 600 to 640, and B spans x 200 to 300 and y 0 to 100.
constexpr const char* kPage = R"({
  "name": "Canvas",
  "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1}],
  "children": [
    {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 600], "sizeDelta": [400, 40]},
        {"type": "Image", "color": "#202020"},
        {"type": "Slider", "fillRect": "Fill", "value": 0.5, "direction": "LeftToRight"}],
     "children": [
        {"name": "Fill", "components": [
            {"type": "RectTransform", "stretch": true},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "color": [0, 1, 0, 1]}]}]},
    {"name": "Tabs", "components": [{"type": "RectTransform", "stretch": true}, {"type": "ToggleGroup"}],
     "children": [
        {"name": "A", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
            {"type": "Image"}, {"type": "Toggle", "group": "..", "isOn": true}]},
        {"name": "B", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [200, 0], "sizeDelta": [100, 100]},
            {"type": "Image"}, {"type": "Toggle", "group": "/Tabs", "transition": "Sideways"}]}]},
    {"name": "Code", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "anchoredPosition": [0, 300], "sizeDelta": [400, 60]},
        {"type": "Image"},
        {"type": "InputField", "textComponent": "Text", "contentType": "Alphanumeric",
         "characterLimit": 6, "text": "ab-cd ef12"}],
     "children": [
        {"name": "Text", "components": [
            {"type": "RectTransform", "stretch": true},
            {"type": "Text", "fontSize": 28, "alignment": "Centre"}]}]}
  ]
})";

TEST(UiLoad, ATemplateWiresItsControlsAndReportsBadValues) {
    ui_test::UiWorld ui;
    std::string error;
    auto source = engine::ParseObjectSource(kPage, "UI/UIPage/TestPop", error);
    ASSERT_TRUE(source) << error;
    // Capture starts after parsing, so the reports checked below must come from instantiating the
    // page or from its first step.
    platform::LogCapture log;
    engine::GameObject* page = ui.world->resources().Instantiate(source);
    ASSERT_TRUE(page);
    ui.Step();

    // Unknown enumeration values are reported with the file and field, and keep the default.
    EXPECT_TRUE(log.Contains("UI/UIPage/TestPop"));
    EXPECT_TRUE(log.Contains("alignment"));
    EXPECT_TRUE(log.Contains("transition"));
    auto* label = page->transform().Find("Code/Text")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(engine::TextAnchor::UpperLeft, label->alignment);
    // A rejected alignment costs the label that one field; the font size beside it is still read.
    EXPECT_EQ(28, label->fontSize);

    auto* slider = page->transform().Find("Volume")->gameObject().GetComponent<engine::Slider>();
    // References are paths: "Fill" is looked up from the slider's own object, ".." is the parent
    // of A, and "/Tabs" starts at the page's root.
    ASSERT_EQ(page->transform().Find("Volume/Fill")->gameObject().GetComponent<engine::RectTransform>(),
              slider->fillRect);
    EXPECT_EQ(0.5f, slider->value());
    // The tap lands 300 units into a bar 400 wide, and 300 / 400 gives the 0.75 expected next.
    ui.Tap({400, 620});
    EXPECT_NEAR(0.75f, slider->value(), 1e-5f);
    ui.Step();
    // Without this flag the loop would pass when the list holds no horizontal fill at all.
    bool sawFill = false;
    const engine::DrawList& list = ui.world->lastDrawList();
    for (const auto& c : list.Commands())
        if (list.FillOf(c).kind == engine::FillKind::Horizontal) {
            sawFill = true;
            EXPECT_NEAR(0.75f, list.FillOf(c).amount, 1e-5f);
            EXPECT_EQ(101, c.group);
        }
    EXPECT_TRUE(sawFill);

    auto* a = page->transform().Find("Tabs/A")->gameObject().GetComponent<engine::Toggle>();
    auto* b = page->transform().Find("Tabs/B")->gameObject().GetComponent<engine::Toggle>();
    // Checked first because two missing groups would also compare equal. A finds the group by a
    // relative path and B by an absolute one.
    ASSERT_TRUE(a->group());
    EXPECT_EQ(a->group(), b->group());
    // The point is inside B. A was on from the template, so it goes off through the shared group,
    // not through a tap of its own.
    ui.Tap({250, 50});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());

    auto* field = page->transform().Find("Code")->gameObject().GetComponent<engine::InputField>();
    // Alphanumeric drops the hyphen and the space from "ab-cd ef12", leaving "abcdef12". The limit
    // of 6 then keeps "abcdef"; cutting first would have left "abcde".
    EXPECT_EQ("abcdef", field->text());  // filtered and cut when read
    EXPECT_EQ(label, field->textComponent);
}

}  // namespace
