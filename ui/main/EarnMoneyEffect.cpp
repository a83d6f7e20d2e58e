/*
 * Flies a coin picture or an effect along a curve to its target and then switches the object off.
 * Init sets the ends and switches the object on, OnEnable draws a random wait and bend, and Update
 * moves it in unscaled time, so a paused game does not stop it.
 */
#include "ui/main/EarnMoneyEffect.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "platform/Random.h"

namespace game {

namespace {

// The flight after the wait lasts 1 / kFlightSpeed seconds.
constexpr float kFlightSpeed = 1.5f;

}  // namespace

void EarnMoneyEffect::Init(engine::Vec3 fromPos, engine::Vec3 targetPos, bool isShowEffect,
                           const std::string& spr) {
    if (effect) effect->SetActive(isShowEffect);
    if (moneyImg) {
        moneyImg->gameObject().SetActive(!isShowEffect);
        if (!spr.empty()) moneyImg->sprite = spr;
    }
    From = fromPos;
    Target = targetPos;
    // Must come before the switch-on, because OnEnable reads From back from this position.
    transform().SetPosition(fromPos);
    // Switching on (again) starts the flight from here.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

// A quadratic curve pulled towards control_: halfway, the weights are 0.25 for From, 0.5 for
// control_ and 0.25 for Target.
engine::Vec3 EarnMoneyEffect::PointAt(float t) const {
    t = engine::Clamp01(t);
    const float u = 1 - t;
    return From * (u * u) + control_ * (2 * u * t) + Target * (t * t);
}

void EarnMoneyEffect::OnEnable() {
    platform::Random& random = world().random();
    delay = random.RandomFloat(0.1f, 0.3f);
    From = transform().position();
    control_ = From + engine::Vec3{random.RandomFloat(spreadX.x, spreadX.y),
                                   random.RandomFloat(spreadY.x, spreadY.y), 0};
    dt = 0;
}

void EarnMoneyEffect::Update() {
    const float step = world().time().unscaledDeltaTime;
    if (dt < delay) {
        dt += step;
        return;
    }
    // dt counts seconds up to delay and flight progress after it. With a delay of 0.2 the flight
    // ends at 1.2, about 0.67 seconds later; PointAt clamps any overshoot to the target.
    dt += kFlightSpeed * step;
    transform().SetPosition(PointAt(dt - delay));
    if (dt >= delay + 1) gameObject().SetActive(false);
}

void EarnMoneyEffect::Load(engine::ComponentReader& reader) {
    reader.ObjectRef("effect", effect);
    reader.ComponentRef<engine::Image>("moneyImg", moneyImg);
    spreadX = reader.Vec2("spreadX", spreadX);
    spreadY = reader.Vec2("spreadY", spreadY);
}

}  // namespace game
