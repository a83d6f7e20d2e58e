/*
 * Keeps the player's level state and turns a level number into a chapter, a scene and wave data.
 * All modes share CurLevel, and nowLevelTpye says which mode it belongs to, so GoToLevel switches
 * both together and parks the normal level in curLevelRecorder. Winning and losing go through
 * LevelUp and LevelReduce, which move CurLevel and PassLevel and write them with Save in normal
 * mode. Levels up to Constant::MAX_LEVEL come from the config tables; higher ones get computed
 * chapters, generated bosses and randomly drawn wave batches. The drawn batch is stored too, so a
 * restart meets the same waves.
 */
#include "progression/levels/CheckPointDataManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/config/Constant.h"
#include "foundation/save/RecorderKey.h"
#include "foundation/save/StoredValues.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/levels/LevelScenes.h"

namespace game {

namespace {

constexpr int kBossEvery = 5;
constexpr int kBatchBlock = 10;
constexpr int kBucketCount = 10;

// Multiples of five are boss levels. Callers pass either a level number or the position k counted
// from Constant::MAX_LEVEL.
bool IsBossLevel(int level) {
    return level % kBossEvery == 0;
}

}  // namespace

CheckPointDataManager::Events& CheckPointDataManager::Signals(engine::World& world) {
    return world.Slot<Events>();
}

CheckPointDataManager::CheckPointDataManager() : world_(CurrentWorld()), store_(&world_->store()) {
    // The coin and card counters start at 1 with each new manager; only the normal level is read
    // from the store.
    CurCoinLevel = 1;
    CurCardLevel = 1;
    CurLevel = ReadStoredInt(*store_, RecorderKey::CHECKPOINT_CUR_KEY, 1, 1, kMaxLevel);
    curLevelRecorder = CurLevel;
    platform::LogInfo("curLevelRecorder==" + std::to_string(curLevelRecorder));
    PassLevel = ReadStoredInt(*store_, RecorderKey::CHECKPOINT_PASS_KEY, 1, 1, kMaxLevel);
    // PassLevel must never be below CurLevel, since it is the highest level reached. A stored pair
    // that breaks this, such as 12 passed and 15 current, is raised to 15 and written back at
    // once.
    if (PassLevel < CurLevel) {
        platform::LogError("CHECKPOINT_PASS_KEY holds " + std::to_string(PassLevel) +
                           ", below the current level " + std::to_string(CurLevel) +
                           "; the current level is used");
        PassLevel = CurLevel;
        store_->SetInt(RecorderKey::CHECKPOINT_PASS_KEY, PassLevel);
    }
    (void)ReadStoredFlag(*store_, isFailed, false);
    nowLevelTpye = LEVEL_TYPE::Normal;

    // These two values belong together: the level id of the drawn batch row and the level it was
    // drawn for. A recordeBatchLevel_ of -1 means that nothing has been drawn yet.
    recordeBatchIndex_ = store_->GetInt(RecorderKey::BATCH_INDEX, -1);
    recordeBatchLevel_ = ReadStoredInt(*store_, RecorderKey::BATCH_LEVEL, -1, -1, kMaxLevel);

    // All ten buckets are created before the table is read, so indexing by (k % 100) / 10 stays in
    // range even without a config; an empty bucket is handled by EndlessLevelData.
    batchData_.assign(kBucketCount, {});
    if (ConfigMgr* cfg = ConfigMgr::Instance()) {
        for (const GameLevelBatchData& row : cfg->levelBatches.mDataList) {
            if (row.batch < 0 || row.batch >= kBucketCount) {
                platform::LogError("CfgGameLevelBatch row " + std::to_string(row.levelID) + " has batch " +
                                   std::to_string(row.batch) + " outside 0 to 9; skipped");
                continue;
            }
            // Only the address is kept, so the rows of levelBatches must neither move nor be freed
            // while this manager lives.
            batchData_[static_cast<std::size_t>(row.batch)].push_back(&row);
        }
    }
}

// Changes the mode alone and leaves CurLevel as it is; GoToLevel is the call that also swaps the
// level.
void CheckPointDataManager::SetNowLevelTpye(LEVEL_TYPE type) {
    nowLevelTpye = type;
    platform::LogInfo("保存关卡类型" + std::string(EnumName(type)));
}

// For normal levels the first table row whose inclusive range holds the level wins, and a gap in
// the table gives nullopt. Above MAX_LEVEL the chapter is computed, so no table or ConfigMgr is
// needed. In the special modes each level is its own chapter.
std::optional<CheckPointData> CheckPointDataManager::GetChapter(LEVEL_TYPE type, int level) const {
    switch (type) {
        case LEVEL_TYPE::Normal: {
            if (level > Constant::MAX_LEVEL) return GetEndlessCheckPoint(level);
            ConfigMgr* cfg = ConfigMgr::Instance();
            if (cfg == nullptr) return std::nullopt;
            for (const CheckPointData& row : cfg->checkPoints.mDataList)
                if (row.startLevel <= level && level <= row.endLevel) return row;
            return std::nullopt;
        }
        case LEVEL_TYPE::Coin:
        case LEVEL_TYPE::PVP:
        case LEVEL_TYPE::CHALLENGE:
            return GetSpecialLevel(type, level);
    }
    return std::nullopt;
}

CheckPointData CheckPointDataManager::GetEndlessCheckPoint(int level) {
    // Rounding up puts levels 1 to 100 past MAX_LEVEL into a = 1 and level 101 into a = 2. For a =
    // 1 the range reads 1951 to 2050 and the scene index is 0; for a = 2 it reads 2051 to 2150
    // with the next scene. The fixed offsets in the range have to agree with MAX_LEVEL.
    const int a = static_cast<int>(std::ceil(static_cast<double>(level - Constant::MAX_LEVEL) / 100.0));
    CheckPointData data;
    data.chapter = a + Constant::MAX_CHAPTER;
    data.startLevel = 100 * a + 1851;
    data.endLevel = 100 * a + 1950;
    // Scenes repeat after the last name, so SCENE_NAME must hold at least one entry: the count is
    // used as a divisor.
    const int scenes = static_cast<int>(Constant::SCENE_NAME.size());
    // Levels at or below the configured end give a ≤ 0; keep the index inside the cycle.
    const int index = (((a - 1) % scenes) + scenes) % scenes;
    data.sceneStr = std::string(Constant::SCENE_NAME[static_cast<std::size_t>(index)]);
    return data;
}

std::optional<CheckPointData> CheckPointDataManager::GetSpecialLevel(LEVEL_TYPE type, int level) {
    CheckPointData data;
    data.chapter = level;
    data.startLevel = level;
    data.endLevel = level;
    switch (type) {
        case LEVEL_TYPE::Coin:
            data.sceneStr = std::string(Constant::SPECIALSCENE_COIN);
            return data;
        case LEVEL_TYPE::PVP:
            data.sceneStr = std::string(Constant::SPECIALSCENE_PVP);
            return data;
        case LEVEL_TYPE::CHALLENGE:
            data.sceneStr = std::string(Constant::SPECIALSCENE_CHALLENGE);
            return data;
        case LEVEL_TYPE::Normal:
            break;
    }
    platform::LogError("未知的特殊关卡模式");
    return std::nullopt;
}

// The lookup follows the current mode, so in a special mode the returned id is simply CurLevel.
int CheckPointDataManager::GetCurChapterID() const {
    std::optional<CheckPointData> chapter = GetChapter(nowLevelTpye, CurLevel);
    if (!chapter) {
        platform::LogError("No chapter covers level " + std::to_string(CurLevel));
        return 0;
    }
    return chapter->chapter;
}

std::string CheckPointDataManager::GetCurChapterStr() const {
    std::optional<CheckPointData> chapter = GetChapter(nowLevelTpye, CurLevel);
    if (!chapter) {
        platform::LogError("No chapter covers level " + std::to_string(CurLevel) + ": no scene to load");
        return {};
    }
    platform::LogInfo("跳转场景名=" + chapter->sceneStr);
    return chapter->sceneStr;
}

std::string CheckPointDataManager::GetNormalChapterStr() const {
    std::optional<CheckPointData> chapter = GetChapter(LEVEL_TYPE::Normal, CurLevel);
    if (!chapter) {
        platform::LogError("No chapter covers level " + std::to_string(CurLevel) + ": no scene to load");
        return {};
    }
    return chapter->sceneStr;
}

// Tells whether winning this level would open a new chapter, by comparing the chapters of level
// and level + 1. With no chapter after it the answer is false; if only the level itself is
// uncovered, the answer is true.
bool CheckPointDataManager::IsNextChapter(int level) const {
    if (nowLevelTpye != LEVEL_TYPE::Normal) return false;
    std::optional<CheckPointData> next = GetChapter(LEVEL_TYPE::Normal, level + 1);
    if (!next) return false;
    std::optional<CheckPointData> current = GetChapter(LEVEL_TYPE::Normal, level);
    return !current || next->chapter > current->chapter;
}

void CheckPointDataManager::LevelUp() {
    switch (nowLevelTpye) {
        case LEVEL_TYPE::Coin:
            // Coin progress moves in memory only, as Save writes nothing outside the normal mode.
            ++CurLevel;
            return;
        case LEVEL_TYPE::PVP:
        case LEVEL_TYPE::CHALLENGE:
            return;
        case LEVEL_TYPE::Normal:
            NormalLevelUp();
            return;
    }
}

// Runs while CurLevel is still the level just won. The chapter comparison and the percentage both
// need that number, so they come before the increment. When no chapter covers the next level it
// returns early, and nothing is changed or saved.
void CheckPointDataManager::NormalLevelUp() {
    std::optional<CheckPointData> next = GetChapter(LEVEL_TYPE::Normal, CurLevel + 1);
    if (!next) {
        platform::LogError("No chapter covers level " + std::to_string(CurLevel + 1) +
                           ": the level does not advance");
        return;
    }
    std::optional<CheckPointData> current = GetChapter(LEVEL_TYPE::Normal, CurLevel);
    if (current && next->chapter > current->chapter) {
        // The towers' chapter levels are saved before the signal goes out, so listeners run after
        // that step.
        if (TowerDataManage* towers = TowerDataManage::Instance()) towers->SaveChapterTowerLevel();
        Signals(*world_).chapterFinished.Emit(current->chapter);
    }
    SetOverWorldPeoplePercent(CurLevel);
    // While the lost-boss flag is set, a win does not advance. After losing boss 10 the player is
    // on 9 and can win it repeatedly, staying on 9 until GoToBossChallenge clears the flag.
    if (store_->GetInt(isFailed, 0) == 0 && CurLevel < kMaxLevel) ++CurLevel;
    // PassLevel only follows upwards; replaying a lower level leaves it alone.
    if (PassLevel < CurLevel) PassLevel = CurLevel;
    Save();
}

// Only a lost boss level moves the player back: losing 10 sets the flag and makes CurLevel 9.
// PassLevel stays at 10, which is how GoToBossChallenge later finds the boss again. Losing any
// other normal level keeps the number.
void CheckPointDataManager::LevelReduce() {
    if (nowLevelTpye != LEVEL_TYPE::Normal) return;
    if (IsBossLevel(CurLevel)) {
        store_->SetInt(isFailed, 1);
        --CurLevel;
    }
    Save();
}

bool CheckPointDataManager::GoToBossChallenge() {
    if (!IsBossLevel(PassLevel)) {
        platform::LogError("前进到BOSS关失败 PassLevel = " + std::to_string(PassLevel));
        return false;
    }
    // The challenge is the retry of the lost boss: without clearing the flag a won boss would
    // not advance either.
    store_->SetInt(isFailed, 0);
    CurLevel = PassLevel;
    Save();
    return true;
}

void CheckPointDataManager::GoToLevel(LEVEL_TYPE type) {
    // Both transitions must be worked out before SetNowLevelTpye overwrites the old mode. Example:
    // leaving normal level 37 for Coin stores 37 in curLevelRecorder and sets CurLevel to
    // CurCoinLevel; coming back restores 37.
    const bool leavingNormal = nowLevelTpye == LEVEL_TYPE::Normal && type != LEVEL_TYPE::Normal;
    const bool returningToNormal = nowLevelTpye != LEVEL_TYPE::Normal && type == LEVEL_TYPE::Normal;
    SetNowLevelTpye(type);
    // Only leaving the normal mode records where to return: a retry from inside a special mode
    // must not store that mode's level as the normal one.
    if (leavingNormal) curLevelRecorder = CurLevel;
    switch (type) {
        case LEVEL_TYPE::CHALLENGE:
            CurLevel = CurCardLevel;
            break;
        case LEVEL_TYPE::Coin:
            CurLevel = CurCoinLevel;
            break;
        case LEVEL_TYPE::Normal:
            // Going from normal to normal keeps CurLevel, because curLevelRecorder may be older
            // than the level now reached. The restore has to precede Save, which writes CurLevel.
            if (returningToNormal) CurLevel = curLevelRecorder;
            Save();
            break;
        // PVP has no counter of its own and keeps the CurLevel it finds.
        case LEVEL_TYPE::PVP:
            break;
    }
    platform::LogInfo("CurLevel==" + std::to_string(CurLevel));
}

// Mode and level are already switched when the loading page is asked for, and they stay switched
// if no page can be shown.
void CheckPointDataManager::GoToLevelByLevelType(LEVEL_TYPE type) {
    GoToLevel(type);
    SetNowLevelTpye(type);
    ILevelScenes* scenes = ILevelScenes::Of(*world_);
    if (!scenes || !scenes->ShowBattleLoading())
        platform::LogError("No battle loading page is wired: the level of mode " +
                           std::string(EnumName(type)) + " is not loaded");
}

// Fetches the waves for a level that is about to be played. For an endless level this may draw a
// new batch and write it to the store, so a mere display should use PeekEnemyLevelData.
std::optional<GameLevelData> CheckPointDataManager::GetEnemyLevelData(LEVEL_TYPE type, int levelID) {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return std::nullopt;
    const GameLevelData* found = nullptr;
    std::string table;
    switch (type) {
        case LEVEL_TYPE::Coin:
            // Coin levels above 5 reuse the row of level 5, so level 8 looks up 5.
            found = cfg->FindSpecialLevel(std::min(levelID, 5));
            table = "CfgGameSpecialLevel";
            break;
        case LEVEL_TYPE::CHALLENGE:
            // Card levels above 1 all reuse the row of level 1.
            found = cfg->FindCardLevel(std::min(levelID, 1));
            table = "CfgGameCardLevel";
            break;
        case LEVEL_TYPE::Normal:
            if (levelID <= Constant::MAX_LEVEL) {
                found = cfg->FindGameLevel(levelID);
                table = "CfgGameLevel";
                break;
            }
            return EndlessLevelData(levelID);
        case LEVEL_TYPE::PVP:
            return EndlessLevelData(levelID);
    }
    if (found == nullptr) {
        platform::LogError(table + " has no level " + std::to_string(levelID));
        return std::nullopt;
    }
    return *found;
}

// Has to choose the same rows as GetEnemyLevelData, including the caps of 5 and 1, or the preview
// would differ from the fight. It never draws a batch: where ChooseBatch would draw, it returns
// nullopt.
std::optional<GameLevelData> CheckPointDataManager::PeekEnemyLevelData(LEVEL_TYPE type, int levelID) const {
    const ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return std::nullopt;
    const GameLevelData* found = nullptr;
    switch (type) {
        case LEVEL_TYPE::Coin:
            found = cfg->FindSpecialLevel(std::min(levelID, 5));
            break;
        case LEVEL_TYPE::CHALLENGE:
            found = cfg->FindCardLevel(std::min(levelID, 1));
            break;
        case LEVEL_TYPE::Normal:
        case LEVEL_TYPE::PVP:
            if (type == LEVEL_TYPE::Normal && levelID <= Constant::MAX_LEVEL) {
                found = cfg->FindGameLevel(levelID);
                break;
            }
            const int k = levelID - Constant::MAX_LEVEL;
            if (k <= 0) return std::nullopt;
            // Boss levels depend on no random draw, so they can be shown ahead of time.
            if (IsBossLevel(k)) return EndlessBossLevel(levelID, k);
            // Only a batch already drawn (the rule of ChooseBatch) is known before the start.
            const bool blockStart = (levelID - (Constant::MAX_LEVEL + 1)) % kBatchBlock == 0;
            // On the first level of a block, a batch recorded for a lower level belongs to the
            // block before and will be replaced at the start, so it must not be shown.
            if (recordeBatchLevel_ == -1 || (blockStart && recordeBatchLevel_ < levelID)) return std::nullopt;
            // The recorded row must also belong to this level's bucket; otherwise ChooseBatch
            // would draw again and the result is still open.
            for (const GameLevelBatchData* row :
                 batchData_[static_cast<std::size_t>((k % 100) / kBatchBlock)])
                if (row->levelID == recordeBatchIndex_) return GameLevelData(*row);
            return std::nullopt;
    }
    if (found == nullptr) return std::nullopt;
    return *found;
}

// Counts levels from the end of the configured ones: k = 1 is the first endless level. Multiples
// of five become generated bosses and the rest take a batch from the table.
std::optional<GameLevelData> CheckPointDataManager::EndlessLevelData(int levelID) {
    const int k = levelID - Constant::MAX_LEVEL;
    if (k <= 0) {
        platform::LogError("Level " + std::to_string(levelID) + " is no endless level: no wave data");
        return std::nullopt;
    }
    if (IsBossLevel(k)) return EndlessBossLevel(levelID, k);

    // The tens digit of k picks the bucket, repeating every 100 levels: k = 7 gives 0, k = 23
    // gives 2 and k = 123 gives 2 again. Multiples of ten never arrive here because they are boss
    // levels, so the levels 11 to 19 share bucket 1.
    const int bucket = (k % 100) / kBatchBlock;
    const std::vector<const GameLevelBatchData*>& rows = batchData_[static_cast<std::size_t>(bucket)];
    if (rows.empty()) {
        platform::LogError("CfgGameLevelBatch has no batch " + std::to_string(bucket) + " for level " +
                           std::to_string(levelID));
        return std::nullopt;
    }
    const GameLevelBatchData* row = ChooseBatch(rows, levelID);
    GameLevelData data = *row;  // the batch's own level id and waves
    return data;
}

// Keeps one batch for a whole block of ten. A draw at k = 11 serves 12 to 19 as well, and
// replaying 11 keeps it because the recorded level is then not lower. Reaching k = 21 finds a
// lower recorded level and draws again. The rows must not be empty, which EndlessLevelData checks
// first.
const GameLevelBatchData* CheckPointDataManager::ChooseBatch(
    const std::vector<const GameLevelBatchData*>& rows, int levelID) {
    const bool blockStart = (levelID - (Constant::MAX_LEVEL + 1)) % kBatchBlock == 0;
    if (recordeBatchLevel_ != -1 && !(blockStart && recordeBatchLevel_ < levelID)) {
        for (const GameLevelBatchData* row : rows)
            if (row->levelID == recordeBatchIndex_) return row;
        // A stored pair from another block (or an edited table): draw again rather than leave
        // the level without waves.
        platform::LogWarning("recordeBatchIndex " + std::to_string(recordeBatchIndex_) +
                             " is not a batch of level " + std::to_string(levelID) +
                             "; a new batch is drawn");
    }
    // The pick is used directly as an index, so this relies on RandomInt leaving out its upper
    // bound.
    const int pick = world_->random().RandomInt(0, static_cast<int>(rows.size()));
    const GameLevelBatchData* row = rows[static_cast<std::size_t>(pick)];
    // The row is remembered by its level id and not by its position, so reordering the table does
    // not change the batch. Saving at once keeps a restart from giving a different draw.
    recordeBatchIndex_ = row->levelID;
    recordeBatchLevel_ = levelID;
    store_->SetInt(RecorderKey::BATCH_INDEX, recordeBatchIndex_);
    store_->SetInt(RecorderKey::BATCH_LEVEL, recordeBatchLevel_);
    store_->Save();
    return row;
}

// Builds a level with a single boss instead of reading one. Here k is a positive multiple of five,
// so k = 5 asks for boss index 0 and k = 10 for index 1. Without an ILevelScenes object the boss
// stays empty and the result is nullopt.
std::optional<GameLevelData> CheckPointDataManager::EndlessBossLevel(int levelID, int k) const {
    ILevelScenes* scenes = ILevelScenes::Of(*world_);
    std::optional<EnemyType> boss;
    if (scenes) boss = scenes->BossType(k / kBossEvery - 1);
    if (!boss) {
        platform::LogError("No boss type for endless level " + std::to_string(levelID));
        return std::nullopt;
    }
    std::optional<int> path;
    if (scenes) path = scenes->BossPath(*boss);
    if (!path) {
        platform::LogError("No boss path for endless level " + std::to_string(levelID));
        return std::nullopt;
    }
    GameLevelData data;
    data.levelID = levelID;
    // The lists run in parallel, one entry per wave, so they must stay equally long: here one wave
    // with one enemy.
    data.eType = {std::string(EnumName(*boss))};
    data.eTypeValue = {*boss};
    data.delay = {2};
    data.num = {1};
    data.interval = {1};
    data.path = {*path};
    return data;
}

platform::DateTime CheckPointDataManager::Now() const {
    return world_->clock().Now();
}

int CheckPointDataManager::ReadPercent() const {
    return ReadStoredInt(*store_, kPercentKey, kPercentMin, kPercentMin, kPercentMax);
}

// The fallback is the latest possible date, so before the first boss win no check counts as late:
// nothing decays, and that first win raises the percentage.
platform::DateTime CheckPointDataManager::ReadNextCheckTime() const {
    return ReadStoredDateTime(*store_, kNextCheckTimeKey, platform::DateTime::MaxValue());
}

void CheckPointDataManager::SetOverWorldPeoplePercent(int level) {
    if (!IsBossLevel(level)) return;
    // The old deadline must be read before the new one is stored below. Example: a boss won at
    // 12:00 sets 12:10; the next win at 12:08 adds one, while a win at 12:15 takes one off. The
    // value stays within 25 to 95.
    const platform::DateTime checkTime = ReadNextCheckTime();
    const platform::DateTime now = Now();
    store_->SetString(kNextCheckTimeKey, now.AddSeconds(kPercentCheckSeconds).ToString());
    int percent = ReadPercent();
    if (now <= checkTime) {
        if (percent < kPercentMax) ++percent;
    } else if (percent > kPercentMin) {
        --percent;
    }
    store_->SetInt(kPercentKey, percent);
}

// A call takes off at most one point, however long the player was away: an hour's absence costs 1,
// not 6. Moving the deadline 600 seconds ahead keeps the next refresh from lowering it again at
// once.
int CheckPointDataManager::RefreshOverWorldPeoplePercent() {
    int percent = ReadPercent();
    const platform::DateTime now = Now();
    if (now > ReadNextCheckTime()) {
        if (percent > kPercentMin) --percent;
        store_->SetInt(kPercentKey, percent);
        store_->SetString(kNextCheckTimeKey, now.AddSeconds(kPercentCheckSeconds).ToString());
    }
    return percent;
}

void CheckPointDataManager::Save() {
    // In a special mode CurLevel holds that mode's number, and writing it would overwrite the
    // normal progress.
    if (nowLevelTpye != LEVEL_TYPE::Normal) return;
    store_->SetInt(RecorderKey::CHECKPOINT_CUR_KEY, CurLevel);
    store_->SetInt(RecorderKey::CHECKPOINT_PASS_KEY, PassLevel);
    // A level's end costs the player nothing: the save is copied once this frame is in.
    store_->RequestBackup();
}

}  // namespace game
