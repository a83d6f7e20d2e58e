#pragma once
// The lightning projectile: each shot flashes a line from the muzzle to the target, animates
// it through a few images and lands the damage at once.

#include <functional>
#include <string>
#include <vector>

#include "battle/projectiles/TowerBullet.h"

namespace engine {
class LineRenderer;
}

namespace game {

// Steps through a list of images at a fixed interval.
class FrameAnimation {
  public:
    float frameInterval = 0.1f;
    std::vector<std::string> allTextures;  // image paths
    std::function<void()> onAnimationEnd;
    std::function<void(const std::string&)> onAnimationInterval;
    double startTime = 0;
    float counter = 0;
    int index = 0;

    void Play(double now);
    void DoLogic(float dt);
};

class ElectronicBullet final : public TowerBullet {
  public:
    FrameAnimation frameAnimation;
    engine::LineRenderer* lineRenderer = nullptr;
    bool startAnimation = false;

    TowerBullet& Init(Tower& owner) override;
    void ShootOnce() override;
    void Show() override {}
    void Hide() override {}
    void Load(engine::ComponentReader& reader) override;
    void Update() override;
};

}  // namespace game
