#pragma once
// Interface text: UTF-8 string, size, style, nine-way alignment, wrapping, outline and best fit.
// Measurements come from the renderer; without one they are estimated from the glyph count.

#include <string>
#include <string_view>

#include "engine/render/Backend.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string font;  // font name from the data; the back end has one font family
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;  // markup tags are removed before drawing
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Color outlineColor = Color::Clear();  // a > 0 draws an outline (an Outline component also sets it)

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The text as drawn (markup removed when rich text is on).
    [[nodiscard]] std::string shownText() const;
    [[nodiscard]] bool bold() const {
        return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    }

    // Size the text wants at its font size: the widest line, and all lines (no wrapping).
    [[nodiscard]] float preferredWidth() const;
    [[nodiscard]] float preferredHeight() const;
    // Font size after best fit for the current rect (fontSize when best fit is off).
    [[nodiscard]] int FittedFontSize() const;

    void Load(ComponentReader& reader) override;

  protected:
    void Populate(DrawList& list, const UiDrawContext& ctx) override;

  private:
    [[nodiscard]] Vec2 Measure(std::string_view line, int size) const;
    // Height of the text wrapped into `width` at `size`.
    [[nodiscard]] float WrappedHeight(const std::string& text, float width, int size) const;
    [[nodiscard]] bool Fits(const std::string& text, Vec2 box, int size) const;

    std::string text_;
};

// Outline effect on a Text of the same object: its colour becomes the text's outline colour.
class Outline final : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};

    void Load(ComponentReader& reader) override;
};

[[nodiscard]] TextAlignH HorizontalOf(TextAnchor a);
[[nodiscard]] TextAlignV VerticalOf(TextAnchor a);
// Removes <b>, <i>, <color=..>, <size=..> and their closing tags.
[[nodiscard]] std::string StripRichText(std::string_view text);
// Number of UTF-8 code points.
[[nodiscard]] int Utf8Length(std::string_view text);

}  // namespace engine
