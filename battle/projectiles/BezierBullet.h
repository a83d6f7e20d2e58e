#pragma once
// The curve-flight projectiles: BezierBullet and SacredSanctionBullet send one flying body
// to the target per shot; DisperseBullet sends one to each of several enemies (every enemy
// in range for SiLingFaShi, else the target and up to two more).

#include <string>
#include <vector>

#include "battle/projectiles/TowerBullet.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BezierPoint;

class BezierBullet : public TowerBullet {
  public:
    float flySpeed = 3;
    std::string bezierPoint;  // template path of the flying body
    engine::ParticleSystem* fireParticle = nullptr;
    BezierPoint* bullet = nullptr;  // the last body launched (put away for reuse on arrival)

    void ShootOnce() override;
    void Show() override {}
    void Hide() override {}
    void Load(engine::ComponentReader& reader) override;

  protected:
    // A body from the muzzle to `enemy`'s aim point whose arrival hits around that enemy.
    BezierPoint* Launch(EnemyBase& enemy);
};

class SacredSanctionBullet final : public BezierBullet {};

class DisperseBullet final : public BezierBullet {
  public:
    static constexpr int kTargetCount = 3;

    void ShootOnce() override;
    // The enemies one shot goes to, in list order (the target first for other types).
    void CollectTargets(std::vector<EnemyBase*>& out) const;

  private:
    std::vector<EnemyBase*> targets_;
};

}  // namespace game
