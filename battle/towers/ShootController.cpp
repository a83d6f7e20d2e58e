/*
 * Runs a tower's attack loop while canShoot is on. Each Update counts down, searches for a target,
 * passes a change on to the turret and the projectile, and starts an attack when the countdown,
 * the target and the turret all allow it. An attack only marks a shot as pending; BulletPlay
 * releases it later, once the delay has passed and the shoot clip is playing.
 */
#include "battle/towers/ShootController.h"

#include <algorithm>

#include "battle/enemies/EnemyBase.h"
#include "battle/projectiles/TowerBullet.h"
#include "battle/towers/ActionController.h"
#include "battle/towers/TargetSearch.h"
#include "battle/towers/Tower.h"
#include "battle/waves/EnemyGenerator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void ShootController::Awake() {
    if (!tower) tower = gameObject().GetComponent<Tower>();
    counter = shootInterval;
}

// The countdown is left alone, so a new interval takes effect when the next attack resets it.
void ShootController::Init(float interval, float range) {
    shootInterval = interval;
    shootRange = range;
}

void ShootController::SetAttributes(float interval, float range) {
    Init(interval, range);
}

EnemyBase* ShootController::SeekTargetEnemy() const {
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    if (!generator) return nullptr;
    const engine::Vec3 at = transform().position();
    const engine::Vec2 self{at.x, at.z};
    const float rangeSq = shootRange * shootRange;
    const std::vector<EnemyBase*>& enemies = generator->Enemies();
    const engine::Vec2* positions = generator->SearchPositions().data();
    const std::uint64_t* ranks = generator->SearchRanks().data();
    // The three arrays are read by one index, so the shortest sets the limit. With n at 0 the
    // search returns 0, which is not below n, and the result is nullptr.
    const std::size_t n =
        std::min({enemies.size(), generator->SearchPositions().size(), generator->SearchRanks().size()});
    // Air before ground, then the furthest along (the packed rank); a tie keeps the earlier enemy.
    const std::size_t best = BestInRange({positions, ranks, n, self, rangeSq, kNoTargetRank});
    return best < n ? enemies[best] : nullptr;
}

void ShootController::Update() {
    if (!canShoot) return;
    // Keeps falling below 0 while there is no target or the turret still turns, so the attack
    // starts in the first frame that allows it.
    counter -= world().time().deltaTime;
    EnemyBase* found = SeekTargetEnemy();
    if (found != target) SetTarget(found);
    ActionController* action = tower ? tower->actionController : nullptr;
    if (canShoot && counter <= 0 && target && (!action || action->CanShoot())) {
        // Restarts from the full interval; with an interval of 1, an overshoot of 0.03 s is not
        // carried over.
        counter = shootInterval;
        if (action) action->DoShoot(tower->attackInterval);
        startAttack = world().time().time;
        isPlayBullet = true;
    }
    BulletPlay();
}

void ShootController::BulletPlay() {
    if (!isPlayBullet || !tower) return;
    // The comparison includes equality, so even a delay of 0 does not release the shot in the
    // frame that started the attack.
    if (world().time().time - startAttack <= tower->bulletDelay) return;
    const ActionController* action = tower->actionController;
    // The shot stays pending, not lost, while another clip plays.
    if (action && !action->IsPlayAni(ActionController::SHOOT)) return;
    ShootBullet();
    isPlayBullet = false;
}

void ShootController::ShootBullet() {
    if (tower && tower->bullet) tower->bullet->ShootOnce();
}

void ShootController::SetTarget(EnemyBase* enemy) {
    target = enemy;
    ActionController* action = tower ? tower->actionController : nullptr;
    if (action) action->SetTarget(enemy ? enemy->aimPoint : nullptr);
    TowerBullet* bullet = tower ? tower->bullet : nullptr;
    if (!bullet) return;
    if (enemy)
        bullet->SetTarget(enemy);
    else
        bullet->Hide();
}

// Called by the turret when it reaches its aim. SetTarget gives the projectile its enemy but does
// not show it; that happens here.
void ShootController::OnRotateLocked() {
    if (!target || !tower || !tower->bullet) return;
    tower->bullet->SetTarget(target).Show();
}

void ShootController::TargetDie() {
    if (canShoot) SetTarget(SeekTargetEnemy());
}

// Switching off drops the target and any pending shot, but keeps the countdown: a tower lifted
// with 0.4 s left still waits 0.4 s once it is put back.
void ShootController::SetCanShoot(bool on) {
    if (on == canShoot) return;
    canShoot = on;
    if (on) return;
    ActionController* action = tower ? tower->actionController : nullptr;
    if (action) {
        action->DoIdle();
        action->SetTarget(nullptr);
    }
    isPlayBullet = false;
    target = nullptr;
    if (tower && tower->bullet) tower->bullet->Hide();
}

}  // namespace game
