#pragma once
// One skill: its table record, the charge gathered in this run and its saved level and release
// count. A release needs a full charge; enough releases raise the level and the boss share.

#include <string>

#include "foundation/config/ConfigRecords.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class SkillDataManage;

class SkillAttr final : public IReward {
  public:
    SkillAttr(SkillDataManage& manage, int id, const SkillData& cfg);
    SkillAttr(const SkillAttr&) = delete;
    SkillAttr& operator=(const SkillAttr&) = delete;

    int id;
    const SkillData* cfg;
    int PowerPoint = 0;  // not saved
    SkillSaveData saveData;

    [[nodiscard]] int Level() const { return saveData.level; }
    [[nodiscard]] int CurReleaseNum() const { return saveData.releaseNum; }
    // The share of a boss's full hit points a release takes at the current level.
    [[nodiscard]] float CurHurtBossValue() const;
    [[nodiscard]] int MaxLevel() const;
    [[nodiscard]] bool IsMax() const { return saveData.level >= MaxLevel(); }
    [[nodiscard]] bool IsUnlock() const;
    // The charge a release needs, less the technology's charge reduction.
    [[nodiscard]] int TargetPower() const;
    [[nodiscard]] bool IsCanRelese() const { return PowerPoint >= TargetPower(); }
    // The image name of the skill (the image manager resolves it).
    [[nodiscard]] const std::string& GetIcon() const { return cfg->icon; }

    // Skills are not paid out: nothing happens.
    void GetReward(int count) override;
    void Load();
    void Save() const;
    // Adds charge, capped at the target.
    void AddPowerPoint(int n);
    // Empties the charge and counts the release; enough releases raise the level.
    void DoRelease();

  private:
    [[nodiscard]] int ReleasesToLeave(int level) const;

    SkillDataManage* manage_;
};

}  // namespace game
