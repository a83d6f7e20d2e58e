/*
 * Two projectiles without a flying body. EffectBullet notes the time of a shot and lets Update
 * land the hit once the delay has passed, while EffectLastBullet hits inside ShootOnce and leaves
 * its flame and sound to Show and Hide.
 */
#include "battle/projectiles/EffectBullet.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void EffectBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    reader.ComponentRef("shootParticle", shootParticle);
    demageDelay = reader.Float("demageDelay", demageDelay);
}

void EffectBullet::ShootOnce() {
    // There is one timer, so a new shot replaces a pending one: with a delay of 0.3, shots at 10.0
    // and 10.2 land a single hit, at about 10.5.
    last = world().time().time;
    if (shootParticle) shootParticle->Play();
    PlayShootAudio();
    engine::Vec3 aim;
    if (!hitEffectName.empty() && TargetAim(aim)) PutHitEffect(aim);
    isShowDemage = true;
}

void EffectBullet::Hide() {
    if (shootParticle) shootParticle->Stop();
    isShowDemage = false;
}

void EffectBullet::Update() {
    if (!isShowDemage || world().time().time - last < demageDelay) return;
    isShowDemage = false;
    // The target is looked up now, not at the shot, so a target set in between takes the hit.
    DoHitTarget();
}

void EffectLastBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    reader.ComponentRef("fireParticle", fireParticle);
}

void EffectLastBullet::ShootOnce() {
    engine::Vec3 aim;
    if (!hitEffectName.empty() && TargetAim(aim)) PutHitEffect(aim);
    DoHitTarget();
}

void EffectLastBullet::Show() {
    PlayShootAudio();
    if (fireParticle) fireParticle->Play();
}

void EffectLastBullet::Hide() {
    StopShootAudio();
    if (fireParticle) fireParticle->Stop();
}

}  // namespace game
