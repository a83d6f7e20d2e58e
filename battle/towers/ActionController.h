#pragma once
// A tower's four animation actions (idle, born, shoot, merge) and the turning of its turret
// toward the aim point, after every ordinary update, so the muzzle position is current when
// projectiles leave in the next frame.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine

namespace game {

class Tower;

class ActionController final : public engine::Component {
  public:
    static constexpr std::string_view IDLE = "idle";
    static constexpr std::string_view BORN = "born";
    static constexpr std::string_view SHOOT = "shoot";
    static constexpr std::string_view MERGE = "merge";
    // Used when a template lacks the clip, so the board's waits still take a visible time.
    static constexpr float kDefaultBornLength = 0.4f;
    static constexpr float kDefaultMergeLength = 0.35f;

    bool rotateH = false;
    engine::Transform* rotateTrans = nullptr;
    bool rotateV = false;
    engine::Transform* aimTrans = nullptr;
    float angleFix = 0;
    engine::Animation* animation = nullptr;
    bool shootActionLoop = false;
    float angleSpeed = 360;
    Tower* tower = nullptr;
    float bornLength = 0;
    float shootLength = 0;
    float mergeLength = 0;
    std::string curAni{IDLE};
    std::function<void()> onActionOver;
    engine::Vec3 _h;
    engine::Vec3 _v;
    float angleH = 0;
    float angleV = 0;
    bool canShoot = false;
    bool lockedH = false;

    [[nodiscard]] bool CanShoot() const { return !rotateH || canShoot; }
    [[nodiscard]] float MergeLength() const { return mergeLength > 0 ? mergeLength : kDefaultMergeLength; }
    [[nodiscard]] float BornLength() const { return bornLength > 0 ? bornLength : kDefaultBornLength; }

    // Aims at a node (an enemy's aim point) or, with nullptr, at nothing.
    void SetTarget(engine::Transform* aimPoint);
    // Aims at a fixed world point (the scene's birth point between fights).
    void SetTargetPoint(engine::Vec3 point);
    [[nodiscard]] bool HasAim() const;
    void DoIdle();
    void DoBorn();
    void DoShoot(float attackInterval);
    void DoMerge();
    void MergeStart();
    void OnActionCallback();
    // The clip plays; a template without that clip counts its current action instead.
    [[nodiscard]] bool IsPlayAni(std::string_view clipName) const;
    void SetActionCallback(std::function<void()> action);
    // Drops the pending action and its callback (the tower goes back to its pool).
    void CancelAction();
    // Turn and tilt back to 0.
    void Reset();

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

  private:
    void Play(std::string_view clip, float speed, bool loop, float startTime);
    void StartTimer(float length);
    // Birth and merge sounds go where the board's other sounds go.
    void PlayBoardSound(std::string_view clip);
    [[nodiscard]] bool AimPosition(engine::Vec3& out) const;
    void ApplyRotations();

    engine::TaskId timer_ = 0;
    engine::Transform* aimNode_ = nullptr;
    engine::ObjectId aimId_ = 0;
    bool aimFixed_ = false;
    engine::Vec3 aimFixedPoint_;
    float curSpeed_ = 1;
};

}  // namespace game
