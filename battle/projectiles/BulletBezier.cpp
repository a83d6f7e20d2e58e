/*
 * Moves a flying body along a quadratic curve and settles what happens when it lands. Init fixes
 * the end points and raises canStart, Update advances the body each frame, and Arrive runs once at
 * the end of the curve. Arrive puts the body away, shows the hit effect and then runs hitAction,
 * so whoever launches must set that action anew for each flight.
 */
#include "battle/projectiles/BulletBezier.h"

#include <utility>

#include "battle/effects/EffectsManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/projectiles/FlyingBodies.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/Pool.h"

namespace game {

Bezier Bezier::Create(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end) {
    Bezier b;
    b.Reset(start, control, end);
    return b;
}

void Bezier::Reset(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end) {
    p1 = start;
    p2 = control;
    p3 = end;
}

engine::Vec3 Bezier::GetPointAtTime(float t) const {
    engine::Vec3 position, direction;
    GetPointAtTime(t, position, direction);
    return position;
}

// Blends along both legs, then between the two results. The direction is the tangent, not
// normalised; it is zero when all three points coincide.
void Bezier::GetPointAtTime(float t, engine::Vec3& position, engine::Vec3& direction) const {
    const engine::Vec3 a = p1 + (p2 - p1) * t;
    const engine::Vec3 b = p2 + (p3 - p2) * t;
    position = a + (b - a) * t;
    direction = b - a;
}

void BezierPoint::Load(engine::ComponentReader& reader) {
    isParabolic = reader.Bool("isParabolic", isParabolic);
    flySpeed = reader.Float("flySpeed", flySpeed);
}

BezierPoint& BezierPoint::Init(float speed, engine::Vec3 start, engine::Vec3 end, std::string effectName,
                               EnemyBase* target) {
    // Only this overload sets the target; the other leaves target_ as it is, which is null after
    // an arrival.
    target_.Set(target);
    return Init(speed, start, end, std::move(effectName));
}

BezierPoint& BezierPoint::Init(float speed, engine::Vec3 start, engine::Vec3 end, std::string effectName) {
    flySpeed = speed;
    hitEffectName = std::move(effectName);
    totalLength = engine::Distance(start, end);
    length = 0;
    ResetCurve(start, end);
    _position = start;
    canStart = true;
    return *this;
}

EnemyBase* BezierPoint::Target() const {
    return target_.Get(world());
}

void BezierPoint::ResetCurve(engine::Vec3 start, engine::Vec3 end) {
    engine::Vec3 control = (start + end) * 0.5f;
    // The curve rises only half as high as its control point: with both ends at height 0 the
    // control sits at 4 and the body peaks at 2, at t = 0.5.
    if (isParabolic) control += engine::Vec3::Up() * kParabolaHeight;
    bezier.Reset(start, control, end);
}

void BezierPoint::Update() {
    if (!canStart) return;
    length += flySpeed * world().time().deltaTime;
    // The curve parameter advances by straight distance, so a raised curve flies faster.
    const float t = totalLength > 0 ? engine::Clamp01(length / totalLength) : 1.0f;
    bezier.GetPointAtTime(t, _position, _forward);
    transform().SetPosition(_position);
    // A direction near zero gives no facing, so the last rotation is kept.
    if (_forward.SqrLength() > 1e-10f) transform().SetRotation(engine::Quat::LookRotation(_forward));
    if (t >= 1.0f) Arrive();
}

void BezierPoint::Arrive() {
    canStart = false;
    // Taken before the body is put away: the next shot may take it back and aim it anew.
    auto action = std::move(hitAction);
    // Target and position are copied out for the same reason, before the body can be reused.
    EnemyBase* target = Target();
    const engine::Vec3 at = _position;
    target_.Set(nullptr);
    if (bodyTemplate.empty()) {
        gameObject().SetActive(false);
        world().Destroy(gameObject());
    } else {
        FlyingBodies::Of(world()).Give(gameObject(), bodyTemplate);
    }
    if (!hitEffectName.empty())
        if (EffectsManager* effects = EffectsManager::Instance(world()))
            if (PoolObject* effect = effects->GetEffectFromPool(hitEffectName))
                effect->transform().SetPosition(at);
    // The target is null when the enemy's object is gone; the receiver has to cope with that.
    if (action) action(target);
}

}  // namespace game
