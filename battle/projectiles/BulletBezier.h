#pragma once
// The quadratic curve of a flying projectile and the flying body that follows it. The body
// flies from the muzzle to a point fixed at launch; the damage is centred on the enemy where
// it is when the body arrives.

#include <functional>
#include <string>

#include "battle/projectiles/TowerBullet.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class EnemyBase;

class Bezier {
  public:
    engine::Vec3 p1, p2, p3;

    [[nodiscard]] engine::Vec3 Start() const { return p1; }
    [[nodiscard]] engine::Vec3 Control() const { return p2; }
    [[nodiscard]] engine::Vec3 End() const { return p3; }
    static Bezier Create(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end);
    void Reset(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end);
    [[nodiscard]] engine::Vec3 GetPointAtTime(float t) const;
    void GetPointAtTime(float t, engine::Vec3& position, engine::Vec3& direction) const;
};

class BezierPoint final : public engine::Component {
  public:
    static constexpr float kParabolaHeight = 4;

    Bezier bezier;
    float totalLength = 0;
    float length = 0;
    bool canStart = false;
    engine::Vec3 _forward;
    engine::Vec3 _position;
    float flySpeed = 3;
    std::string hitEffectName;
    std::function<void(EnemyBase*)> hitAction;
    // The template this body was made from: when set, a landed body is kept for the next
    // shot (FlyingBodies) instead of being destroyed.
    std::string bodyTemplate;
    bool isParabolic = false;

    BezierPoint& Init(float speed, engine::Vec3 start, engine::Vec3 end, std::string effectName,
                      EnemyBase* target);
    BezierPoint& Init(float speed, engine::Vec3 start, engine::Vec3 end, std::string effectName);
    [[nodiscard]] EnemyBase* Target() const;

    void Load(engine::ComponentReader& reader) override;
    void Update() override;

  private:
    void ResetCurve(engine::Vec3 start, engine::Vec3 end);
    void Arrive();

    EnemyRef target_;
};

}  // namespace game
