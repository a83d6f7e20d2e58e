/*
 * Holds what the tower projectiles share: the target reference, the pooled hit effect, the sounds
 * and the damage rule. Init ties the projectile to its tower and registers the effect, SetTarget
 * stores the enemy, and a subclass calls DoHitTarget when its shot lands. DoHitTarget chooses
 * between one enemy and a circle, and both ways end in HitOne, which reads damage and status
 * effect from the tower at that moment, not at release.
 */
#include "battle/projectiles/TowerBullet.h"

#include <algorithm>

#include "battle/CombatComponents.h"
#include "battle/effects/EffectsManager.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerDot.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "foundation/Pool.h"

namespace game {

void EnemyRef::Set(EnemyBase* enemy) {
    enemy_ = enemy;
    id_ = enemy ? enemy->gameObject().id() : 0;
}

EnemyBase* EnemyRef::Get(const engine::World& world) const {
    if (!enemy_) return nullptr;
    const engine::GameObject* go = world.Find(id_);
    // The id decides, and the pointer is not followed until its object is known to exist.
    return go && !go->IsDestroyed() ? enemy_ : nullptr;
}

void TowerBullet::Load(engine::ComponentReader& reader) {
    shootClip = reader.String("shootClip", shootClip);
    hitClip = reader.String("hitClip", hitClip);
    reader.ComponentRef("hitEffectPoolObject", hitEffectPoolObject);
    autoReturn = reader.Bool("autoReturn", autoReturn);
    autoDelay = reader.Float("autoDelay", autoDelay);
}

TowerBullet& TowerBullet::Init(Tower& owner) {
    tower = &owner;
    if (hitEffectPoolObject)
        if (EffectsManager* effects = EffectsManager::Instance(world())) {
            // Templates stay switched off inside the projectile; only pooled copies play.
            hitEffectPoolObject->gameObject().SetActive(false);
            // The name stays empty without a template or an effects manager, and GetHitEffect then
            // returns nullptr.
            hitEffectName = effects->RegistEffectToPool(*hitEffectPoolObject, autoReturn, autoDelay);
        }
    return *this;
}

TowerBullet& TowerBullet::SetTarget(EnemyBase* enemy) {
    target_.Set(enemy);
    return *this;
}

EnemyBase* TowerBullet::Target() const {
    return target_.Get(world());
}

bool TowerBullet::TargetAim(engine::Vec3& out) const {
    const EnemyBase* enemy = Target();
    if (!enemy) return false;
    out = enemy->AimPosition();
    return true;
}

PoolObject* TowerBullet::GetHitEffect() {
    if (hitEffectName.empty()) return nullptr;
    EffectsManager* effects = EffectsManager::Instance(world());
    return effects ? effects->GetEffectFromPool(hitEffectName) : nullptr;
}

PoolObject* TowerBullet::PutHitEffect(engine::Vec3 position) {
    PoolObject* effect = GetHitEffect();
    if (effect) effect->transform().SetPosition(position);
    return effect;
}

void TowerBullet::PlayShootAudio() {
    if (!shootClip.empty()) combat_hooks::PlaySound(world(), shootClip);
}

void TowerBullet::PlayHitAudio() {
    if (!hitClip.empty()) combat_hooks::PlaySound(world(), hitClip);
}

void TowerBullet::DoHitTarget() {
    DoHitTarget(Target());
}

void TowerBullet::HitOne(EnemyBase& enemy, bool effectFirst) {
    // Callers must have checked `tower`. The critical result is asked for once per enemy, so one
    // splash can mix critical and normal hits.
    const bool critical = tower->Critical();
    const HugeFloat& amount = critical ? tower->damageCritical : tower->damage;
    if (effectFirst) {
        // Splash hits apply the status effect first, so even an enemy killed by this damage has
        // received it.
        enemy.OnGotDot(tower->GetDot());
        enemy.OnHit(amount, tower->damageType, tower->tType, critical);
    } else {
        // After the damage, so a killing hit applies no effect.
        enemy.OnHit(amount, tower->damageType, tower->tType, critical);
        enemy.OnGotDot(tower->GetDot());
    }
}

void TowerBullet::HitAround(engine::Vec3 centre, float radius) {
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    if (!generator || !tower) return;
    const float radiusSq = radius * radius;
    const std::vector<EnemyBase*>& enemies = generator->Enemies();
    // The packed positions (as of each enemy's last update) keep the misses off the enemies
    // out of reach. Last to first: a hit may remove enemies from the list, and the positions
    // with them.
    const std::vector<engine::Vec2>& positions = generator->SearchPositions();
    // Distance is measured on the ground plane; height is ignored.
    const engine::Vec2 at{centre.x, centre.z};
    // The decrement sits in the test so that the unsigned index stops at 0: three enemies are
    // visited as 2, 1, 0.
    for (std::size_t i = std::min(enemies.size(), positions.size()); i-- > 0;) {
        // If a hit at index 4 shortens the lists to three entries, index 3 is skipped and the walk
        // goes on at 2.
        if (i >= enemies.size() || i >= positions.size()) continue;
        const engine::Vec2 d = positions[i] - at;
        // The rim counts as inside: with radius 2, an enemy exactly 2 away gives 4 <= 4.
        if (d.x * d.x + d.y * d.y <= radiusSq) HitOne(*enemies[i], true);
    }
}

void TowerBullet::DoHitTarget(EnemyBase* enemy) {
    PlayHitAudio();
    if (!tower) return;
    const bool anchored = tower->anchorSelf;
    // An anchored tower strikes around itself with its full range; the others strike around the
    // enemy with bulletRange, where 0 means that enemy alone.
    const float radius = anchored ? tower->range : tower->bulletRange;
    if (radius <= 0) {
        if (enemy) HitOne(*enemy, false);
        return;
    }
    // An anchored burst needs no enemy, so it still lands when the target is gone.
    if (!anchored && !enemy) return;
    HitAround(anchored ? tower->transform().position() : enemy->transform().position(), radius);
}

}  // namespace game
