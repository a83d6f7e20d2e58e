/*
 * Tracks one skill's charge and its progress by releases. Load brings the stored level and release
 * count into range, AddPowerPoint fills the charge up to TargetPower, and DoRelease empties it,
 * counts the release, may raise the level and saves. Levels index the config arrays directly, and
 * past the end the last entry applies.
 */
#include "progression/cards/SkillAttr.h"

#include <algorithm>

#include "foundation/save/PlayerSaveTool.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/technology/TechnologyDataManage.h"

namespace game {

SkillAttr::SkillAttr(SkillDataManage& manage, int id, const SkillData& cfg)
    : id(id), cfg(&cfg), manage_(&manage) {}

float SkillAttr::CurHurtBossValue() const {
    const std::vector<float>& arr = cfg->hurtBossArr;
    if (arr.empty()) return 0;
    const std::size_t level = static_cast<std::size_t>(std::max(saveData.level, 0));
    return level < arr.size() ? arr[level] : arr.back();
}

int SkillAttr::MaxLevel() const {
    // Entry 0 belongs to level 0, which Load never leaves in place: six entries give levels 1 to
    // 5. The floor of 1 keeps the bounds of Load's clamp in order when upPoint is empty.
    return std::max(static_cast<int>(cfg->upPoint.size()) - 1, 1);
}

bool SkillAttr::IsUnlock() const {
    return SkillDataManage::PlayerLevel() >= cfg->limitedLevel;
}

int SkillAttr::TargetPower() const {
    const TechnologyDataManage* tech = TechnologyDataManage::Instance();
    const float reduce = tech ? tech->GetTechnology(Technology::SkillChargeReduce) : 0.0f;
    // The cast drops the fraction: 50 with a reduction of 0.25 gives 37.5, so 37.
    return static_cast<int>((1.0f - reduce) * static_cast<float>(cfg->energyPowerArr));
}

int SkillAttr::ReleasesToLeave(int level) const {
    const std::vector<int>& arr = cfg->upPoint;
    if (arr.empty()) return 0;
    return level >= 0 && static_cast<std::size_t>(level) < arr.size() ? arr[static_cast<std::size_t>(level)]
                                                                      : arr.back();
}

void SkillAttr::GetReward(int /*count*/) {}

void SkillAttr::Load() {
    PowerPoint = 0;
    const std::string key = PlayerSaveTool::KeyWithId(SkillDataManage::kSaveKey, id);
    saveData = PlayerSaveTool::LoadStringData<SkillSaveData>(key);
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    // Tells a fresh record from a damaged one, so that only a stored bad level is logged.
    const bool stored = store && store->HasKey(key);
    if (saveData.level < 1 || saveData.level > MaxLevel()) {
        // A fresh record starts at level 1; a stored level out of range is a data fault.
        if (stored)
            platform::LogError(key + ": stored level " + std::to_string(saveData.level) + " is out of range");
        saveData.level = std::clamp(saveData.level, 1, MaxLevel());
    }
    if (saveData.releaseNum < 0) {
        platform::LogError(key + ": stored release count " + std::to_string(saveData.releaseNum) +
                           " is negative");
        saveData.releaseNum = 0;
    }
}

void SkillAttr::Save() const {
    PlayerSaveTool::SaveData(SkillDataManage::kSaveKey, id, saveData);
}

void SkillAttr::AddPowerPoint(int n) {
    PowerPoint = std::min(PowerPoint + n, TargetPower());
}

// Does not test the charge; ReleaseSkill does that first. With upPoint 0, 3, 5 the third release
// at level 1 raises it to 2 and restarts the count; at level 2, the max, the count stops at 5.
void SkillAttr::DoRelease() {
    PowerPoint = 0;
    saveData.releaseNum += 1;
    const int needed = ReleasesToLeave(saveData.level);
    if (saveData.releaseNum >= needed) {
        if (saveData.level < MaxLevel()) {
            saveData.releaseNum = 0;
            saveData.level += 1;
        } else {
            saveData.releaseNum = needed;
        }
    }
    manage_->Refresh();
    Save();
}

}  // namespace game
