#pragma once
// The board of the loaded battle scene: its reserve and battle platforms, buying onto the
// bench, the drag highlights and merge markers, automatic merging, locks, card replacement
// and the enemy-death event the towers listen to. Towers come from one pool per type, made
// from the templates "Tower/<type name>".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Signal.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "foundation/Pool.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/cards/TowerDraw.h"

namespace game {

class EnemyBase;
class Platform;
class ScenePlatforms;
class Tower;

class PlatformMgr final : public Singleton<PlatformMgr> {
  public:
    static constexpr std::string_view kTypeName = "PlatformMgr";
    static constexpr float kMergeMoveTime = 0.5f;

    using EnemyListener = std::function<void(EnemyBase*)>;

    std::vector<Platform*> platformsIlde;
    std::vector<Platform*> platformsBattle;
    std::vector<Platform*> allPlatforms;
    Platform* platformRaycast = nullptr;
    float autoMergeTime = 0;
    bool autoMergeRunning = false;
    std::function<void(float)> autoMergeAction;
    int mergePlatFrom = 1;
    int mergePlatTo = 0;
    int battlePlatTo = 16;

    // The board of the current world when one exists; never creates it.
    [[nodiscard]] static PlatformMgr* Existing();

    // What the board announces; connectable before the board exists.
    struct Events {
        // A tower was bought and paid.
        engine::Signal<void()> towerBought;
        // The tutorial's lessons point from one platform to another: the merge lesson and the
        // lesson that moves a tower onto the battle.
        engine::Signal<void(Platform& from, Platform& to)> mergeGuide;
        engine::Signal<void(Platform& from, Platform& to)> battleGuide;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);

    // Builds the board of the loaded scene and restores it from the store.
    void InitPlatformMgr();
    // Finishes running merges, then takes every tower off the board (before a scene change).
    void ClearPlatforms();
    // Writes every cell and makes the store durable once.
    void Save();

    // A tower of a drawn equipped type (weighted towards partners on the board) on the first
    // empty bench platform; false (full effect and sound) when the bench is full.
    bool BuyTower();
    bool BuyTower(TOWER_TYPE type);
    // The buy button: checks the price against the gold, places the tower and charges it in
    // one store commit. False when the gold is short or the bench is full; nothing is charged then.
    bool BuyTowerWithGold();

    void CanMerge(TOWER_TYPE type, int level);
    void HideMerge();
    void RaycastPlatform(Platform* platform);

    void LockPlatform(const std::vector<int>& indices);
    void UnlockPlatform(int index);
    // Opens the first locked platform of that list; its index, or -1.
    int UnlockBattlePlatform();
    int UnlockIdlePlatform();

    // Starts (or keeps running) the automatic merging while the boost has time left.
    void AutoMerge(int time, std::function<void(float)> callback);
    // One automatic merge attempt: the first pair of equal idle bench towers; true when one began.
    bool AutoMergeOnce();

    void DoMergeGuide();
    void DoBattleGuide();
    void DoubleAttack(bool on);
    void CheckVIP();
    void ResetLevelAndStar();
    void ChangeTower(TOWER_TYPE before, TOWER_TYPE after);
    void SetAimPoint(engine::Vec3 point);

    void RegistTower(const void* owner, EnemyListener listener);
    void RemoveTower(const void* owner);
    void EnemyDie(EnemyBase* enemy);

    // The towers' source: a tower of `type` at `level` and `star`; nullptr (logged) when the
    // type has no template.
    Tower* GenerateTower(TOWER_TYPE type, int level, int star);
    [[nodiscard]] Platform* FindPlatform(int index) const;
    // The towers on the unlocked cells (a tower carried by a merge counts as still there) and
    // the number of those cells: what the purchase draw weighs.
    [[nodiscard]] TowerDrawBoard DrawBoard() const;
    // Board merges carrying a tower right now.
    [[nodiscard]] int RunningMerges() const { return static_cast<int>(merges_.size()); }
    // Starts the carry of a board merge (Platform::MergeTo).
    void BeginMerge(Platform& from, Platform& target, Tower& tower);

    // A platform going away (its scene unloads): the board forgets it.
    void Forget(Platform& platform);

    void Load(engine::ComponentReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    struct RunningMerge {
        int id = 0;
        Platform* from = nullptr;
        Platform* target = nullptr;
        Tower* tower = nullptr;
        engine::TweenHandle move;
        engine::TaskId routine = 0;
    };
    engine::Routine AutoMergeRoutine();
    engine::Routine MergeRoutine(int id);
    // Lands a running merge now: the carried tower goes back to its pool, the target levels
    // up and both cells are written together.
    void FinishMerge(int id, bool fromRoutine = false);
    [[nodiscard]] RunningMerge* FindMerge(int id);
    [[nodiscard]] float AutoMergeSecondsLeft() const;
    int UnlockFirstLocked(const std::vector<Platform*>& list);
    // A new tower on the first empty bench cell, its cell written but not yet committed;
    // nullptr (full effect and sound) when the bench is full.
    Platform* PlaceOnBench(TOWER_TYPE type);
    [[nodiscard]] TOWER_TYPE DrawTower() const;

    std::vector<RunningMerge> merges_;
    int nextMergeId_ = 1;
    std::vector<std::pair<const void*, EnemyListener>> onEnemyDie_;
};

}  // namespace game
