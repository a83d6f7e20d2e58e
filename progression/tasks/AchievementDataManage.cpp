/*
 * Tracks progress toward achievements and pays each reward once. The constructor joins every
 * usable table record with its stored state; SetValue then moves the counters and turns an
 * unfinished achievement into a claimable one, and Claim pays it and closes it. The state only
 * moves forward, from Unfinish through CanGet to Recieved, and each change is saved at once.
 */
#include "progression/tasks/AchievementDataManage.h"

#include <algorithm>
#include <string>

#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"

namespace game {

namespace {

// Negative or too large indices give 0, so a stored stage that the table does not have cannot read
// outside the list.
int Stage(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : 0;
}

}  // namespace

int AchievementAttr::TargetNum() const {
    return cfg ? Stage(cfg->targetNum, saveData.list) : 0;
}
int AchievementAttr::RewardID() const {
    return cfg ? Stage(cfg->rewardID, saveData.list) : 0;
}
int AchievementAttr::RewardNum() const {
    return cfg ? Stage(cfg->rewardNum, saveData.list) : 0;
}

void AchievementAttr::Save() const {
    PlayerSaveTool::SaveData(RecorderKey::ACHIEVEMENT_DATA_KEY, id, saveData);
}

AchievementDataManage::AchievementDataManage() {
    ConfigMgr* cfg = ConfigMgr::Instance();
    if (cfg == nullptr) return;
    cfg->Load();
    for (const auto& [key, record] : cfg->achievements.mDataMap) {
        if (!record.achievementTypeValue) continue;  // the loader logged the name
        auto achievement = std::make_unique<AchievementAttr>();
        achievement->id = record.id;
        // Points into the ConfigMgr's own map, so that record must stay in place as long as the
        // achievement uses it.
        achievement->cfg = &record;
        achievement->type = *record.achievementTypeValue;
        achievement->saveData =
            PlayerSaveTool::LoadData<AchievementSaveData>(RecorderKey::ACHIEVEMENT_DATA_KEY, record.id);
        if (record.targetNum.empty())
            platform::LogError("achievements: record " + key + " has no target; it can never be reached");
        achievements.push_back(std::move(achievement));
    }
}

// Several achievements may share a type; each unfinished one keeps its own counter and is updated.
// With a counter at 10 and a value of 7, add mode gives 17 while raise-to mode leaves 10.
void AchievementDataManage::SetValue(AchievementType type, int value, bool isRecover) {
    for (const auto& a : achievements) {
        if (a->type != type || a->saveData.state != AchieveState::Unfinish) continue;
        if (isRecover) {
            if (value > a->saveData.curnum) a->saveData.curnum = value;
        } else {
            a->saveData.curnum += value;
        }
        // The empty check is needed because TargetNum gives 0 for an empty list, which a counter
        // of 0 would already meet.
        if (a->cfg && !a->cfg->targetNum.empty() && a->saveData.curnum >= a->TargetNum())
            a->saveData.state = AchieveState::CanGet;
        a->Save();
    }
}

bool AchievementDataManage::CheckReward() const {
    return std::any_of(achievements.begin(), achievements.end(),
                       [](const auto& a) { return a->saveData.state == AchieveState::CanGet; });
}

std::vector<AchievementAttr*> AchievementDataManage::GetList() const {
    std::vector<AchievementAttr*> out;
    for (const auto& a : achievements) out.push_back(a.get());
    return out;
}

AchievementAttr* AchievementDataManage::GetData(int id) const {
    for (const auto& a : achievements)
        if (a->id == id) return a.get();
    return nullptr;
}

// The state check is what keeps a reward from being paid twice: after the first claim the state is
// Recieved and saved, so a second call returns false.
bool AchievementDataManage::Claim(AchievementAttr& achievement) {
    if (achievement.saveData.state != AchieveState::CanGet) return false;
    if (DataManager* items = DataManager::Instance())
        items->CollectData(achievement.RewardID(), achievement.RewardNum());
    achievement.saveData.state = AchieveState::Recieved;
    achievement.Save();
    return true;
}

}  // namespace game
