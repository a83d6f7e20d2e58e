#pragma once
// A tower standing on one platform of the board: a pooled object made from its type's
// template. The board half (creation, level label, pick-up, drag and drop, merging, placing)
// lives here; the combat half (targets, shots, damage numbers) is the section below it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/towers/TowerStats.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/HugeFloat.h"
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
class ITowerLabel;
class EnemyBase;
class ActionController;
class ShootController;
class TowerBullet;
class TowerDot;
struct TowerData;

class Tower : public PoolObject {
  public:
    static constexpr std::string_view kBornClip = "born";
    static constexpr std::string_view kMergeClip = "merge";
    static constexpr std::string_view kIdleClip = "idle";
    // Lengths used when the template has no such clip.
    static constexpr float kRayLength = 10000;
    static constexpr float kCastRadius = 0.1f;
    static constexpr engine::Vec3 kLabelLift{0, 1.0f, 0};

    // ----- board -----

    TOWER_TYPE tType = TOWER_TYPE::None;  // set on each type's template
    int star = 1;
    float range = 0;
    Platform* relactivePlatform = nullptr;
    TowerAttr* baseAttr = nullptr;
    ITowerLabel* levelTxt = nullptr;
    bool hit = false;          // held by the pointer
    bool onMouseDown = false;  // the press was taken (not ignored)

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
    // Attributes from card, level, star, technology, star extras and the boosts; the attack
    // parts (shoot controller, action controller, projectile) and the enemy-death listener.

    static constexpr float kDefaultCriticalProb = TowerStats::kDefaultCriticalProb;
    static constexpr float kDefaultCriticalPercent = TowerStats::kDefaultCriticalPercent;

    float attackInterval = 1;
    float criticalProb = kDefaultCriticalProb;
    float criticalPercent = kDefaultCriticalPercent;
    float bulletRange = 0;
    TowerDamageType damageType = TowerDamageType::Normal;  // set on the template
    DotType dotType = DotType::None;                       // set on the template
    float dDuration = 0;
    float dInterval = 0;
    float dUserData = 0;
    std::string bulletTemplate;  // template path of the projectile
    engine::Transform* firePoint = nullptr;
    bool anchorSelf = false;
    float bulletDelay = 0;
    TowerBullet* bullet = nullptr;
    ShootController* shootController = nullptr;
    ActionController* actionController = nullptr;
    HugeFloat damage{1, 0};
    // Shared with the damage-over-time effects made from them (see GetDot).
    std::shared_ptr<HugeFloat> lastDamage = std::make_shared<HugeFloat>(1, 0);
    HugeFloat damageCritical{1, 0};
    std::shared_ptr<HugeFloat> lastdamageCritical = std::make_shared<HugeFloat>(1, 0);

    [[nodiscard]] const HugeFloat& Damage() const { return damage; }
    [[nodiscard]] const HugeFloat& LastDamage() const { return *lastDamage; }
    [[nodiscard]] const HugeFloat& DamageCritical() const { return damageCritical; }
    [[nodiscard]] const HugeFloat& LastdamageCritical() const { return *lastdamageCritical; }
    [[nodiscard]] engine::Vec3 FirePosition() const { return firePosition_; }
    [[nodiscard]] engine::Vec2 HorizontalPosition() const;
    [[nodiscard]] bool DoubleAtk() const { return doubleAtk_; }
    // A fresh roll each time: uniform 0..1 below criticalProb.
    [[nodiscard]] bool Critical() const;

    void SetCanShoot(bool on);
    [[nodiscard]] bool CanShoot() const { return canShoot_; }
    void DoubleAttack(bool on);
    // Doubles the four damage values while VIP is owned: once per attribute computation.
    void CheckVIP();
    void SetAimPoint(engine::Vec3 point);
    void OnEnemyDie(EnemyBase* enemy);
    // Recomputes the numbers above from card, level, star, technology and the boosts.
    void CaculateAttr();
    // The numbers above as one value.
    [[nodiscard]] TowerStats Stats() const;
    // Technology, boost and VIP as they stand now.
    [[nodiscard]] static TowerBonuses CurrentBonuses();
    // A new effect for one hit, or nullptr when the tower applies none.
    [[nodiscard]] std::unique_ptr<TowerDot> GetDot() const;
    [[nodiscard]] bool HasDot() const { return dotType != DotType::None; }
    void RefreshFirePosition();

  private:
    // board
    // Without an action controller nothing animates: the callback runs at once.
    void RunActionCallbackNow();
    void RefreshBadge();
    void RemoveLabel();
    // The label while it lives (labels belong to the interface and may go first).
    [[nodiscard]] ITowerLabel* Label() const;
    void Drop(engine::Vec2 screen);
    void SendBack();
    void Sell();
    [[nodiscard]] bool CastBoard(engine::Vec2 screen, int mask, engine::RaycastHit& hit) const;
    [[nodiscard]] Platform* PlatformUnder(engine::Vec2 screen) const;

    int level_ = 1;
    engine::SphereCollider* collider_ = nullptr;
    engine::Transform* look_ = nullptr;
    engine::ShapeRenderer* badge_ = nullptr;
    engine::ShapeRenderer* mark_ = nullptr;  // the level's shape beside the ring's colour
    std::uint64_t labelId_ = 0;
    std::function<void()> onActionOver_;
    bool listening_ = false;

    // combat
    void LoadCombat(engine::ComponentReader& reader);
    void AwakeCombat();
    void InitCombat();
    void ApplyDamageFactor(float factor);

    bool canShoot_ = false;
    bool doubleAtk_ = false;
    bool vipApplied_ = false;
    engine::Vec3 firePosition_;
};

}  // namespace game
