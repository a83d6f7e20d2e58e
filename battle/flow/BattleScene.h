#pragma once
// The battle state of the loaded chapter scene: its enemy paths, the level and mode being
// played, the pause and lock flags. It turns the last enemy's death into a won level and an
// enemy that gets through into a lost one, and forwards board and wave calls to their owners.
// It lives on the FightingManager's object (one template for both), surviving scene loads.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"

namespace engine {
class ComponentRegistry;
class Transform;
class World;
}  // namespace engine

namespace game {

class Path;
class ScenePaths;

// What the level flow needs from the wave generator. The generator registers itself with
// BattleScene::SetEnemyGenerator when it starts and clears the entry when it goes away.
class IEnemyGenerator {
  public:
    // Starts the waves of a level.
    virtual void GenerateEnemy(LEVEL_TYPE levelType, int level) = 0;
    // Removes every spawn line and every enemy of the level.
    virtual void RemoveAll() = 0;
    // A skill hit: ordinary enemies take their full hit points, bosses that share of them.
    virtual void DoSkillHurt(float bossDamage) = 0;

  protected:
    ~IEnemyGenerator() = default;
};

class BattleScene final : public Singleton<BattleScene> {
  public:
    static constexpr std::string_view kTypeName = "BattleScene";
    static constexpr std::string_view kSkillPointName = "SkillPoint";

    int levelID = 0;
    LEVEL_TYPE curLevelType = LEVEL_TYPE::Normal;
    engine::Vec3 birthPoint;
    bool isPaused = false;
    bool inLevelBattle = false;
    bool locked = false;

    // Resolves the FightingManager first: the two come from its template together.
    [[nodiscard]] static BattleScene* Instance();
    [[nodiscard]] static BattleScene* Instance(engine::World& world);

    // The wave generator of `world`; nullptr while none is registered.
    static void SetEnemyGenerator(engine::World& world, IEnemyGenerator* generator);
    [[nodiscard]] static IEnemyGenerator* GetEnemyGenerator(engine::World& world);

    [[nodiscard]] int CurLevelID() const { return levelID; }
    [[nodiscard]] LEVEL_TYPE CurlevelType() const { return curLevelType; }
    [[nodiscard]] bool IsPaused() const { return isPaused; }
    // Whether the battle of `world` is paused: its scene's flag, or a stopped clock before the
    // battle scene exists.
    [[nodiscard]] static bool Paused(engine::World& world);
    // The scene's paths and "SkillPoint" object; nullptr before InitScene or after the scene went.
    [[nodiscard]] ScenePaths* scenePaths() const;
    [[nodiscard]] engine::Transform* skillPoint() const;

    void InitScene();
    void LevelStart(LEVEL_TYPE levelType, int level);
    void LevelComplete();
    void LevelFail();
    void LevelExit();
    void LevelPass();
    void ClearScene();
    void PauseGame(bool paused) { isPaused = paused; }
    void DoLocked(bool on) { locked = on; }

    // The path at that position in the scene's list; nullptr when there is none.
    [[nodiscard]] Path* GetPath(int id) const;
    // The first path of that kind; -1 (logged as an error) when the scene has none.
    [[nodiscard]] int GetBossPathID(PathType pathType) const;

    void ResetTowerAimPoint();
    void DoubleAttack(bool on);
    void StarUp();
    void DoSkillHurt(float bossDamage);
    void DoMergeGuide();
    void DoBattleGuide();
    void LockPlatform(const std::vector<int>& indices);
    void UnlockPlatform(int index);
    void UnlockBattlePlatform();
    void UnlockIdlePlatform();

  private:
    // The battle music while a level's waves run, the interface music between levels.
    void PlayMusicFor(bool fighting);
    // Consumes one result of the level: false while locked or when one was already taken.
    [[nodiscard]] bool TakeResult();
    void RemoveEnemies();
    [[nodiscard]] int SceneIndex() const;

    engine::ObjectId scenePathsObject_ = 0;
    engine::ObjectId skillPointObject_ = 0;
};

// BattleScene, FightingManager, GameAudioManager, ImageManager and UISoundPlay by type name.
void RegisterBattleFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
