/*
 * Pairs each configured activity with its saved play count and decides whether it can be started.
 * The constructor loads the table and the saves; starting an entry adds one to playCount, giving a
 * play back takes one off, and both write the save at once. The day-refresh step registered by
 * Wire sets the counts back to 0 and fixes todayLevelForCard at the level the player is on at that
 * moment.
 */
#include "progression/tasks/ActivityDataManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

namespace {

int CurrentLevel() {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    return checkpoints ? checkpoints->CurLevel : 1;
}

}  // namespace

void ActivityAttr::Save() const {
    PlayerSaveTool::SaveData(RecorderKey::ACTIVITY_KEY, id, saveData);
}

ActivityDataManager::ActivityDataManager() {
    if (ConfigMgr* cfg = ConfigMgr::Instance()) {
        cfg->Load();
        for (const auto& [key, record] : cfg->activities.mDataMap) {
            auto attr = std::make_unique<ActivityAttr>();
            attr->id = record.id;
            // Points into the config table, so the table must stay loaded and unmoved for as long
            // as the entries are used.
            attr->cfg = &record;
            attr->saveData =
                PlayerSaveTool::LoadData<ActivityDataSaveData>(RecorderKey::ACTIVITY_KEY, record.id);
            activityAttrs.push_back(std::move(attr));
        }
    }
    if (const platform::KeyValueStore* store = PlayerSaveTool::Store()) {
        const int stored = store->GetInt(kTodayLevelKey, 1);
        // A missing key reads as 1; a stored 0 or less is logged and leaves the member at its
        // default of 1.
        if (stored >= 1) {
            todayLevelForCard = stored;
        } else {
            platform::LogError(std::string(kTodayLevelKey) + " holds " + std::to_string(stored) +
                               "; level 1 is used");
        }
    }
}

void ActivityDataManager::Wire(engine::World& world) {
    (void)world;
    // Only the address is used, as the callback's owner; being static, it stays valid after Wire
    // returns.
    static const char kOwner = 0;
    DataManager::RegisterDayRefreshStep(DayRefreshStep::Activity,
                                        Callback::Bind(&kOwner, "ActivityDataManager.NextDayRefresh", [] {
                                            if (ActivityDataManager* activities = Instance())
                                                activities->NextDayRefresh();
                                        }));
}

ActivityAttr* ActivityDataManager::GetActivityAttrById(int id) const {
    ActivityAttr* found = nullptr;
    for (const auto& attr : activityAttrs)
        if (attr->id == id) found = attr.get();
    return found;
}

void ActivityDataManager::NextDayRefresh() {
    todayLevelForCard = CurrentLevel();
    if (platform::KeyValueStore* store = PlayerSaveTool::Store())
        store->SetInt(kTodayLevelKey, todayLevelForCard);
    for (const auto& attr : activityAttrs) {
        attr->saveData.playCount = 0;
        attr->Save();
    }
}

LEVEL_TYPE ActivityDataManager::GetLevelTypeByActivityType(ActivityType type) {
    switch (type) {
        case ActivityType::Activity_Coin:
            return LEVEL_TYPE::Coin;
        case ActivityType::Activity_Card2:
            return LEVEL_TYPE::CHALLENGE;
        case ActivityType::Activity_PVP:
            return LEVEL_TYPE::PVP;
    }
    return LEVEL_TYPE::Normal;
}

bool ActivityDataManager::CanStart(const ActivityAttr& attr) const {
    // An entry without a cfg has 0 plays left, so it can never start.
    return attr.RemainingPlays() > 0 && CurrentLevel() >= attr.limitedLevel();
}

// Neither the plays left nor the level requirement is tested here, so CanStart has to be asked
// first. During a special level the answer is "In_Activity" even if canJump is false as well.
std::string ActivityDataManager::TryStart(ActivityAttr& attr) {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    if (checkpoints && checkpoints->GetNowLevelTpye() != LEVEL_TYPE::Normal) return "In_Activity";
    const DataManager* items = DataManager::Instance();
    if (items && !items->canJump) return "In_Level";
    attr.saveData.playCount += 1;
    attr.Save();
    return {};
}

void ActivityDataManager::GiveBackPlay(ActivityAttr& attr) {
    // The floor of 0 keeps a returned play from raising the day's plays above activityCount.
    attr.saveData.playCount = std::max(0, attr.saveData.playCount - 1);
    attr.Save();
}

int ActivityDataManager::CoinLevelDiamonds(int level, bool won) {
    // Level 3 pays 30 when won and 20 when lost; level 9 counts as 5 and pays 50 when won; level 1
    // lost pays 0.
    return (std::min(level, 5) + (won ? 1 : 0)) * 10 - 10;
}

}  // namespace game
