/*
 * Drives a level from its wave table to the win signal. GenerateEnemy turns usable rows into
 * GeneratorTimelines whose callbacks lead back here; Update steps them, they spawn through
 * CreateEnemy, and a death comes back through OnEnemyDie, which checks for the win. levelEnemies
 * and the two search arrays share one index, so additions and removals go through AddToList and
 * RemoveFromList, which refill the affected slots. Lines that ended or were dropped wait in
 * finished_ until the next Update, because their Step may still be on the call stack.
 */
#include "battle/waves/EnemyGenerator.h"

#include <algorithm>
#include <string>

#include "battle/CombatComponents.h"
#include "battle/board/PlatformMgr.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/enemies/EnemyFactory.h"
#include "battle/towers/TargetSearch.h"
#include "battle/waves/Path.h"
#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

struct GeneratorSlot {
    EnemyGenerator* generator = nullptr;
};

std::string LineName(int levelID, size_t line) {
    return "level " + std::to_string(levelID) + ", spawn line " + std::to_string(line);
}

}  // namespace

EnemyGenerator* EnemyGenerator::Existing() {
    engine::World* world = CurrentWorld();
    return world ? world->Slot<GeneratorSlot>().generator : nullptr;
}

void EnemyGenerator::Awake() {
    world().Slot<GeneratorSlot>().generator = this;
}

void EnemyGenerator::OnDestroy() {
    // An enemy may outlive the generator, and its back pointer would then lead to a destroyed
    // object.
    for (EnemyBase* enemy : levelEnemies) enemy->walk.searchOwner = nullptr;
    GeneratorSlot& slot = world().Slot<GeneratorSlot>();
    // The slot is cleared only if it still names this generator, so one that registered later
    // stays reachable.
    if (slot.generator == this) slot.generator = nullptr;
    Singleton<EnemyGenerator>::OnDestroy();
}

void EnemyGenerator::GenerateEnemy(LEVEL_TYPE levelType, int level) {
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    std::optional<GameLevelData> data =
        checkpoints ? checkpoints->GetEnemyLevelData(levelType, level) : std::nullopt;
    if (!data) {
        platform::LogError("EnemyGenerator: level " + std::to_string(level) + " (" +
                           std::string(EnumName(levelType)) + ") has no waves; counted as passed");
        // Only the flag is set, and Update acts on it. levelData and levelID keep their former
        // values on this path.
        passEmptyLevel_ = true;
        return;
    }
    GenerateEnemy(*data);
}

// Field lengths are tested first because the later checks index those lists. `record` is already
// filled in before the template and path checks, so a caller may use it only when the result is
// true.
bool EnemyGenerator::CheckLine(const GameLevelData& data, size_t i, const EnemyData*& record) const {
    record = nullptr;
    const std::string where = LineName(data.levelID, i);
    if (i >= data.num.size() || i >= data.interval.size() || i >= data.path.size() ||
        i >= data.eType.size()) {
        platform::LogError("EnemyGenerator: " + where + " is missing fields; skipped");
        return false;
    }
    if (data.num[i] <= 0) {
        platform::LogError("EnemyGenerator: " + where + " spawns " + std::to_string(data.num[i]) +
                           " enemies; skipped");
        return false;
    }
    // A value already resolved wins over parsing the name; eTypeValue may be shorter than the
    // other lists, hence its own bound test.
    const std::optional<EnemyType> type = i < data.eTypeValue.size() && data.eTypeValue[i]
                                              ? data.eTypeValue[i]
                                              : EnumFromName<EnemyType>(data.eType[i]);
    const ConfigMgr* config = ConfigMgr::Instance(world());
    record = type && config ? config->FindEnemy(*type) : nullptr;
    if (!record) {
        platform::LogError("EnemyGenerator: " + where + " names enemy \"" + data.eType[i] +
                           "\", which has no record; skipped");
        return false;
    }
    const EnemyFactory* factory = EnemyFactory::Instance(world());
    if (!factory || !factory->HasTemplate(*type)) {
        platform::LogError("EnemyGenerator: " + where + " names enemy \"" + data.eType[i] +
                           "\", which has no template; skipped");
        return false;
    }
    const Path* path = combat_hooks::GetPath(world(), data.path[i]);
    // One leg takes two points, so a shorter path cannot be walked.
    if (!path || path->PointCount() < 2) {
        platform::LogError("EnemyGenerator: " + where + " uses path " + std::to_string(data.path[i]) +
                           ", which the scene lacks; skipped");
        return false;
    }
    return true;
}

// The number of delays sets the number of rows. New lines are appended: lines still running from
// an earlier call go on beside them unless RemoveAll ran first.
void EnemyGenerator::GenerateEnemy(const GameLevelData& data) {
    passEmptyLevel_ = false;
    levelData = data;
    levelID = data.levelID;
    size_t added = 0;
    for (size_t i = 0; i < data.delay.size(); ++i) {
        const EnemyData* record = nullptr;
        if (!CheckLine(data, i, record)) continue;
        auto line =
            std::make_unique<GeneratorTimeline>(data.delay[i], data.num[i], data.interval[i], data.path[i],
                                                record->eTypeValue.value_or(EnemyType::None));
        // The line keeps the bare `record` pointer, so the config record must stay in place as
        // long as the line can spawn.
        line->SetEnemyAttr(record)
            .OnCreateEnemy([this](const EnemyData& r, int pathId) { CreateEnemy(r, pathId); })
            .OnGeneratorOver([this](GeneratorTimeline& l) { OnTimelineOver(l); });
        curTimelines.push_back(std::move(line));
        ++added;
    }
    // Asks the list rather than `added`, since lines of an earlier call may still be running.
    isLevelGeneratorOver = curTimelines.empty();
    if (added == 0) {
        platform::LogError("EnemyGenerator: level " + std::to_string(data.levelID) +
                           " has no usable spawn line; counted as passed");
        passEmptyLevel_ = true;
    }
}

EnemyBase* EnemyGenerator::CreateEnemy(const EnemyData& record, int pathId) {
    EnemyBase* enemy = EnemyFactory::GetEnemy(record, pathId);
    if (!enemy) return nullptr;
    // Set at each spawn, because DestroyEnemies clears the callback before an enemy goes back to
    // the pool.
    enemy->onDieCallback = [this](EnemyBase* e) { OnEnemyDie(e); };
    AddToList(enemy);
    return enemy;
}

void EnemyGenerator::Update() {
    // Frees the lines retired since the last Update; their Step has returned by now.
    finished_.clear();
    if (passEmptyLevel_) {
        // Passed rather than failed: a failed level is replayed, and a broken one would hold
        // the player on it for ever.
        passEmptyLevel_ = false;
        // The flag is already down here, so one raised by a level started inside LevelComplete
        // survives. If enemies are left over, the win is left to OnEnemyDie.
        if (curTimelines.empty() && levelEnemies.empty()) combat_hooks::LevelComplete(world());
    }
    if (curTimelines.empty()) return;
    const float dt = world().time().deltaTime;
    // A line that ends during the walk leaves the list; the others still take their step.
    stepScratch_.clear();
    for (const auto& line : curTimelines) stepScratch_.push_back(line.get());
    for (GeneratorTimeline* line : stepScratch_) {
        // A spawn or end callback may have dropped other lines, so each is looked up again by
        // address before its step. Dropped lines stay allocated in finished_, so a new line cannot
        // take over an old address and be mistaken for it.
        const bool running = std::any_of(curTimelines.begin(), curTimelines.end(),
                                         [line](const auto& l) { return l.get() == line; });
        if (running) line->Step(dt);
    }
}

void EnemyGenerator::OnTimelineOver(GeneratorTimeline& line) {
    auto it = std::find_if(curTimelines.begin(), curTimelines.end(),
                           [&line](const auto& l) { return l.get() == &line; });
    if (it != curTimelines.end()) {
        finished_.push_back(std::move(*it));  // freed next frame: it may still be running
        curTimelines.erase(it);
    }
    // No win check is made here; OnEnemyDie makes it when an enemy dies with this flag set.
    if (curTimelines.empty()) isLevelGeneratorOver = true;
}

void EnemyGenerator::OnEnemyDie(EnemyBase* enemy) {
    // Removal comes before the win check, so that the last death finds the list empty.
    RemoveFromList(enemy);
    switch (CheckPointDataManager::Instance(world())
                ? CheckPointDataManager::Instance(world())->GetNowLevelTpye()
                : LEVEL_TYPE::Normal) {
        case LEVEL_TYPE::Normal:
        case LEVEL_TYPE::Coin:
            if (isLevelGeneratorOver && levelEnemies.empty()) combat_hooks::LevelComplete(world());
            break;
        case LEVEL_TYPE::CHALLENGE:
            // A challenge is won by the death of this one type, even with other enemies alive or
            // lines still running.
            if (enemy && enemy->eType == EnemyType::Special1) combat_hooks::LevelComplete(world());
            break;
        case LEVEL_TYPE::PVP:
            break;
    }
}

void EnemyGenerator::Forget(EnemyBase* enemy) {
    RemoveFromList(enemy);
}

void EnemyGenerator::AddToList(EnemyBase* enemy) {
    // A copy spawned again while still listed is listed once: twice, a splash would hit it twice.
    if (std::find(levelEnemies.begin(), levelEnemies.end(), enemy) != levelEnemies.end()) return;
    levelEnemies.push_back(enemy);
    // Appending shifts nobody, so just the new last slot needs filling.
    Reindex(levelEnemies.size() - 1);
}

void EnemyGenerator::RemoveFromList(EnemyBase* enemy) {
    const auto it = std::find(levelEnemies.begin(), levelEnemies.end(), enemy);
    if (it == levelEnemies.end()) return;
    const auto at = static_cast<std::size_t>(it - levelEnemies.begin());
    // Erasing in place, not swapping with the last, keeps spawn order. Taking B out of A, B, C
    // moves C from slot 2 to 1, so everything from `at` on is reindexed.
    levelEnemies.erase(it);
    if (enemy) enemy->walk.searchOwner = nullptr;
    Reindex(at);
}

// Refills the slots from `from` to the end and cuts or grows both arrays to the list's size; the
// slots below `from` must already be right.
void EnemyGenerator::Reindex(std::size_t from) {
    searchPositions_.resize(levelEnemies.size());
    searchRanks_.resize(levelEnemies.size());
    for (std::size_t i = from; i < levelEnemies.size(); ++i) {
        EnemyBase* e = levelEnemies[i];
        e->walk.searchOwner = this;
        e->walk.searchSlot = static_cast<int>(i);
        searchPositions_[i] = e->SearchPosition();
        searchRanks_[i] = RankOf(*e);
    }
}

std::uint64_t EnemyGenerator::RankOf(const EnemyBase& enemy) {
    return TargetRank(enemy.State() == EnemyState::Move, enemy.walk.pathType == PathType::Aerial,
                      enemy.PathIndex(), enemy.DisToNextPoint());
}

// Refreshes one slot without a search. A slot of -1 turns into a huge size_t and fails the bound
// test.
void EnemyGenerator::MovedInSearch(EnemyBase& enemy, int slot, engine::Vec2 position) {
    const auto i = static_cast<std::size_t>(slot);
    // Only the enemy at its own slot reports: the list is private and every change reindexes it.
    if (i >= levelEnemies.size() || levelEnemies[i] != &enemy) return;
    searchPositions_[i] = position;
    searchRanks_[i] = RankOf(enemy);
}

EnemyBase* EnemyGenerator::RandomEnemy() const {
    if (levelEnemies.empty()) return nullptr;
    // Relies on RandomInt excluding its upper bound: with 5 enemies the index has to stay within
    // 0..4.
    const int i = world().random().RandomInt(0, static_cast<int>(levelEnemies.size()));
    return levelEnemies[static_cast<size_t>(i)];
}

// Lines are moved aside instead of freed, since this may be reached from a callback of a line in
// mid-step. isLevelGeneratorOver is left as it was.
void EnemyGenerator::DestroyGeneratorTimelines() {
    while (!curTimelines.empty()) {
        finished_.push_back(std::move(curTimelines.back()));
        curTimelines.pop_back();
    }
}

void EnemyGenerator::DestroyEnemies() {
    while (!levelEnemies.empty()) {
        EnemyBase* enemy = levelEnemies.front();
        // Unlisting first makes the list shorter on each pass, so the loop ends, and with the
        // callback cleared as well, a removal here does not count as a death for the win check.
        RemoveFromList(enemy);
        enemy->onDieCallback = nullptr;
        if (PlatformMgr* board = PlatformMgr::Existing()) board->EnemyDie(enemy);
        enemy->ReturnToPool();
    }
}

void EnemyGenerator::RemoveAll() {
    // Otherwise an empty level that was just left would still be reported as complete on the next
    // Update.
    passEmptyLevel_ = false;
    DestroyGeneratorTimelines();
    DestroyEnemies();
}

void EnemyGenerator::DoSkillHurt(float percent) {
    // Walks backwards because a lethal hit removes the enemy and shifts those behind it. The bound
    // test covers a hit that removes several: if the list drops from 5 to 2 at index 4, indexes 3
    // and 2 are skipped.
    for (int i = static_cast<int>(levelEnemies.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(levelEnemies.size())) continue;
        EnemyBase* enemy = levelEnemies[static_cast<size_t>(i)];
        // With percent 0.3 a boss of 1000 full hit points is hit for 300, while any other enemy is
        // hit for its full amount.
        const HugeFloat damage = enemy->isBoss ? enemy->maxhp * percent : enemy->maxhp;
        enemy->OnHit(damage, TowerDamageType::Normal, TOWER_TYPE::None, false);
    }
}

}  // namespace game
