/*
 * Runs the black overlay as a small state machine. FadeOut, FadeIn and FadeStay store their
 * callback and set isStay, then Begin shows the page and sets the state, the timer and the first
 * alpha. Update does the rest frame by frame, and a finished fade-out closes the page.
 */
#include "ui/core/BlackPage.h"

#include <utility>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace game {

void BlackPage::Begin(BlackState state, float duration, float alpha) {
    Show();
    state_ = state;
    timer_ = 0;
    duration_ = duration;
    SetAlpha(alpha);
}

void BlackPage::FadeOut(std::function<void()> callback, float outTime) {
    fadeOutCallback_ = std::move(callback);
    isStay = false;
    Begin(BlackState::FadingOut, outTime > 0 ? outTime : fadeOutTime, 1);
}

void BlackPage::FadeIn(std::function<void()> callback, float /*inTime*/) {
    fadeInCallback_ = std::move(callback);
    isStay = false;
    Begin(BlackState::FadingIn, fadeInTime, 0);
}

// The callback waits for the end of the fade-out that follows the stay, not for the end of the
// stay itself.
void BlackPage::FadeStay(float stayTime, const std::string& /*key*/, std::function<void()> callback) {
    fadeOutCallback_ = std::move(callback);
    isStay = true;
    stayLeft_ = stayTime;
    Begin(BlackState::Opaque, 0, 1);
}

float BlackPage::alpha() const {
    return blackImg ? blackImg->color.a : 0;
}

void BlackPage::SetAlpha(float a) {
    if (blackImg) blackImg->color.a = engine::Clamp01(a);
}

void BlackPage::Update() {
    const engine::Time& t = world().time();
    // Real time whenever the battle clock is scaled (a paused game still fades).
    const float dt = t.timeScale == 1.0f ? t.deltaTime : t.unscaledDeltaTime;
    switch (state_) {
        case BlackState::FadingIn: {
            timer_ += dt;
            // With a duration of 0.5, 0.25 seconds in gives alpha 0.5. A zero duration skips the
            // division and ends the fade in this same update.
            SetAlpha(duration_ > 0 ? timer_ / duration_ : 1);
            if (timer_ < duration_) return;
            SetAlpha(1);
            state_ = BlackState::Opaque;
            // The state is settled and the member emptied before the call, so the callback can
            // start another fade without having its state or callback overwritten.
            if (auto cb = std::exchange(fadeInCallback_, nullptr)) cb();
            return;
        }
        case BlackState::Opaque:
            // After a plain fade-in the page stays opaque until another fade is started.
            if (!isStay) return;
            stayLeft_ -= dt;
            if (stayLeft_ > 0) return;
            isStay = false;
            state_ = BlackState::FadingOut;
            // The timer must restart here because this change of state does not go through Begin.
            timer_ = 0;
            duration_ = fadeOutTime;
            return;
        case BlackState::FadingOut: {
            timer_ += dt;
            SetAlpha(duration_ > 0 ? 1 - timer_ / duration_ : 0);
            if (timer_ < duration_) return;
            SetAlpha(0);
            state_ = BlackState::Done;
            // Close runs before the callback, so a callback that shows the page again is not
            // undone by it.
            Close();
            if (auto cb = std::exchange(fadeOutCallback_, nullptr)) cb();
            return;
        }
        case BlackState::None:
        case BlackState::Done:
            return;
    }
}

void BlackPage::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    fadeInTime = reader.Float("fadeInTime", fadeInTime);
    fadeOutTime = reader.Float("fadeOutTime", fadeOutTime);
    reader.ComponentRef<engine::Image>("blackImg", blackImg);
}

}  // namespace game
