#pragma once
// The beam projectile: while shown, a scrolling line joins the muzzle and the target with a
// hit effect held at the target; each shot lands its damage at once.

#include <vector>

#include "battle/projectiles/TowerBullet.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class LineRenderBullet final : public TowerBullet {
  public:
    engine::LineRenderer* lineRenderer = nullptr;
    float bulletSpeed = 10;
    std::vector<engine::GameObject*> fireParticle;
    bool hasShow = false;

    TowerBullet& Init(Tower& owner) override;
    void ShootOnce() override { DoHitTarget(); }
    void Show() override;
    void Hide() override;
    void Load(engine::ComponentReader& reader) override;
    void LateUpdate() override;
    void OnDisable() override { StopShootAudio(); }

  private:
    void FollowTarget();
};

}  // namespace game
