/*
 * Fires bodies that fly along a curve from a tower's muzzle to its enemies. A shot first picks its
 * enemy or enemies, then Launch takes a body from FlyingBodies by template name, sets it at the
 * muzzle and starts it with BezierPoint::Init. No damage lands at release: it waits in the body's
 * hitAction, which runs on arrival and calls back into DoHitTarget.
 */
#include "battle/projectiles/BezierBullet.h"

#include <algorithm>

#include "battle/enemies/EnemyBase.h"
#include "battle/projectiles/BulletBezier.h"
#include "battle/projectiles/FlyingBodies.h"
#include "battle/towers/Tower.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "platform/Log.h"

namespace game {

void BezierBullet::Load(engine::ComponentReader& reader) {
    TowerBullet::Load(reader);
    flySpeed = reader.Float("flySpeed", flySpeed);
    bezierPoint = reader.String("bezierPoint", bezierPoint);
    reader.ComponentRef("fireParticle", fireParticle);
}

BezierPoint* BezierBullet::Launch(EnemyBase& enemy) {
    if (!tower) return nullptr;
    engine::GameObject* body = FlyingBodies::Of(world()).Take(world(), bezierPoint);
    auto* point = body ? body->GetComponent<BezierPoint>() : nullptr;
    if (!point) {
        platform::LogError("BezierBullet: \"" + bezierPoint + "\" is no flying body template");
        if (body) world().Destroy(*body);
        return nullptr;
    }
    // On arrival the body is kept under this name for the next Take; with an empty name it would
    // be destroyed instead.
    point->bodyTemplate = bezierPoint;
    const engine::Transform* muzzle = tower->firePoint ? tower->firePoint : &tower->transform();
    body->transform().SetPosition(tower->FirePosition());
    body->transform().SetRotation(muzzle->rotation());
    point->Init(flySpeed, tower->FirePosition(), enemy.AimPosition(), hitEffectName, &enemy);
    // The tower may be gone (merged away) before the body lands.
    const engine::ObjectId self = Id();
    // The lambda holds the id beside `this` because the pointer may dangle by then; members are
    // touched only after the id still finds a live object.
    point->hitAction = [this, self, &world = world()](EnemyBase* hit) {
        const engine::GameObject* go = world.Find(self);
        if (go && !go->IsDestroyed()) DoHitTarget(hit);
    };
    bullet = point;
    return point;
}

void BezierBullet::ShootOnce() {
    EnemyBase* enemy = Target();
    if (!enemy) return;
    PlayShootAudio();
    Launch(*enemy);
    if (fireParticle) fireParticle->Play();
}

void DisperseBullet::CollectTargets(std::vector<EnemyBase*>& out) const {
    out.clear();
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    if (!generator || !tower) return;
    const engine::Vec3 self = tower->transform().position();
    const float rangeSq = tower->range * tower->range;
    auto inRange = [&](const EnemyBase* e) {
        // The distance is taken in three dimensions, so height counts here, and the edge is
        // excluded: with range 5, an enemy 4 away passes (16 < 25) and one exactly 5 away does
        // not.
        return e->State() == EnemyState::Move && (e->transform().position() - self).SqrLength() < rangeSq;
    };
    if (tower->tType == TOWER_TYPE::SiLingFaShi) {
        for (EnemyBase* e : generator->Enemies())
            if (inRange(e)) out.push_back(e);
        return;
    }
    EnemyBase* first = Target();
    // The stored target goes in without the state and range tests that the others must pass.
    if (first) out.push_back(first);
    for (EnemyBase* e : generator->Enemies()) {
        // The target counts towards the cap: with one there is room for two others, without one
        // for three.
        if (static_cast<int>(out.size()) >= kTargetCount) break;
        if (e != first && inRange(e)) out.push_back(e);
    }
}

void DisperseBullet::ShootOnce() {
    CollectTargets(targets_);
    if (targets_.empty()) return;
    PlayShootAudio();
    for (EnemyBase* enemy : targets_) Launch(*enemy);
    if (fireParticle) fireParticle->Play();
}

}  // namespace game
