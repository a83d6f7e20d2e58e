#pragma once
// Projectiles that are effects at the target rather than flying bodies. EffectBullet shows
// a burst and lands its damage `demageDelay` seconds after the shot (hiding it first cancels
// the damage); EffectLastBullet keeps a continuous effect (a flame) running while shown and
// lands each shot at once.

#include "battle/projectiles/TowerBullet.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class EffectBullet final : public TowerBullet {
  public:
    engine::ParticleSystem* shootParticle = nullptr;
    float demageDelay = 0.3f;
    double last = 0;
    bool isShowDemage = false;

    void ShootOnce() override;
    void Show() override {}
    void Hide() override;
    void Load(engine::ComponentReader& reader) override;
    void Update() override;
};

class EffectLastBullet final : public TowerBullet {
  public:
    engine::ParticleSystem* fireParticle = nullptr;

    void ShootOnce() override;
    void Show() override;
    void Hide() override;
    void Load(engine::ComponentReader& reader) override;
    void OnDisable() override { StopShootAudio(); }
};

}  // namespace game
