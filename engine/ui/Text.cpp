/*
 * Measures text, picks a font size for it and queues it for drawing. Markup is stripped first, so
 * sizes are taken from the same string that is drawn. Measure is the base for the preferred sizes
 * and for Fits, which FittedFontSize calls while searching for the best size. Populate then scales
 * that size to the screen and adds one text command, with alignment and outline, to the draw list.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kLineHeightFactor = 1.15f;  // line height over font size, when estimating

// Estimated width of a glyph: Latin about half an em, CJK and other wide scripts a full em.
float EstimateWidth(std::string_view line, int size) {
    float w = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length of the sequence: 110xxxxx is two bytes, 1110xxxx three
        // and 11110xxx four. A stray continuation byte counts as one, so the loop still moves on.
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // At size 20 an ASCII character adds 11 and any multi-byte character adds 20.
        w += (b < 0x80 ? 0.55f : 1.0f) * static_cast<float>(size);
        i += static_cast<std::size_t>(len);
    }
    return w;
}

// The views point into the caller's buffer, which must outlive them; callers therefore hold
// shownText() in a local first. Empty text gives one empty line, and a trailing newline gives an
// empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

// Takes the part between the angle brackets. One leading slash and anything from '=' on are
// dropped, so "/color" and "color=red" both match. The comparison is exact and case-sensitive.
bool IsRichTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find('='));
    return name == "b" || name == "i" || name == "color" || name == "size" || name == "material";
}

}  // namespace

int Utf8Length(std::string_view text) {
    int n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts the code
    // points.
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            // Unknown or unclosed tags stay as text. In "1 < 2 <b>x</b>" the first '<' pairs with
            // the '>' of "<b>", fails the name test and is copied alone, and the real tags are
            // then removed, leaving "1 < 2 x".
            if (close != std::string_view::npos && IsRichTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

TextAlignH HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlignH::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlignH::Right;
        default:
            return TextAlignH::Center;
    }
}

TextAlignV VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return TextAlignV::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextAlignV::Bottom;
        default:
            return TextAlignV::Middle;
    }
}

std::string Text::shownText() const {
    return supportRichText ? StripRichText(text_) : text_;
}

Vec2 Text::Measure(std::string_view line, int size) const {
    if (RenderBackend* renderer = world().renderer()) {
        // An empty line still needs a height, so a space is measured in its place and its width is
        // then dropped.
        Vec2 m = renderer->MeasureText(line.empty() ? std::string_view(" ") : line, size, bold());
        if (line.empty()) m.x = 0;
        m.y *= lineSpacing;
        return m;
    }
    return {EstimateWidth(line, size), static_cast<float>(size) * kLineHeightFactor * lineSpacing};
}

float Text::preferredWidth() const {
    const std::string shown = shownText();
    float w = 0;
    for (std::string_view line : SplitLines(shown)) w = std::max(w, Measure(line, fontSize).x);
    return w;
}

float Text::preferredHeight() const {
    const std::string shown = shownText();
    float h = 0;
    for (std::string_view line : SplitLines(shown)) h += Measure(line, fontSize).y;
    return h;
}

float Text::WrappedHeight(const std::string& text, float width, int size) const {
    float h = 0;
    for (std::string_view line : SplitLines(text)) {
        const Vec2 m = Measure(line, size);
        const float rows = width > 0 ? std::max(1.0f, std::ceil(m.x / width)) : 1.0f;
        h += rows * m.y;
    }
    return h;
}

bool Text::Fits(const std::string& text, Vec2 box, int size) const {
    if (horizontalOverflow == HorizontalWrapMode::Wrap) return WrappedHeight(text, box.x, size) <= box.y;
    float w = 0, h = 0;
    for (std::string_view line : SplitLines(text)) {
        const Vec2 m = Measure(line, size);
        w = std::max(w, m.x);
        h += m.y;
    }
    return w <= box.x && h <= box.y;
}

int Text::FittedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return fontSize;
    const Vec2 box = rt->size();
    const std::string shown = shownText();
    // The lower bound is at least 1, and if the minimum exceeds the maximum both ends start at the
    // maximum.
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
    int hi = std::max(lo, resizeTextMaxSize);
    if (Fits(shown, box, hi)) return hi;
    // Largest size that fits; the minimum when none does.
    while (lo < hi) {
        // Rounding up is what ends the search. With lo 10 and hi 11, rounding down would test 10
        // again and again whenever it fits.
        const int mid = (lo + hi + 1) / 2;
        if (Fits(shown, box, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void Text::Populate(DrawList& list, const UiDrawContext& ctx) {
    if (text_.empty()) return;
    const Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    // Best fit works in the unscaled units of the rect, so the scale is applied to its result. The
    // absolute value keeps a mirrored object from getting a negative font size.
    const float scale = std::fabs(transform().lossyScale().y);
    const int size = static_cast<int>(std::lround(static_cast<float>(FittedFontSize()) * scale));
    if (size <= 0) return;

    DrawText style;
    style.fontSize = size;
    style.bold = bold();
    style.alignH = HorizontalOf(alignment);
    style.alignV = VerticalOf(alignment);
    style.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    Color outline = outlineColor;
    // The text's own outline colour wins; the Outline component is consulted when that colour has
    // no alpha.
    if (outline.a <= 0)
        if (const auto* o = gameObject().GetComponent<Outline>(); o && o->enabled()) outline = o->effectColor;
    style.outlineColor = WithAlpha(outline, ctx.alpha * rendererAlpha());
    list.AddText(MakeCommand(DrawKind::Text, ctx, worldRect(), c), shownText(), style);
}

}  // namespace engine
