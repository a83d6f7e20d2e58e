/*
 * Owns the skills, built one per config record, and tracks which one is equipped. Charge and
 * releases go through CurSkillAttr, which is null when the stored or chosen id names no skill, so
 * the methods check it before use. The equipped id and the unlock flags are stored under their own
 * keys, apart from each skill's record.
 */
#include "progression/cards/SkillDataManage.h"

#include <string>

#include "foundation/config/ConfigMgr.h"
#include "foundation/save/PlayerSaveTool.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"

namespace game {

SkillDataManage::SkillDataManage() {
    if (const ConfigMgr* cfg = ConfigMgr::Instance()) {
        for (const auto& [key, record] : cfg->skills.mDataMap) {
            // Held by unique_ptr, so CurSkillAttr and pointers from GetData stay valid as the
            // vector grows.
            auto& skill = skillAttrs_.emplace_back(std::make_unique<SkillAttr>(*this, record.id, record));
            skill->Load();
        }
    }
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    const int stored = store ? store->GetInt(kPlayerSkillKey, ToInt(kDefaultSkill)) : ToInt(kDefaultSkill);
    CurSkillType = static_cast<SkillType>(stored);
    CurSkillAttr = GetData(stored);
    if (CurSkillAttr == nullptr)
        platform::LogError("Equipped skill " + std::to_string(stored) + " names no skill; none is equipped");
}

void SkillDataManage::AddPower(int n) {
    if (CurSkillAttr) CurSkillAttr->AddPowerPoint(n);
    Refresh();
}

void SkillDataManage::SetSkill(SkillType type) {
    CurSkillType = type;
    CurSkillAttr = GetData(ToInt(type));
    if (CurSkillAttr == nullptr)
        platform::LogError("Skill " + std::to_string(ToInt(type)) + " does not exist");
    if (platform::KeyValueStore* store = PlayerSaveTool::Store()) store->SetInt(kPlayerSkillKey, ToInt(type));
}

// Writes 1 for each skill whose level is reached; GetUnLockNewSkill reads these flags and takes a
// missing one as 0.
void SkillDataManage::SetUnLockNewSkill() {
    platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store == nullptr) return;
    const int level = PlayerLevel();
    for (const auto& skill : skillAttrs_)
        if (skill->cfg->limitedLevel <= level)
            store->SetInt(PlayerSaveTool::KeyWithId(kCurSkillKey, skill->id), 1);
}

bool SkillDataManage::GetUnLockNewSkill() const {
    const platform::KeyValueStore* store = PlayerSaveTool::Store();
    if (store == nullptr) return false;
    const int level = PlayerLevel();
    for (const auto& skill : skillAttrs_) {
        if (skill->cfg->limitedLevel > level) continue;
        return store->GetInt(PlayerSaveTool::KeyWithId(kCurSkillKey, skill->id), 0) == 0;
    }
    return false;
}

// Stays true from the skill's level on, not just the first time.
bool SkillDataManage::CheckSkillFirstUnlock() const {
    return CurSkillAttr != nullptr && PlayerLevel() >= CurSkillAttr->cfg->limitedLevel;
}

void SkillDataManage::SetTeachSkill() {
    // Adding the whole target fills the charge from any start, as AddPowerPoint caps it: 30 + 100
    // with a target of 100 gives 100.
    if (CurSkillAttr) CurSkillAttr->AddPowerPoint(CurSkillAttr->TargetPower());
    Refresh();
}

// Refuses without changing anything when no skill is equipped or the charge is short. DoRelease
// refreshes and saves, so neither is done here.
bool SkillDataManage::ReleaseSkill() {
    if (CurSkillAttr == nullptr || !CurSkillAttr->IsCanRelese()) return false;
    CurSkillAttr->DoRelease();
    return true;
}

SkillAttr* SkillDataManage::GetData(int id) const {
    for (const auto& skill : skillAttrs_)
        if (skill->id == id) return skill.get();
    return nullptr;
}

int SkillDataManage::PlayerLevel() {
    const CheckPointDataManager* checkPoint = CheckPointDataManager::Instance();
    return checkPoint ? checkPoint->GetPlayerLevel() : 1;
}

}  // namespace game
