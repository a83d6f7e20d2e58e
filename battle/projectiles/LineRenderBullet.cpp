/*
 * Holds a beam between the muzzle and the target for as long as it is shown. Show and Hide switch
 * the line, the muzzle particles and the hit effect together, and LateUpdate keeps the ends on the
 * tower and the target. Damage is separate: ShootOnce does not touch the beam.
 */
#include "battle/projectiles/LineRenderBullet.h"

#include "battle/towers/Tower.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "foundation/Pool.h"

namespace game {

void LineRenderBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    reader.ComponentRef("lineRenderer", lineRenderer);
    bulletSpeed = reader.Float("bulletSpeed", bulletSpeed);
    reader.ObjectRefList("fireParticle", fireParticle);
}

TowerBullet& LineRenderBullet::Init(Tower& owner) {
    if (lineRenderer) {
        lineRenderer->SetPositionCount(2);
        lineRenderer->SetPosition(0, owner.FirePosition());
        lineRenderer->SetPosition(1, owner.FirePosition());
        lineRenderer->gameObject().SetActive(false);
        lineRenderer->textureScale = {0, 1};
    }
    // Show and Hide use the entries without a null check, so empty references are dropped here.
    std::erase(fireParticle, nullptr);
    return TowerBullet::Init(owner);
}

void LineRenderBullet::FollowTarget() {
    engine::Vec3 aim;
    // Without a target the line and effect stay where they last were.
    if (!tower || !TargetAim(aim)) return;
    if (lineRenderer) {
        lineRenderer->SetPosition(0, tower->FirePosition());
        lineRenderer->SetPosition(1, aim);
    }
    if (curHitEffect && !curHitEffect->gameObject().IsDestroyed()) curHitEffect->transform().SetPosition(aim);
}

void LineRenderBullet::Show() {
    // Places the line before it is switched on, so it does not appear at its old ends.
    FollowTarget();
    if (lineRenderer) lineRenderer->gameObject().SetActive(true);
    // One effect is held and reused across shows; another is fetched only when there is none or
    // its object was destroyed.
    if (!curHitEffect || curHitEffect->gameObject().IsDestroyed()) curHitEffect = GetHitEffect();
    if (curHitEffect) {
        curHitEffect->gameObject().SetActive(true);
        // Needed a second time because the effect may have been fetched after the first call.
        FollowTarget();
    }
    for (engine::GameObject* particle : fireParticle) particle->SetActive(true);
    hasShow = true;
    PlayShootAudio();
}

void LineRenderBullet::Hide() {
    for (engine::GameObject* particle : fireParticle) particle->SetActive(false);
    hasShow = false;
    if (lineRenderer) lineRenderer->gameObject().SetActive(false);
    if (curHitEffect && !curHitEffect->gameObject().IsDestroyed())
        curHitEffect->gameObject().SetActive(false);
    StopShootAudio();
}

void LineRenderBullet::LateUpdate() {
    if (!hasShow) return;
    FollowTarget();
    if (!lineRenderer) return;
    // The horizontal scale follows the beam's length, 6 for a beam 6 long, so the image repeats
    // rather than stretches as the target moves.
    lineRenderer->textureScale = {lineRenderer->Length(), 1};
    lineRenderer->textureOffset.x += bulletSpeed * world().time().deltaTime;
}

}  // namespace game
