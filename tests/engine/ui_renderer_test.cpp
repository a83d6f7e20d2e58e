// What the interface asks of a renderer: text sizes for best fit, texture sizes, text input.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui_fixture.h"

namespace {

// Glyphs half an em wide and one em high; every texture is 200 x 100.
class FakeRenderer final : public engine::RenderBackend {
  public:
    int LoadTexture(std::string_view) override { return 7; }
    [[nodiscard]] engine::TextureInfo GetTextureInfo(int) const override { return {200, 100}; }
    [[nodiscard]] engine::Vec2 MeasureText(std::string_view text, int fontSize, bool) override {
        return {0.5f * static_cast<float>(fontSize) * static_cast<float>(text.size()),
                static_cast<float>(fontSize)};
    }
    void PollEvents(std::vector<engine::PlatformEvent>&) override {}
    void Present(const engine::DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    void SetTextInputActive(bool on) override { textInput.push_back(on); }
    std::vector<bool> textInput;
};

TEST(UiRenderer, BestFitPicksTheLargestSizeThatFitsTheBox) {
    FakeRenderer renderer;
    ui_test::UiWorld ui(&renderer);
    auto& canvas = ui.AddCanvas("Canvas");
    auto& rt = ui.AddRect("Label", canvas.transform(), {0, 0, 100, 100});
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.SetText("ABCDEFGHIJ");  // 5 x size wide
    text.fontSize = 12;
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 10;
    text.resizeTextMaxSize = 60;
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    EXPECT_EQ(20, text.FittedFontSize());  // one line as wide as the box
    text.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    EXPECT_EQ(40, text.FittedFontSize());  // two lines of 40 fit in 100
    text.SetText(std::string(200, 'W'));
    EXPECT_EQ(10, text.FittedFontSize());  // nothing fits: the minimum
    text.resizeTextForBestFit = false;
    EXPECT_EQ(12, text.FittedFontSize());
    // Preferred size is one unwrapped line at the text's own size.
    EXPECT_EQ(1200, text.preferredWidth());
    EXPECT_EQ(12, text.preferredHeight());
}

TEST(UiRenderer, ImagesUseTheTextureSize) {
    FakeRenderer renderer;
    ui_test::UiWorld ui(&renderer);
    auto& canvas = ui.AddCanvas("Canvas");
    auto& rt = ui.AddRect("Icon", canvas.transform(), {0, 0, 100, 100});
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = "Art/UI/coin.svg";
    image.preserveAspect = true;
    ui.Step();
    const auto& cmds = ui.world->lastDrawList().Commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(7, cmds[0].texture);
    EXPECT_EQ((engine::Rect{0, 25, 100, 50}), cmds[0].rect);

    image.SetNativeSize();
    EXPECT_EQ((engine::Vec2{200, 100}), rt.size());
}

TEST(UiRenderer, TextInputIsOnExactlyWhileAFieldIsFocused) {
    FakeRenderer renderer;
    ui_test::UiWorld ui(&renderer);
    auto& canvas = ui.AddCanvas("Canvas");
    auto& rt = ui.AddRect("Code", canvas.transform(), {100, 100, 300, 60});
    rt.gameObject().AddComponent<engine::Image>();
    auto& field = rt.gameObject().AddComponent<engine::InputField>();
    ui.Step();
    ui.Tap({200, 130});
    EXPECT_EQ((std::vector<bool>{true}), renderer.textInput);
    ui.Key(engine::Key::Enter);
    EXPECT_EQ((std::vector<bool>{true, false}), renderer.textInput);
    ui.Tap({200, 130});
    rt.gameObject().SetActive(false);  // hiding the page ends the text input too
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), renderer.textInput);
}

}  // namespace
