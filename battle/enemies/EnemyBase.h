#pragma once
// An enemy: a pooled object that walks one scene path from its first point to its last,
// vanishing at gaps and reappearing further on, takes big-number damage, carries status
// effects, shows a health bar and dies at zero hit points. Reaching the last point loses
// the level.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemies/EnemyWalk.h"
#include "battle/towers/TowerDot.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "foundation/HugeFloat.h"
#include "foundation/Pool.h"
#include "foundation/config/Enums.h"

namespace engine {
class Animation;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

struct EnemyData;
class EnemyGenerator;

class EnemyBase : public PoolObject {
  public:
    static constexpr std::string_view RUN_ANI = "run";
    static constexpr std::string_view DEAD_ANI = "dead";
    // Rotation blend toward the walking direction, per second.
    static constexpr float kTurnRate = 15;

    EnemyType eType = EnemyType::None;  // set on the template
    // Path, search slot and effect list: the part of the enemy every frame reads.
    EnemyWalk walk;

  private:
    std::vector<std::unique_ptr<TowerDot>> ownedDots_;
    engine::Quat look_;  // facing along the current leg

  public:
    float hpPercent = 1;
    bool isBoss = false;
    bool templateBoss = false;  // the template is one of the generated boss levels' bosses
    float freezeDefense = 0;
    engine::Animation* animation = nullptr;
    engine::Transform* aimPoint = nullptr;
    float deadDelay = 3;
    engine::GameObject* hpRender = nullptr;    // the health bar, switched off at gaps and death
    engine::SpriteRenderer* hpFill = nullptr;  // its fill, as wide as the hit points left
    std::vector<engine::GameObject*> skin;     // the body, hidden at a gap
    std::string bornClip;
    std::string deadClip;
    HugeFloat maxhp{1, 0};
    // Active effects, at most one per type (indexed by DotType); they tick through dotEvnts.
    std::array<TowerDot*, 5> dots{};
    float normalSpeed = 1;
    std::function<void(EnemyBase*)> onDieCallback;
    PoolObject* freezeEffectN = nullptr;
    PoolObject* paralysisEffect = nullptr;
    PoolObject* poisonEffect = nullptr;
    PoolObject* fireEffect = nullptr;
    PoolObject* slowEffect = nullptr;
    TowerDamageType lastDamageType = TowerDamageType::Normal;
    HugeFloat hp{1, 0};

    [[nodiscard]] engine::Vec2 HorizontalPosition() const;
    [[nodiscard]] EnemyState State() const { return walk.state; }
    [[nodiscard]] const HugeFloat& MaxHp() const { return maxhp; }
    [[nodiscard]] int PathIndex() const { return walk.pathIndex; }
    [[nodiscard]] float DisToNextPoint() const { return walk.disToNextPoint; }
    // The enemy's (x, z) minus the point's (x, z).
    [[nodiscard]] engine::Vec2 HorinzontalDelta(engine::Vec3 point) const {
        const engine::Vec3 p = transform().position();
        return {p.x - point.x, p.z - point.z};
    }
    [[nodiscard]] engine::Vec3 AimPosition() const;
    // (x, z) as of this enemy's last update, read by every tower's search each frame without
    // walking the transform tree. RefreshSearchPosition() after moving it, or changing its
    // state, path index or distance to the next point, from outside its own hooks.
    [[nodiscard]] engine::Vec2 SearchPosition() const { return walk.searchPosition; }
    void RefreshSearchPosition();

    // The strength level that scales hit points, by the current level type.
    [[nodiscard]] static int StrengthLevel();
    // Hit points of a record at strength level L after the technology reduction T.
    [[nodiscard]] static HugeFloat CalculateHp(float recordHp, int level, float reduction);

    // Sets the enemy up on scene path `pathId` (nullptr when the scene lacks it: logged).
    EnemyBase& Init(const EnemyData& record, int pathId);
    EnemyBase& OnDieCallback(std::function<void(EnemyBase*)> callback);
    void OnHit(const HugeFloat& damage, TowerDamageType damageType, TOWER_TYPE tType, bool critical);
    void SetHp(float fraction);
    void DoHide(float delay);
    void OnDead();
    void ReturnToPool() override;

    // Status effects.
    void OnGotDot(std::unique_ptr<TowerDot> dot);
    [[nodiscard]] TowerDot* GetRunningDot(DotType type) const;
    void OnSlow(TowerDot& dot);
    void OnSlowDuration(TowerDot& dot);
    void OnFreeze(TowerDot& dot);
    void OnFreezeDuration(TowerDot& dot);
    void OnParalysis(TowerDot& dot);
    void OnParalysisDuration(TowerDot& dot);
    void OnPoison(TowerDot& dot);
    void OnPoisonInterval(TowerDot& dot);
    void OnFire(TowerDot& dot);
    void OnDotTimeLasted(TowerDot& dot);
    // The speed factor of the run: both the walking speed and the run clip.
    void SetRunSpeed(float factor);
    [[nodiscard]] float RunClipSpeed() const { return runClipSpeed_; }

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnNextPath(int point);
    void Reappear();
    void ReachEnd();
    void SetSkinVisible(bool on);
    void RestoreBody();
    void PlaceOn(int point);
    void HeadFrom(int point);
    void RestoreSpeed();
    void DropDots();
    void ClearParticles();
    void ReturnSlowMarker();
    void PruneDots();
    void TickDots(float dt);
    // walk.path[i].position through walk.aheadPoint; i < walk.path.size().
    [[nodiscard]] engine::Vec3 PointAhead(std::size_t i) {
        if (i != walk.aheadIndex) {
            walk.aheadPoint = walk.path[i].position;
            walk.aheadIndex =
                i < EnemyWalk::kNoPointAhead ? static_cast<std::uint32_t>(i) : EnemyWalk::kNoPointAhead;
        }
        return walk.aheadPoint;
    }
    // The shadow below the body on the ground; after every move of the enemy.
    void KeepShadowDown();
    void NoteOwnedDots() {
        walk.ownedCount = static_cast<std::uint16_t>(std::min<std::size_t>(ownedDots_.size(), 0xffff));
    }
    void PlaySound(const std::string& clip);
    static void RemoveParticle(PoolObject*& particle);

    std::vector<TowerDot*> tickScratch_;
    float hpFullWidth_ = 0;
    float runClipSpeed_ = 1;
    engine::TaskId hideTask_ = 0;
    engine::TaskId deadTask_ = 0;
};

}  // namespace game
