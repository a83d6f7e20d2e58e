/*
 * Builds a timed effect and counts it down, passing the effect itself to the stored handlers at
 * ticks and at the end. The setters return the effect so calls can be chained after GetDot.
 * OnUpdate then spends the duration, either in whole intervals or by elapsed time.
 */
#include "battle/towers/TowerDot.h"

#include <utility>

namespace game {

std::unique_ptr<TowerDot> TowerDot::GetDot(DotType dType, TOWER_TYPE tType, float duration, float interval,
                                           bool useInterval, std::shared_ptr<const HugeFloat> userData) {
    auto dot = std::make_unique<TowerDot>();
    dot->dType = dType;
    dot->tType = tType;
    dot->duration = duration;
    dot->interval = interval;
    // The first tick comes one full interval after creation, not at once.
    dot->counter = interval;
    dot->useInterval = useInterval;
    dot->userData = std::move(userData);
    return dot;
}

std::unique_ptr<TowerDot> TowerDot::GetDot(DotType dType, TOWER_TYPE tType, float duration,
                                           std::shared_ptr<const HugeFloat> userData) {
    return GetDot(dType, tType, duration, 0, false, std::move(userData));
}

TowerDot& TowerDot::UserData2(std::shared_ptr<const HugeFloat> value) {
    userdata2 = std::move(value);
    return *this;
}

TowerDot& TowerDot::UserData3(float value) {
    userdata3 = value;
    return *this;
}

TowerDot& TowerDot::OnInterval(Handler handler) {
    onInterval = std::move(handler);
    return *this;
}

TowerDot& TowerDot::OnDuration(Handler handler) {
    onDuration = std::move(handler);
    return *this;
}

TowerDot& TowerDot::OnFinally(Handler handler) {
    onFinally = std::move(handler);
    return *this;
}

// The new duration replaces the rest: 5 seconds left become 3 after a 3-second hit. Handlers,
// critical values and the ticking mode stay those of the running effect.
void TowerDot::OnCover(const TowerDot& other) {
    duration = other.duration;
    interval = other.interval;
    userData = other.userData;
}

void TowerDot::OnUpdate(float dt) {
    if (duration < 0) return;
    if (useInterval) {
        // A ticking effect loses time only in whole intervals, at its ticks.
        counter -= dt;
        // At most one tick per step, however large dt is. With duration 2.5 and interval 1 the
        // ticks leave 1.5, 0.5 and -0.5, so the third tick also ends the effect.
        if (counter <= 0) {
            if (onInterval) onInterval(*this);
            counter = interval;
            duration -= interval;
        }
    } else {
        duration -= dt;
    }
    if (duration > 0) return;
    // Copies: the handlers may drop this effect.
    const Handler finishing = onDuration;
    const Handler last = onFinally;
    if (finishing) finishing(*this);
    if (last) last(*this);
}

float TowerDot::UserDataFloat(float fallback) const {
    return userData ? userData->GetFloat() : fallback;
}

}  // namespace game
