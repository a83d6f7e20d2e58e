/*
 * Launches a rocket that strikes a fixed spot after a timed flight. ShootOnce builds the rocket
 * and passes it the drop point and a hit callback through Init, which must come before Launch. The
 * rocket then runs alone as a routine, shows its burst, calls back into HitTarget and destroys
 * itself, so rockets are built anew for each shot.
 */
#include "battle/projectiles/SatelliteBullet.h"

#include <utility>

#include "battle/effects/EffectsManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/Tower.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "foundation/Pool.h"
#include "platform/Log.h"

namespace game {

void SatelliteRocket::Load(engine::ComponentReader& reader) {
    launchDuration = reader.Float("launchDuration", launchDuration);
    dropDuration = reader.Float("dropDuration", dropDuration);
    reader.ComponentRef("animator", animator);
}

void SatelliteRocket::Awake() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animation>(true);
}

SatelliteRocket& SatelliteRocket::Init(float delay, engine::Vec3 point, std::string effect,
                                       std::function<void(engine::Vec3)> hit) {
    dropDelay = delay;
    target = point;
    bombEffect = std::move(effect);
    action = std::move(hit);
    return *this;
}

void SatelliteRocket::Launch() {
    // The clips are optional: without them the rocket keeps the same timing and still hits.
    if (animator && animator->GetState(kLaunchClip)) animator->Play(kLaunchClip);
    StartRoutine(Flight());
}

engine::Routine SatelliteRocket::Flight() {
    // With the default values the drop starts at 0.9 seconds, the hit lands at 1.2 and the rocket
    // is removed at 1.3.
    co_await engine::Seconds(launchDuration + dropDelay);
    if (animator && animator->GetState(kDropClip)) animator->Play(kDropClip);
    // The rocket jumps to the target in one step; no code here moves it between the two places.
    transform().SetPosition(target);
    co_await engine::Seconds(dropDuration);
    if (!bombEffect.empty())
        if (EffectsManager* effects = EffectsManager::Instance(world()))
            if (PoolObject* effect = effects->GetEffectFromPool(bombEffect))
                effect->transform().SetPosition(target);
    // Moved into a local first, so the callback is given up by the rocket before it runs.
    if (auto hit = std::move(action)) hit(target);
    co_await engine::Seconds(kRemoveDelay);
    world().Destroy(gameObject());
}

void SatelliteBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    reader.ComponentRef("fireParticle", fireParticle);
    satelliteRocket = reader.String("satelliteRocket", satelliteRocket);
    dropDelay = reader.Float("dropDelay", dropDelay);
}

void SatelliteBullet::ShootOnce() {
    // The enemy comes from the shoot controller, not from the target stored by SetTarget.
    const EnemyBase* enemy = tower && tower->shootController ? tower->shootController->target : nullptr;
    if (!enemy) return;
    PlayShootAudio();
    if (fireParticle) fireParticle->Play();
    engine::GameObject* body = world().resources().Instantiate(satelliteRocket);
    auto* rocket = body ? body->GetComponent<SatelliteRocket>() : nullptr;
    if (!rocket) {
        platform::LogError("SatelliteBullet: \"" + satelliteRocket + "\" is no rocket template");
        if (body) world().Destroy(*body);
        return;
    }
    body->transform().SetPosition(transform().position());
    body->transform().SetRotation(transform().rotation());
    const engine::ObjectId self = Id();
    // The position is copied at release, so an enemy that walks out of the splash circle before
    // the drop is not hurt.
    rocket->Init(dropDelay, enemy->transform().position(), hitEffectName,
                 [this, self, &world = world()](engine::Vec3 p) {
                     // The rocket can outlast this projectile, so the id must still find a live
                     // object before `this` is used.
                     const engine::GameObject* go = world.Find(self);
                     if (go && !go->IsDestroyed()) HitTarget(p);
                 });
    rocket->Launch();
}

void SatelliteBullet::HitTarget(engine::Vec3 point) {
    PlayHitAudio();
    // There is no single-enemy case here: with a bulletRange of 0 only an enemy exactly at the
    // point would be hit.
    if (tower) HitAround(point, tower->bulletRange);
}

}  // namespace game
