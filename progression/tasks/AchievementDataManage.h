#pragma once
// Achievements: a counter per achievement kind with a target and a reward, collected once.

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"

namespace game {

// The runtime achievement (the table record is AchievementData).
struct AchievementAttr {
    int id = 0;
    const AchievementData* cfg = nullptr;
    AchievementSaveData saveData;
    AchievementType type = AchievementType::KillEnemy;

    // The target and reward of the stored stage; 0 when the table has no such stage.
    [[nodiscard]] int TargetNum() const;
    [[nodiscard]] int RewardID() const;
    [[nodiscard]] int RewardNum() const;
    void Save() const;
};

class AchievementDataManage : public DataManagerBase<AchievementDataManage> {
  public:
    static constexpr std::string_view kTypeName = "AchievementDataManage";

    AchievementDataManage();

    std::vector<std::unique_ptr<AchievementAttr>> achievements;  // table order

    // Add mode adds `value`; raise-to mode (`isRecover`) takes it only when greater.
    void SetValue(AchievementType type, int value, bool isRecover);
    [[nodiscard]] bool CheckReward() const;
    [[nodiscard]] std::vector<AchievementAttr*> GetList() const;
    [[nodiscard]] AchievementAttr* GetData(int id) const;
    // Pays a CanGet achievement and marks it Recieved; false in any other state.
    bool Claim(AchievementAttr& achievement);
};

}  // namespace game
