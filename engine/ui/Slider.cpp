/*
 * Keeps a number between two limits and converts it to and from a position along one axis. A press
 * or drag goes through UpdateDrag, which turns the pointer into a 0 to 1 fraction, and on through
 * SetNormalizedValue to Set, the common path for value changes after loading. Set limits the
 * value, moves the fill and handle, and then tells the listeners, so they see visuals that are
 * already up to date.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Rect a child rect moves in: its parent's, or the slider's own.
Rect ContainerRect(const RectTransform* child, const RectTransform& fallback) {
    // A null child, a child without a parent and a parent without a RectTransform all end at the
    // fallback rect.
    if (child && child->transform().parent())
        if (const auto* p = child->transform().parent()->gameObject().GetComponent<RectTransform>())
            return p->GetWorldRect();
    return fallback.GetWorldRect();
}

}  // namespace

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // std::clamp would pass NaN through, and NaN never equals itself, so Set would see a change on
    // each call.
    if (std::isnan(v)) v = minValue_;
    // The limits may be given in reverse order, while std::clamp needs the lower one first.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero when both limits are equal.
    if (std::fabs(maxValue_ - minValue_) < 1e-12f) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(minValue_, maxValue_, Clamp01(t)));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet its fraction can still move: value 5 in
    // 0 to 10 is at 0.5, but in 2 to 10 it is at 0.375.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (fillRect) {
        auto* image = fillRect->gameObject().GetComponent<Image>();
        if (image && image->type == ImageType::Filled) {
            image->SetFillAmount(t);
        } else {
            Vec2 min = fillRect->anchorMin();
            Vec2 max = fillRect->anchorMax();
            // The fill grows from the start edge of the direction. At t = 0.25 it spans 0 to 0.25,
            // or 0.75 to 1 when reversed. The other axis keeps its anchors.
            AxisOf(min, a) = reversed() ? 1 - t : 0;
            AxisOf(max, a) = reversed() ? 1 : t;
            fillRect->SetAnchors(min, max);
        }
    }
    if (handleRect) {
        Vec2 min = handleRect->anchorMin();
        Vec2 max = handleRect->anchorMax();
        AxisOf(min, a) = AxisOf(max, a) = reversed() ? 1 - t : t;
        handleRect->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(Vec2 screen) {
    const auto* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const Rect r = handleRect ? ContainerRect(handleRect, *self) : ContainerRect(fillRect, *self);
    const int a = axis();
    const float size = a == 0 ? r.w : r.h;
    if (size <= 0) return;
    const float start = a == 0 ? r.x : r.y;
    // For a container at x 100 and 200 wide, pointer 160 with a grab offset of 10 gives (150 -
    // 100) / 200 = 0.25, which becomes 0.75 when reversed.
    float t = Clamp01((Along(screen - dragOffset_, a) - start) / size);
    if (reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& ev) {
    Selectable::OnPointerDown(ev);
    if (!IsInteractable()) return;
    dragOffset_ = {};
    // Grabbing the handle keeps it where it was grabbed instead of jumping to the pointer.
    if (handleRect) {
        const Rect h = handleRect->GetWorldRect();
        if (h.Contains(ev.position)) dragOffset_ = ev.position - h.Center();
    }
    UpdateDrag(ev.position);
}

void Slider::OnPointerDrag(const PointerEvent& ev) {
    // The pressed check ignores a drag whose press was refused or was cancelled by
    // SetInteractable(false).
    if (!IsInteractable() || !isPressed()) return;
    UpdateDrag(ev.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so enabling the slider raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

}  // namespace engine
