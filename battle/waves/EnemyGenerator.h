#pragma once
// Runs a level's waves: turns its wave table into spawn lines, steps them every frame, keeps
// the list of living enemies that every tower and projectile searches, and decides when the
// level is won. The wave table itself is chosen by CheckPointDataManager (normal, coin and
// challenge tables, and the batch draws and single-boss levels above the last configured
// level).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/waves/GeneratorTimeline.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"

namespace game {

class EnemyBase;

class EnemyGenerator final : public Singleton<EnemyGenerator> {
  public:
    static constexpr std::string_view kTypeName = "EnemyGenerator";

    GameLevelData levelData;
    std::vector<std::unique_ptr<GeneratorTimeline>> curTimelines;
    bool isLevelGeneratorOver = true;
    int levelID = 0;

    // The generator of the current world when one exists; never creates it.
    [[nodiscard]] static EnemyGenerator* Existing();

    // The live list of the level's enemies that have not died, in spawn order.
    [[nodiscard]] const std::vector<EnemyBase*>& Enemies() const { return levelEnemies; }
    // Enemies()[i]->SearchPosition() for every i, in one array: the towers' range test
    // runs over it each frame instead of over every enemy object.
    [[nodiscard]] const std::vector<engine::Vec2>& SearchPositions() const { return searchPositions_; }
    // TargetRank of Enemies()[i] as of that enemy's last refresh, beside the positions, so
    // the towers compare the enemies in range without reading them.
    [[nodiscard]] const std::vector<std::uint64_t>& SearchRanks() const { return searchRanks_; }
    // An enemy of the list moved or changed (EnemyBase::RefreshSearchPosition).
    void MovedInSearch(EnemyBase& enemy, int slot, engine::Vec2 position);
    [[nodiscard]] bool IsLevelGeneratorOver() const { return isLevelGeneratorOver; }

    // Starts a level's waves. Lines naming an enemy type without a record or template, or a
    // path the scene lacks, are logged with the level and skipped.
    void GenerateEnemy(LEVEL_TYPE levelType, int level);
    // Starts the waves of a given table (what GenerateEnemy does after choosing it).
    void GenerateEnemy(const GameLevelData& data);
    EnemyBase* CreateEnemy(const EnemyData& record, int pathId);
    void OnTimelineOver(GeneratorTimeline& line);
    void OnEnemyDie(EnemyBase* enemy);
    // A uniformly random enemy of the list (any state); nullptr when it is empty.
    [[nodiscard]] EnemyBase* RandomEnemy() const;
    void DestroyGeneratorTimelines();
    void DestroyEnemies();
    // Both of the above: the level is left or lost.
    void RemoveAll();
    // A skill release: ordinary enemies die, bosses lose `percent` of their full hit points.
    void DoSkillHurt(float percent);
    // An enemy that went away without dying (torn down with its scene): no win check.
    void Forget(EnemyBase* enemy);

    void Update() override;
    void Awake() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] bool CheckLine(const GameLevelData& data, size_t i, const EnemyData*& record) const;
    // Every change of levelEnemies goes through these, so the search arrays keep in step.
    void AddToList(EnemyBase* enemy);
    void RemoveFromList(EnemyBase* enemy);
    void Reindex(std::size_t from);

    [[nodiscard]] static std::uint64_t RankOf(const EnemyBase& enemy);

    std::vector<EnemyBase*> levelEnemies;
    std::vector<engine::Vec2> searchPositions_;
    std::vector<std::uint64_t> searchRanks_;

    std::vector<GeneratorTimeline*> stepScratch_;
    std::vector<std::unique_ptr<GeneratorTimeline>> finished_;
    // A level with nothing to spawn ends as passed on the next frame, once its start is done.
    bool passEmptyLevel_ = false;
};

}  // namespace game
