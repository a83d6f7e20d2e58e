#pragma once
// One tool card: its table record and its saved level and copies. Copies arrive as rewards;
// an upgrade spends copies and card parts.

#include "foundation/config/ConfigRecords.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class ToolCardAttr final : public IReward {
  public:
    // Tables mark a tool without a top level with maxLevel -1.
    static constexpr int kNoMaxLevel = -1;

    ToolCardAttr(int id, const ToolCardData& cfg) : id(id), cfg(&cfg) {}
    ToolCardAttr(const ToolCardAttr&) = delete;
    ToolCardAttr& operator=(const ToolCardAttr&) = delete;

    int id;
    const ToolCardData* cfg;
    ToolCardSaveData saveData;

    [[nodiscard]] int Level() const { return saveData.level; }
    [[nodiscard]] int CurCardNum() const { return saveData.curCardNum; }
    [[nodiscard]] bool IsNotMaxLevel() const {
        return cfg->maxLevel == kNoMaxLevel || saveData.level < cfg->maxLevel;
    }

    // Adds copies.
    void GetReward(int count) override;
    void UpgradeCard();
    // Enough copies and card parts; the top level is the page's own check.
    [[nodiscard]] bool CheckCanUpgrade() const;
    // The tool page's upgrade: below the top level with the copies, takes the card parts,
    // then the copies, and raises the level. False, changing nothing, when any of that fails.
    // The caller then lifts the board's towers (and opens a platform for the slot tool).
    bool Upgrade();

    void Load();
    void Save() const;
};

}  // namespace game
