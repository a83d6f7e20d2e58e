#pragma once
// The skills, one per skill table record in table order, the one equipped and the listeners
// told after every charge or release.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Callback.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/cards/SkillAttr.h"

namespace game {

class SkillDataManage : public DataManagerBase<SkillDataManage> {
  public:
    static constexpr std::string_view kTypeName = "SkillDataManage";
    static constexpr std::string_view kSaveKey = "SKILL_DATA_KEY";
    static constexpr std::string_view kPlayerSkillKey = "PLayerSKillType";
    // "CurSkillType" + id: the player was told the skill is unlocked; alone: the page's pick.
    static constexpr std::string_view kCurSkillKey = "CurSkillType";
    static constexpr SkillType kDefaultSkill = SkillType::Lighting;
    // Charge added by every enemy death.
    static constexpr int kPowerPerKill = 10;

    SkillDataManage();

    [[nodiscard]] const std::vector<std::unique_ptr<SkillAttr>>& skillAttrs() const { return skillAttrs_; }
    SkillType CurSkillType = kDefaultSkill;
    // nullptr when the stored skill names no skill.
    SkillAttr* CurSkillAttr = nullptr;

    // The equipped skill's boss share; 0 without one.
    [[nodiscard]] float SkillHurtValue() const {
        return CurSkillAttr ? CurSkillAttr->CurHurtBossValue() : 0.0f;
    }

    void AddPower(int n);
    // Equips and stores the skill; an id with no skill leaves none equipped (logged).
    void SetSkill(SkillType type);
    void SetUnLockNewSkill();
    [[nodiscard]] bool GetUnLockNewSkill() const;
    [[nodiscard]] bool CheckSkillFirstUnlock() const;
    // Fills the equipped skill's charge (tutorial).
    void SetTeachSkill();
    // The skill button: releases the equipped skill when it is charged. The battle then takes
    // SkillHurtValue() of each boss, read after this so a level gained here already counts.
    bool ReleaseSkill();

    void RegsiterRefresh(Callback callback) { refreshActions.Add(std::move(callback)); }
    void RemoveRefresh(const Callback& callback) { refreshActions.Remove(callback); }
    void Refresh() const { refreshActions.Invoke(); }

    [[nodiscard]] SkillAttr* GetData(int id) const;

    [[nodiscard]] static int PlayerLevel();

  private:
    std::vector<std::unique_ptr<SkillAttr>> skillAttrs_;
    CallbackList refreshActions;
};

}  // namespace game
