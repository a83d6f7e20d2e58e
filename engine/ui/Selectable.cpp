/*
 * Turns pointer presses and the interactable flags into one selection state and shows it. Pointer
 * events set or clear pressed_, currentState ranks Disabled above Pressed, and ApplyTransition
 * maps the result to a tint on the target graphic. Update repeats the tint and moves the scale
 * punch towards its goal step by step. Button acts on a click after asking ClickCounts, which also
 * rejects a press that a scroll took over.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Alpha is multiplied too, so an alpha of 0.5 with a multiplier of 2 comes out as 1.
Color Scaled(Color c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && ResolveUiChain(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    return targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // Cleared before the interactable check, so that a scroll during an earlier press cannot
    // cancel the click of this one.
    GetUiState(world()).pressTakenByScroll = false;
    if (!IsInteractable()) return;
    if (!pressed_) baseScale_ = transform().localScale();
    pressed_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTransition();
}

bool Selectable::ClickCounts() const {
    return IsInteractable() && !GetUiState(world()).pressTakenByScroll;
}

void Selectable::ApplyTransition() {
    if (!colorTint) return;
    Graphic* g = Target();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        default:
            break;
    }
    g->CrossFadeColor(Scaled(c, colors.colorMultiplier));
}

void Selectable::Awake() {
    baseScale_ = transform().localScale();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (scalePunch && scaleFactor_ != 1) {
        scaleFactor_ = 1;
        transform().SetLocalScale(baseScale_);
    }
    ApplyTransition();
}

void Selectable::Update() {
    // The tint follows the canvas groups and flags that others change.
    ApplyTransition();
    if (!scalePunch) return;
    const float target = pressed_ ? pressedScale : 1.0f;
    if (scaleFactor_ == target) return;
    // With pressedScale 0.92 and scaleDuration 0.08, a frame of 0.016 s gives 0.08 * 0.016 / 0.08
    // = 0.016, so the punch takes about five frames. A duration of zero or less gives a step of 1.
    // The step is negative when pressedScale is above 1, hence the fabs below.
    const float step =
        scaleDuration > 0 ? (1 - pressedScale) * world().time().unscaledDeltaTime / scaleDuration : 1.0f;
    scaleFactor_ = scaleFactor_ < target ? std::min(target, scaleFactor_ + std::fabs(step))
                                         : std::max(target, scaleFactor_ - std::fabs(step));
    transform().SetLocalScale(baseScale_ * scaleFactor_);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (ClickCounts()) onClick.Invoke();
}

}  // namespace engine
