#pragma once
// The base of a tower's projectile: one object per tower, made from the tower's template as
// a child of its muzzle and kept across pool reuse. The kinds decide how a shot looks and
// when its damage lands; all land it through the common hit rule here: the tower's damage
// and status effect on one enemy, or on every enemy inside a splash circle.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace game {

class EnemyBase;
class PoolObject;
class Tower;

// An enemy held across frames: pooled enemies stay put, but a torn-down one must not be used.
class EnemyRef {
  public:
    EnemyRef() = default;
    explicit EnemyRef(EnemyBase* enemy) { Set(enemy); }
    void Set(EnemyBase* enemy);
    // The enemy while its object exists; nullptr otherwise.
    [[nodiscard]] EnemyBase* Get(const engine::World& world) const;
    [[nodiscard]] EnemyBase* raw() const { return enemy_; }

  private:
    EnemyBase* enemy_ = nullptr;
    engine::ObjectId id_ = 0;
};

class TowerBullet : public engine::Component {
  public:
    std::string shootClip;  // data path of the shoot sound
    std::string hitClip;    // data path of the hit sound
    PoolObject* hitEffectPoolObject = nullptr;
    bool autoReturn = false;
    float autoDelay = 3;
    bool isInit = false;
    Tower* tower = nullptr;
    std::string hitEffectName;
    PoolObject* curHitEffect = nullptr;

    virtual TowerBullet& Init(Tower& owner);
    // The common hit rule on the stored target, or on the given one.
    void DoHitTarget();
    void DoHitTarget(EnemyBase* enemy);
    // The splash part of the rule around a point (rockets): every enemy within `radius`.
    void HitAround(engine::Vec3 centre, float radius);
    void PlayShootAudio();
    void StopShootAudio() {}
    void PlayHitAudio();
    virtual void ShootOnce() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    TowerBullet& SetTarget(EnemyBase* enemy);
    // The stored target while its object exists (it may have died meanwhile).
    [[nodiscard]] EnemyBase* Target() const;
    // A hit effect from this projectile's pool, switched on; nullptr without one.
    PoolObject* GetHitEffect();
    // The same put at a point.
    PoolObject* PutHitEffect(engine::Vec3 position);
    // The stored target's aim point.
    [[nodiscard]] bool TargetAim(engine::Vec3& out) const;
    // This projectile while its object lives (flying bodies may outlive their tower).
    [[nodiscard]] engine::ObjectId Id() const { return gameObject().id(); }

    void Load(engine::ComponentReader& reader) override;

  protected:
    void HitOne(EnemyBase& enemy, bool effectFirst);

    EnemyRef target_;
};

}  // namespace game
