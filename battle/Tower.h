#pragma once
// A tower standing on one platform of the board: a pooled object made from its type's
// template. The board half (creation, level label, pick-up, drag and drop, merging, placing)
// lives here; the combat half (targets, shots, damage numbers) is the section below it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "foundation/Pool.h"
#include "foundation/config/Enums.h"

namespace engine {
class Animation;
class SphereCollider;
class ShapeRenderer;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace game {

class Platform;
class TowerAttr;
class TowerLevelTxt;
class EnemyBase;
struct TowerData;

class Tower : public PoolObject {
public:
    static constexpr std::string_view kBornClip = "born";
    static constexpr std::string_view kMergeClip = "merge";
    static constexpr std::string_view kIdleClip = "idle";
    // Lengths used when the template has no such clip.
    static constexpr float kDefaultBornLength = 0.4f;
    static constexpr float kDefaultMergeLength = 0.35f;
    static constexpr float kRayLength = 10000;
    static constexpr float kCastRadius = 0.1f;
    static constexpr engine::Vec3 kLabelLift{0, 1.0f, 0};

    // ----- board -----

    TOWER_TYPE tType = TOWER_TYPE::None;  // set on each type's template
    int star = 1;
    float range = 0;
    Platform* relactivePlatform = nullptr;
    TowerAttr* baseAttr = nullptr;
    TowerLevelTxt* levelTxt = nullptr;
    bool hit = false;           // held by the pointer
    bool onMouseDown = false;   // the press was taken (not ignored)

    // Sets up a tower just taken from its pool. `card` may be null (no card of the type).
    Tower& Init(TowerAttr* card, int level, int star);
    [[nodiscard]] int Level() const { return level_; }
    [[nodiscard]] const TowerData* Config() const;
    [[nodiscard]] float MergeLength() const;
    [[nodiscard]] float BornLength() const;

    void OnPointerDown(const engine::PointerEvent& ev) override;
    void OnPointerDrag(const engine::PointerEvent& ev) override;
    void OnPointerUp(const engine::PointerEvent& ev) override;

    // Attaches to the own platform at its position (the board's place for the tower).
    void GotoPlatform();
    // Stands on `platform` from now on; nullptr takes the tower off the board for good.
    Tower* ChangePlatform(Platform* platform);
    // One level up after a merge; saves the platform.
    void LevelUp();
    // The moving half of a board merge: the merge clip backwards, label hidden.
    void MergeStart();
    void DoBorn();
    void DoMerge();
    void DoIdle();
    // Runs once when the current birth or merge action ends.
    void OnActionCallback(std::function<void()> callback);
    // Raises level and star to the card's values; never lowers them.
    void ResetLevelAndStar();
    void SetPhysicsLayer();
    // Label over the tower; hidden when `show` is false.
    void ShowLevelLabel(bool show);
    // The pointer collider (off while a board merge carries the tower).
    void SetPointerEnabled(bool on);

    void ReturnToPool() override;
    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    // ----- combat -----
    // Only the switches the board drives live here until the attack side joins them.

    void SetCanShoot(bool on);
    [[nodiscard]] bool CanShoot() const { return canShoot_; }
    void DoubleAttack(bool on);
    void CheckVIP();
    void SetAimPoint(engine::Vec3 point);
    void OnEnemyDie(EnemyBase* enemy);
    void CaculateAttr();

private:
    // board
    void PlayAction(std::string_view clip, float speed, float length);
    void EndAction();
    void RefreshBadge();
    void RemoveLabel();
    // The label while it lives (labels belong to the interface and may go first).
    [[nodiscard]] TowerLevelTxt* Label() const;
    void Drop(engine::Vec2 screen);
    void SendBack();
    void Sell();
    [[nodiscard]] bool CastBoard(engine::Vec2 screen, int mask, engine::RaycastHit& hit) const;
    [[nodiscard]] Platform* PlatformUnder(engine::Vec2 screen) const;

    int level_ = 1;
    engine::SphereCollider* collider_ = nullptr;
    engine::Transform* look_ = nullptr;
    engine::Animation* animation_ = nullptr;
    engine::ShapeRenderer* badge_ = nullptr;
    engine::TaskId actionTask_ = 0;
    std::string currentClip_;
    float currentSpeed_ = 1;
    std::uint64_t labelId_ = 0;
    std::function<void()> onActionOver_;
    bool listening_ = false;

    // combat
    bool canShoot_ = false;
    bool doubleAtk_ = false;
    engine::Vec3 aimPoint_;
};

}  // namespace game
