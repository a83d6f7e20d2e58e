#pragma once
// A tower's target search and attack timer: every frame it takes the enemy furthest along
// the paths inside its range (air before ground), starts an attack on its interval once the
// turret is on target, and releases the projectile `bulletDelay` seconds into the shot.

#include "engine/core/Component.h"

namespace game {

class EnemyBase;
class Tower;

class ShootController final : public engine::Component {
  public:
    EnemyBase* target = nullptr;
    float shootInterval = 0;
    float shootRange = 0;
    float counter = 0;  // seconds until the next attack may start; may go below 0
    Tower* tower = nullptr;
    bool canShoot = false;
    double startAttack = 0;
    bool isPlayBullet = false;

    [[nodiscard]] bool CanShoot() const { return canShoot; }

    void Init(float interval, float range);
    // The recomputed attributes of a placed tower: a running countdown goes on.
    void SetAttributes(float interval, float range);
    void SetCanShoot(bool on);
    void SetTarget(EnemyBase* enemy);
    void TargetDie();
    // The best enemy in range, or nullptr. Walks the live list without allocating.
    [[nodiscard]] EnemyBase* SeekTargetEnemy() const;
    void ShootBullet();
    void OnRotateLocked();
    void BulletPlay();

    void Awake() override;
    void Update() override;
};

}  // namespace game
