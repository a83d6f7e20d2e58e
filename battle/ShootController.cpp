#include "battle/ShootController.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <limits>

#include "battle/ActionController.h"
#include "battle/EnemyBase.h"
#include "battle/EnemyGenerator.h"
#include "battle/Tower.h"
#include "battle/TowerBullet.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {
namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

// Bit k set when the k-th of four packed (x, z) points lies within the range of `self`.
unsigned InRangeMask(const engine::Vec2* points, engine::Vec2 self, float rangeSq) {
    static_assert(sizeof(engine::Vec2) == 2 * sizeof(float));
    Lanes first;
    Lanes second;
    std::memcpy(&first, points, sizeof first);
    std::memcpy(&second, points + 2, sizeof second);
    const Lanes origin{self.x, self.y, self.x, self.y};
    first = (first - origin) * (first - origin);
    second = (second - origin) * (second - origin);
    const Lanes xs = __builtin_shuffle(first, second, LaneMask{0, 2, 4, 6});
    const Lanes zs = __builtin_shuffle(first, second, LaneMask{1, 3, 5, 7});
    const LaneMask inside = xs + zs <= Lanes{rangeSq, rangeSq, rangeSq, rangeSq};
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(inside)));
#else
    const LaneMask hit = inside & LaneMask{1, 2, 4, 8};
    return static_cast<unsigned>(hit[0] | hit[1] | hit[2] | hit[3]);
#endif
}

}  // namespace

void ShootController::Awake() {
    if (!tower) tower = gameObject().GetComponent<Tower>();
    counter = shootInterval;
}

void ShootController::Init(float interval, float range) {
    shootInterval = interval;
    shootRange = range;
}

void ShootController::SetAttributes(float interval, float range) { Init(interval, range); }

EnemyBase* ShootController::SeekTargetEnemy() const {
    const EnemyGenerator* generator = EnemyGenerator::Existing();
    if (!generator) return nullptr;
    const engine::Vec3 at = transform().position();
    const engine::Vec2 self{at.x, at.z};
    const float rangeSq = shootRange * shootRange;
    const std::vector<EnemyBase*>& enemies = generator->Enemies();
    const engine::Vec2* positions = generator->SearchPositions().data();
    const std::uint64_t* ranks = generator->SearchRanks().data();
    const std::size_t n = std::min({enemies.size(), generator->SearchPositions().size(), generator->SearchRanks().size()});
    // Air before ground, then the furthest along; a tie keeps the earlier enemy. The best is
    // kept in locals only: a store through a reference could alias the rank reads.
    std::uint64_t bestRank = EnemyGenerator::kNoTargetRank;
    std::size_t bestAt = n;
    // Most enemies are out of range: that test goes first, four at a time in vector lanes
    // over the packed positions; the ones in range are compared by their packed ranks.
    // Selects rather than branches: whether an enemy is in range or better is a coin toss
    // the branch predictor keeps losing.
    const auto consider = [&](std::size_t i, bool inRange) {
        const std::uint64_t rank = inRange ? ranks[i] : 0;
        const bool better = rank > bestRank;
        bestRank = better ? rank : bestRank;
        bestAt = better ? i : bestAt;
    };
    std::size_t base = 0;
    for (; base + 4 <= n; base += 4) {
        const unsigned inRange = InRangeMask(positions + base, self, rangeSq);
        if (!inRange) continue;
        for (std::size_t k = 0; k < 4; ++k) consider(base + k, (inRange >> k & 1u) != 0);
    }
    for (; base < n; ++base) {
        const engine::Vec2 d = positions[base] - self;
        consider(base, d.x * d.x + d.y * d.y <= rangeSq);
    }
    return bestAt < n ? enemies[bestAt] : nullptr;
}

void ShootController::Update() {
    if (!canShoot) return;
    counter -= world().time().deltaTime;
    EnemyBase* found = SeekTargetEnemy();
    if (found != target) SetTarget(found);
    ActionController* action = tower ? tower->actionController : nullptr;
    if (canShoot && counter <= 0 && target && (!action || action->CanShoot())) {
        counter = shootInterval;
        if (action) action->DoShoot(tower->attackInterval);
        startAttack = world().time().time;
        isPlayBullet = true;
    }
    BulletPlay();
}

void ShootController::BulletPlay() {
    if (!isPlayBullet || !tower) return;
    if (world().time().time - startAttack <= tower->bulletDelay) return;
    const ActionController* action = tower->actionController;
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

void ShootController::OnRotateLocked() {
    if (!target || !tower || !tower->bullet) return;
    tower->bullet->SetTarget(target).Show();
}

void ShootController::TargetDie() {
    if (canShoot) SetTarget(SeekTargetEnemy());
}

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
