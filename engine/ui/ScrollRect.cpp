/*
 * Scrolls content inside a view by dragging and inertia, comparing world rectangles and turning
 * each shift into anchored units through the parent's scale. Drags come from pointer events on
 * this object, or from LateUpdate, which watches a press on a descendant and takes it over past
 * the threshold. Both paths use DragTo, which moves the content and builds the velocity that
 * LateUpdate spends once the drag ends.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr float kStopSpeed = 1;  // canvas units per second below which inertia ends

// Allowed shift range of content [c0, c1] in view [v0, v1]; content smaller than the view
// stays pinned to the view's start (left, or top when `pinEnd`).
void ShiftRange(float c0, float c1, float v0, float v1, bool pinEnd, float& lo, float& hi) {
    // Content 0 to 300 in view 0 to 100 may shift from -200 to 0, so neither edge comes inside the
    // view.
    if (c1 - c0 >= v1 - v0) {
        lo = v1 - c1;
        hi = v0 - c0;
    } else {
        // Equal limits leave a single legal shift: content 0 to 40 in view 0 to 100 gets 60 when
        // pinned to the end, otherwise 0.
        lo = hi = pinEnd ? v1 - c1 : v0 - c0;
    }
}

float Normalized1D(float c0, float c1, float v0, float v1) {
    const float cs = c1 - c0, vs = v1 - v0;
    // Content that fits has no scroll range, and equal sizes would divide by zero below, so the
    // result is just one end or the other.
    if (cs <= vs) return v0 > c0 ? 1.0f : 0.0f;
    return (v0 - c0) / (cs - vs);
}

}  // namespace

Rect ScrollRect::ViewRect() const {
    if (viewport) return viewport->GetWorldRect();
    if (const auto* rt = gameObject().GetComponent<RectTransform>()) return rt->GetWorldRect();
    return {};
}

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    const Rect c = content->GetWorldRect();
    const Rect v = ViewRect();
    return {Normalized1D(c.x, c.x + c.w, v.x, v.x + v.w), Normalized1D(c.y, c.y + c.h, v.y, v.y + v.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    const Rect c = content->GetWorldRect();
    const Rect v = ViewRect();
    // Inverts Normalized1D: with 200 units of overflow, 0.25 puts the content's start 50 before
    // the view's. An axis on which the content fits is not moved.
    Vec2 d;
    if (c.w > v.w) d.x = (v.x - Clamp01(p.x) * (c.w - v.w)) - c.x;
    if (c.h > v.h) d.y = (v.y - Clamp01(p.y) * (c.h - v.h)) - c.y;
    const Vec3 s = content->transform().parent() ? content->transform().parent()->lossyScale() : Vec3::One();
    content->SetAnchoredPosition(content->anchoredPosition() +
                                 Vec2{s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0});
    velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

Vec2 ScrollRect::ClampOffset() const {
    if (!content || movementType == ScrollMovementType::Unrestricted) return {};
    const Rect c = content->GetWorldRect();
    const Rect v = ViewRect();
    float lo = 0, hi = 0;
    Vec2 out;
    ShiftRange(c.x, c.x + c.w, v.x, v.x + v.w, false, lo, hi);
    // Zero clamped into the legal range is the smallest correcting shift. Content 10 to 310 in
    // view 0 to 100 has range -210 to -10, giving -10.
    out.x = std::clamp(0.0f, lo, hi);
    ShiftRange(c.y, c.y + c.h, v.y, v.y + v.h, true, lo, hi);
    out.y = std::clamp(0.0f, lo, hi);
    return out;
}

Vec2 ScrollRect::MoveContent(Vec2 delta) {
    if (!content) return {};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (movementType != ScrollMovementType::Unrestricted) {
        const Rect c = content->GetWorldRect();
        const Rect v = ViewRect();
        float lo = 0, hi = 0;
        ShiftRange(c.x, c.x + c.w, v.x, v.x + v.w, false, lo, hi);
        // The range is widened to include zero, so content already out of bounds is not snapped
        // back by a drag. With limits -210 and -10, a delta of 5 becomes 0 while -5 passes
        // unchanged.
        if (horizontal) delta.x = std::clamp(delta.x, std::min(lo, 0.0f), std::max(hi, 0.0f));
        ShiftRange(c.y, c.y + c.h, v.y, v.y + v.h, true, lo, hi);
        if (vertical) delta.y = std::clamp(delta.y, std::min(lo, 0.0f), std::max(hi, 0.0f));
    }
    if (delta.x == 0 && delta.y == 0) return {};
    const Vec3 s = content->transform().parent() ? content->transform().parent()->lossyScale() : Vec3::One();
    const Vec2 local{s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0};
    content->SetAnchoredPosition(content->anchoredPosition() + local);
    return delta;
}

void ScrollRect::BeginDrag(Vec2 screen) {
    dragging_ = true;
    lastScreen_ = screen;
    velocity_ = {};
}

void ScrollRect::DragTo(Vec2 screen) {
    if (!dragging_) return;
    const Vec2 moved = MoveContent(screen - lastScreen_);
    // Advances even when an edge stopped the content, so reversing the pointer moves it at once
    // rather than after retracing the overshoot.
    lastScreen_ = screen;
    const float dt = world().time().unscaledDeltaTime;
    if (dt > 0) {
        const Vec2 v = moved / dt;
        // Smooths the velocity over several frames: a 0.02 s frame contributes a fifth of the new
        // value. The cap at 1 prevents overshooting it on long frames.
        const float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (v - velocity_) * k;
    }
}

void ScrollRect::EndDrag() {
    dragging_ = false;
    childPress_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnPointerDown(const PointerEvent& ev) {
    BeginDrag(ev.position);
}
void ScrollRect::OnPointerDrag(const PointerEvent& ev) {
    DragTo(ev.position);
}
void ScrollRect::OnPointerUp(const PointerEvent&) {
    EndDrag();
}

void ScrollRect::LateUpdate() {
    Input& input = world().input();
    // A press on a control inside the content becomes a scroll once it has moved far enough.
    GameObject* pressed = input.pressedObject();
    // This object itself is excluded because a press on it already arrives through OnPointerDown.
    const bool insidePress =
        pressed && pressed != &gameObject() && pressed->transform().IsChildOf(transform());
    if (insidePress && input.GetMouseButtonDown(0)) {
        childPress_ = true;
        pressScreen_ = input.mousePosition();
    }
    if (childPress_) {
        if (!insidePress || !input.GetMouseButton(0)) {
            EndDrag();
        } else {
            const Vec2 pos = input.mousePosition();
            const Vec2 d = pos - pressScreen_;
            if (!dragging_ && ((horizontal && std::fabs(d.x) > dragThreshold) ||
                               (vertical && std::fabs(d.y) > dragThreshold))) {
                // Starts from the original press point, so the DragTo below also applies the
                // distance spent crossing the threshold.
                BeginDrag(pressScreen_);
                GetUiState(world()).pressTakenByScroll = true;
            }
            DragTo(pos);
        }
    }

    const float dt = world().time().unscaledDeltaTime;
    if (!dragging_ && content) {
        if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed
            // of 1000 falls to 135 after one second.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            if (std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0;
            if (std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0;
            const Vec2 want = velocity_ * dt;
            const Vec2 moved = MoveContent(want);
            // Stopped by an edge on that axis.
            if (moved.x != want.x) velocity_.x = 0;
            if (moved.y != want.y) velocity_.y = 0;
        }
        // Also runs without inertia, catching content left out of bounds by something other than
        // scrolling, such as a resize.
        const Vec2 back = ClampOffset();
        if (back.x != 0 || back.y != 0) {
            const Vec3 s =
                content->transform().parent() ? content->transform().parent()->lossyScale() : Vec3::One();
            content->SetAnchoredPosition(content->anchoredPosition() +
                                         Vec2{s.x != 0 ? back.x / s.x : 0, s.y != 0 ? back.y / s.y : 0});
        }
    }

    const Vec2 now = normalizedPosition();
    if (!(now == lastNormalized_)) {
        const bool first = lastNormalized_.x < 0;
        lastNormalized_ = now;
        if (!first) onValueChanged.Invoke(now);
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    childPress_ = false;
    velocity_ = {};
}

}  // namespace engine
