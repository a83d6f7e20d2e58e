// Registration of the interface components and the fields each reads from scene and
// template files. Listeners are wired by code, never by data.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/Json.h"

namespace engine {

namespace {

// Shared by the text alignment and the layout groups' child alignment. The names follow the order
// of the TextAnchor enumerators, and Enum is given no other mapping from name to value, so a
// change to one order needs the same change in the other.
constexpr std::array<std::string_view, 9> kTextAnchors{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};

Vec2 ReadVec2(const ComponentReader& r, std::string_view key, Vec2 fallback) {
    return r.Vec2(key, fallback);
}

}  // namespace

// Reads the plain fields first, then the two shorthands that rewrite them: stretch, and after it
// the offsets. Each field is passed as its own fallback, so a key left out of the file keeps the
// value the component already has; the other Load methods use the same pattern.
void RectTransform::Load(ComponentReader& r) {
    anchorMin_ = ReadVec2(r, "anchorMin", anchorMin_);
    anchorMax_ = ReadVec2(r, "anchorMax", anchorMax_);
    pivot_ = ReadVec2(r, "pivot", pivot_);
    sizeDelta_ = ReadVec2(r, "sizeDelta", sizeDelta_);
    if (r.Has("anchoredPosition")) SetAnchoredPositionField(ReadVec2(r, "anchoredPosition", {}));
    // Fills the parent and overrides any anchors, size and position read above, while the pivot
    // stays. Offsets still apply afterwards and can inset the result: offsetMin [10, 10] with
    // offsetMax [-10, -10] gives a sizeDelta of -20 on both axes.
    if (r.Bool("stretch", false)) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
        SetAnchoredPositionField({0, 0});
    }
    // Offsets from the anchor corners, as the editor shows stretched rects.
    if (r.Has("offsetMin") || r.Has("offsetMax")) {
        const Vec2 ap = anchoredPosition_;
        // The corners that the current position, size and pivot describe, used for whichever
        // offset is missing. With position 0, size 100 and pivot 0.5 they are -50 and 50.
        const Vec2 curMin{ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
        const Vec2 curMax{ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
        const Vec2 mn = ReadVec2(r, "offsetMin", curMin);
        const Vec2 mx = ReadVec2(r, "offsetMax", curMax);
        // Reverses the computation of the corners. If the file moves the lower corner from -50 to
        // -30 and leaves the upper at 50, the size becomes 80 and the position -30 + 80 * 0.5 =
        // 10. The pivot must already be loaded at this point.
        sizeDelta_ = mx - mn;
        SetAnchoredPositionField({mn.x + sizeDelta_.x * pivot_.x, mn.y + sizeDelta_.y * pivot_.y});
    }
    // The anchors, pivot and size are stored directly above, so the revision is raised here for
    // the load as a whole.
    ++revision_;
}

void Canvas::Load(ComponentReader& r) {
    sortingOrder = r.Int("sortingOrder", sortingOrder);
    overrideSorting = r.Bool("overrideSorting", overrideSorting);
    renderMode = r.Enum(
        "renderMode",
        std::array<std::string_view, 3>{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}, renderMode);
    planeDistance = r.Float("planeDistance", planeDistance);
}

// Alpha goes through its setter, while the flags are stored directly. Controls below need no
// notice of a changed interactable flag, as Selectable::Update works out its state again each time
// it runs.
void CanvasGroup::Load(ComponentReader& r) {
    SetAlpha(r.Float("alpha", alpha));
    interactable = r.Bool("interactable", interactable);
    blocksRaycasts = r.Bool("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = r.Bool("ignoreParentGroups", ignoreParentGroups);
}

// The part shared by Image, RawImage and Text, whose Load methods call it first. The fallback
// colour is whatever the constructor left, which for Text is dark grey.
void Graphic::LoadGraphic(ComponentReader& r) {
    color = r.Color("color", color);
    raycastTarget = r.Bool("raycastTarget", raycastTarget);
}

void Image::Load(ComponentReader& r) {
    LoadGraphic(r);
    sprite = r.String("sprite", sprite);
    // "type" names the component itself in the file.
    type = r.Enum("imageType", std::array<std::string_view, 4>{"Simple", "Sliced", "Tiled", "Filled"}, type);
    fillMethod = r.Enum(
        "fillMethod",
        std::array<std::string_view, 5>{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"},
        fillMethod);
    fillOrigin = r.Int("fillOrigin", fillOrigin);
    // For a Filled image that serves as a slider's fillRect this is a starting value:
    // Slider::OnEnable replaces it with the slider's own fraction.
    SetFillAmount(r.Float("fillAmount", fillAmount));
    fillClockwise = r.Bool("fillClockwise", fillClockwise);
    preserveAspect = r.Bool("preserveAspect", preserveAspect);
}

void RawImage::Load(ComponentReader& r) {
    LoadGraphic(r);
    texture = r.String("texture", texture);
    if (r.Has("uvRect")) {
        const std::vector<float> uv = r.FloatList("uvRect");
        // A list of any other length is reported and leaves uvRect as it was, so a short list is
        // never indexed past its end.
        if (uv.size() == 4)
            uvRect = {uv[0], uv[1], uv[2], uv[3]};
        else
            r.Error("uvRect", "expected [x, y, w, h]");
    }
}

void Text::Load(ComponentReader& r) {
    LoadGraphic(r);
    text_ = r.String("text", text_);
    font = r.String("font", font);
    fontSize = r.Int("fontSize", fontSize);
    fontStyle = r.Enum(
        "fontStyle", std::array<std::string_view, 4>{"Normal", "Bold", "Italic", "BoldAndItalic"}, fontStyle);
    alignment = r.Enum("alignment", kTextAnchors, alignment);
    lineSpacing = r.Float("lineSpacing", lineSpacing);
    supportRichText = r.Bool("supportRichText", supportRichText);
    horizontalOverflow =
        r.Enum("horizontalOverflow", std::array<std::string_view, 2>{"Wrap", "Overflow"}, horizontalOverflow);
    verticalOverflow =
        r.Enum("verticalOverflow", std::array<std::string_view, 2>{"Truncate", "Overflow"}, verticalOverflow);
    resizeTextForBestFit = r.Bool("resizeTextForBestFit", resizeTextForBestFit);
    resizeTextMinSize = r.Int("resizeTextMinSize", resizeTextMinSize);
    resizeTextMaxSize = r.Int("resizeTextMaxSize", resizeTextMaxSize);
    // While this colour has no alpha, as by default, an enabled Outline component on the same
    // object supplies the outline.
    outlineColor = r.Color("outlineColor", outlineColor);
    // A size of 0 or below is reported and replaced by 14, the same default the class declares.
    // The best-fit limits need no such check here, because FittedFontSize raises its lower bound
    // to at least 1.
    if (fontSize < 1) {
        r.Error("fontSize", "must be at least 1");
        fontSize = 14;
    }
}

void Outline::Load(ComponentReader& r) {
    effectColor = r.Color("effectColor", effectColor);
    effectDistance = r.Vec2("effectDistance", effectDistance);
}

void Mask::Load(ComponentReader& r) {
    showMaskGraphic = r.Bool("showMaskGraphic", showMaskGraphic);
}

// Reads what the press controls have in common; each derived Load calls it before its own keys.
// The flag is stored directly instead of through SetInteractable, so no tint is applied during
// loading. OnEnable applies the first one.
void Selectable::LoadSelectable(ComponentReader& r) {
    interactable_ = r.Bool("interactable", interactable_);
    // One word in the file sets both feedback flags. Without the key, or with an unknown word,
    // both flags keep their values, and the unknown word is also reported.
    if (r.Has("transition")) {
        const std::string t = r.String("transition");
        if (t == "None") {
            colorTint = scalePunch = false;
        } else if (t == "ColorTint") {
            colorTint = true;
            scalePunch = false;
        } else if (t == "Scale") {
            colorTint = false;
            scalePunch = true;
        } else if (t == "ColorTintAndScale") {
            colorTint = scalePunch = true;
        } else {
            r.Error("transition", "unknown value \"" + t + "\"");
        }
    }
    colors.normalColor = r.Color("normalColor", colors.normalColor);
    colors.pressedColor = r.Color("pressedColor", colors.pressedColor);
    colors.disabledColor = r.Color("disabledColor", colors.disabledColor);
    colors.colorMultiplier = r.Float("colorMultiplier", colors.colorMultiplier);
    pressedScale = r.Float("pressedScale", pressedScale);
    // Zero or a negative number is accepted and makes Update use a step of 1 instead of dividing
    // by the duration.
    scaleDuration = r.Float("scaleDuration", scaleDuration);
    // Without this key the pointer stays null, and Target() then looks for a Graphic on the
    // control's own object.
    if (r.Has("targetGraphic")) r.ComponentRef<Graphic>("targetGraphic", targetGraphic);
}

void Button::Load(ComponentReader& r) {
    LoadSelectable(r);
}

void Toggle::Load(ComponentReader& r) {
    LoadSelectable(r);
    // Stored without the group rules and without an event, since the group may not know this
    // toggle yet. Toggle::Start settles a clash between several toggles that are on.
    isOn_ = r.Bool("isOn", isOn_);
    if (r.Has("graphic")) r.ComponentRef<Graphic>("graphic", graphic);
    // Writes the pointer straight into group_, bypassing SetGroup, so the group does not list this
    // toggle until OnEnable registers it.
    if (r.Has("group")) r.ComponentRef<ToggleGroup>("group", group_);
}

void ToggleGroup::Load(ComponentReader& r) {
    // When false, the group's Start turns on its first active toggle if no active one is on.
    allowSwitchOff = r.Bool("allowSwitchOff", allowSwitchOff);
}

void Slider::Load(ComponentReader& r) {
    LoadSelectable(r);
    minValue_ = r.Float("minValue", minValue_);
    maxValue_ = r.Float("maxValue", maxValue_);
    wholeNumbers_ = r.Bool("wholeNumbers", wholeNumbers_);
    // Must follow the limits and the whole-number flag, because ClampValue uses all three. For
    // limits 0 to 10, whole numbers and a value of 12.4 the result is 10; read before the limits,
    // it would be cut to the default maximum of 1. Without a value key, the current value is still
    // brought into the new range.
    value_ = ClampValue(r.Float("value", value_));
    direction_ =
        r.Enum("direction",
               std::array<std::string_view, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"},
               direction_);
    // The rects are not moved here; OnEnable places them once it has clamped the value again.
    if (r.Has("fillRect")) r.ComponentRef<RectTransform>("fillRect", fillRect);
    if (r.Has("handleRect")) r.ComponentRef<RectTransform>("handleRect", handleRect);
}

void Dropdown::Load(ComponentReader& r) {
    LoadSelectable(r);
    // Adds to options_ instead of replacing it, so a second load on the same component would
    // append its entries after the first ones. Each string is moved out of the list, which is not
    // used again.
    for (std::string& t : r.StringList("options")) options_.push_back({std::move(t), {}});
    value_ = r.Int("value", value_);
    // Comes after the options because it depends on their count. With three options a value of 3
    // falls back to 0, silently. With no options the value is 0 as well, although no entry exists
    // at that index, so code that uses it as an index must check the list first.
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) value_ = 0;
    if (r.Has("captionText")) r.ComponentRef<Text>("captionText", captionText);
    if (r.Has("captionImage")) r.ComponentRef<Image>("captionImage", captionImage);
    itemHeight = r.Float("itemHeight", itemHeight);
    itemFontSize = r.Int("itemFontSize", itemFontSize);
    listColor = r.Color("listColor", listColor);
    itemTextColor = r.Color("itemTextColor", itemTextColor);
}

void InputField::Load(ComponentReader& r) {
    LoadSelectable(r);
    characterLimit = r.Int("characterLimit", characterLimit);
    // A negative limit is reported and becomes 0 before Append receives it.
    if (characterLimit < 0) {
        r.Error("characterLimit", "must not be negative");
        characterLimit = 0;
    }
    contentType =
        r.Enum("contentType",
               std::array<std::string_view, 4>{"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"},
               contentType);
    // The initial text is built by Append from an empty start, with the content type and the limit
    // as arguments, so both must be loaded before it. No fallback is passed here, so text already
    // in the component is not kept when the key is missing.
    text_ = Append({}, r.String("text"), contentType, characterLimit);
    if (r.Has("textComponent")) r.ComponentRef<Text>("textComponent", textComponent);
    if (r.Has("placeholder")) r.ComponentRef<Graphic>("placeholder", placeholder);
    caretColor = r.Color("caretColor", caretColor);
    caretWidth = r.Float("caretWidth", caretWidth);
    caretBlinkRate = r.Float("caretBlinkRate", caretBlinkRate);
}

void ScrollRect::Load(ComponentReader& r) {
    // Both references are optional; without its key a pointer keeps the value it had.
    if (r.Has("content")) r.ComponentRef<RectTransform>("content", content);
    if (r.Has("viewport")) r.ComponentRef<RectTransform>("viewport", viewport);
    horizontal = r.Bool("horizontal", horizontal);
    vertical = r.Bool("vertical", vertical);
    movementType = r.Enum(
        "movementType", std::array<std::string_view, 3>{"Unrestricted", "Elastic", "Clamped"}, movementType);
    inertia = r.Bool("inertia", inertia);
    decelerationRate = r.Float("decelerationRate", decelerationRate);
}

void LayoutElement::Load(ComponentReader& r) {
    ignoreLayout = r.Bool("ignoreLayout", ignoreLayout);
    preferredWidth = r.Float("preferredWidth", preferredWidth);
    preferredHeight = r.Float("preferredHeight", preferredHeight);
}

// Common to the row, column and grid layouts, whose Load methods call it before their own keys.
void LayoutGroup::LoadGroup(ComponentReader& r) {
    if (r.Has("padding")) {
        const std::vector<float> p = r.FloatList("padding");
        // All four sides are required, in the order left, right, top, bottom. A shorter form such
        // as a single number for every side is reported and leaves the padding unchanged.
        if (p.size() == 4)
            padding = {p[0], p[1], p[2], p[3]};
        else
            r.Error("padding", "expected [left, right, top, bottom]");
    }
    childAlignment = r.Enum("childAlignment", kTextAnchors, childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Load(ComponentReader& r) {
    LoadGroup(r);
    // A single number, because these groups place their children along one axis; the grid reads a
    // pair instead.
    spacing = r.Float("spacing", spacing);
    childControlWidth = r.Bool("childControlWidth", childControlWidth);
    childControlHeight = r.Bool("childControlHeight", childControlHeight);
    childForceExpandWidth = r.Bool("childForceExpandWidth", childForceExpandWidth);
    childForceExpandHeight = r.Bool("childForceExpandHeight", childForceExpandHeight);
    reverseArrangement = r.Bool("reverseArrangement", reverseArrangement);
}

void GridLayoutGroup::Load(ComponentReader& r) {
    LoadGroup(r);
    cellSize = r.Vec2("cellSize", cellSize);
    spacing = r.Vec2("spacing", spacing);
    startAxis = r.Enum("startAxis", std::array<std::string_view, 2>{"Horizontal", "Vertical"}, startAxis);
    constraint =
        r.Enum("constraint", std::array<std::string_view, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"},
               constraint);
    constraintCount = r.Int("constraintCount", constraintCount);
    // Checked whatever the constraint is, even Flexible, so the count is at least 1 after loading
    // and can serve as a divisor.
    if (constraintCount < 1) {
        r.Error("constraintCount", "must be at least 1");
        constraintCount = 1;
    }
}

void ContentSizeFitter::Load(ComponentReader& r) {
    // One list for both axes, so width and height accept the same words.
    constexpr std::array<std::string_view, 3> kModes{"Unconstrained", "MinSize", "PreferredSize"};
    horizontalFit = r.Enum("horizontalFit", kModes, horizontalFit);
    verticalFit = r.Enum("verticalFit", kModes, verticalFit);
}

// Ties each name used in the data files to its class. The strings are part of the file format:
// renaming one breaks the files that use it, while the class itself can be renamed freely. The
// registry must be filled before a file naming these components is loaded. A new component needs a
// line here as well as its Load method. Shared bases such as Graphic and LayoutGroup have no
// entry, so a file cannot name them as a component.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<EventSystem>("EventSystem");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Text>("Text");
    registry.Register<Outline>("Outline");
    registry.Register<Mask>("Mask");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<InputField>("InputField");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<LayoutElement>("LayoutElement");
}

}  // namespace engine
