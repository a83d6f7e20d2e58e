#pragma once
// The rocket projectile: each shot launches a rocket that rises, waits, drops onto the spot
// where the target stood at release and bursts there, hurting every enemy within the
// tower's splash radius.

#include <functional>
#include <string>

#include "battle/projectiles/TowerBullet.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class ParticleSystem;
}  // namespace engine

namespace game {

class SatelliteRocket final : public engine::Component {
  public:
    static constexpr std::string_view kLaunchClip = "Launch";
    static constexpr std::string_view kDropClip = "Drop";
    static constexpr float kRemoveDelay = 0.1f;

    float launchDuration = 0.4f;
    float dropDuration = 0.3f;
    engine::Animation* animator = nullptr;
    float dropDelay = 0.5f;
    engine::Vec3 target;
    std::string bombEffect;
    std::function<void(engine::Vec3)> action;

    SatelliteRocket& Init(float delay, engine::Vec3 point, std::string effect,
                          std::function<void(engine::Vec3)> hit);
    void Launch();

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;

  private:
    engine::Routine Flight();
};

class SatelliteBullet final : public TowerBullet {
  public:
    engine::ParticleSystem* fireParticle = nullptr;
    std::string satelliteRocket;  // template path of the rocket
    float dropDelay = 0.5f;

    // With no target at release there is no drop point: the shot is skipped.
    void ShootOnce() override;
    void Show() override {}
    void Hide() override {}
    void HitTarget(engine::Vec3 point);
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
