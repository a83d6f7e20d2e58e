#pragma once
// One tower card: its table record and its saved star, debris and flags. A card is locked
// (star 0) until its first debris arrives; stars then rise with debris and card parts.

#include <optional>

#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"
#include "progression/items/IReward.h"

namespace game {

class TowerDataManage;

class TowerAttr final : public IReward {
  public:
    // `cfg` is the tower table record of `id`; `manage` owns the card.
    TowerAttr(TowerDataManage& manage, int id, const TowerData& cfg);
    TowerAttr(const TowerAttr&) = delete;
    TowerAttr& operator=(const TowerAttr&) = delete;

    int id;
    const TowerData* cfg;
    TowerSaveData saveData;

    // None when the table names no tower type (logged at load).
    [[nodiscard]] TOWER_TYPE TowerType() const { return cfg->tTypeValue.value_or(TOWER_TYPE::None); }
    // Bits 8 to 11 of the id.
    [[nodiscard]] TOWER_CLASSIFY Classify() const { return classify_; }
    [[nodiscard]] bool IsMaxStar() const { return saveData.star >= cfg->maxStar; }
    [[nodiscard]] bool IsUnlock() const { return saveData.star != 0; }
    // Debris for the next star; the list's last entry at the highest star.
    [[nodiscard]] int TargetDebrisNum() const;
    // Card parts for the next star; nullopt (logged) when the table has no price for the star.
    [[nodiscard]] std::optional<int> StarUpPrice() const;
    [[nodiscard]] const TowerSaveData& SaveData() const { return saveData; }

    // Debris: the first positive amount also unlocks the card.
    void GetReward(int count) override;
    // Star 1 and new; equipped when its class has no equipped card yet.
    void Unlock();
    void SetAttack(bool isTrue);
    void UpgradeReduce();
    void UpgradeStar();
    void SetNewFlagFalse();
    void Load();
    void Save() const;

    // Enough debris, below the highest star, and more card parts than the price (strictly).
    [[nodiscard]] bool CheckCanUpgrade() const;
    // The card page's star-up: below the highest star with the debris and at least the price
    // in card parts; takes the price, then the debris, then raises the star. False, changing
    // nothing, when any of that fails.
    bool StarUp();

    [[nodiscard]] int GetUpStarNum(bool isNext, bool isMax) const;
    // The page values of a star: 0 damage, 1 hold attack, 2 attack speed, 3 distance; 1 otherwise.
    [[nodiscard]] float GetUpStarValue(int index, bool isNext, bool isMax) const;

  private:
    [[nodiscard]] int DebrisForNextStar() const;

    TowerDataManage* manage_;
    TOWER_CLASSIFY classify_;
};

}  // namespace game
