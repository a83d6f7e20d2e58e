#pragma once
// Owns the tower cards, one per tower table record in table order, keeps one equipped card per
// class and answers which tower type the board buys and at which level.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDraw.h"

namespace game {

class TowerDataManage : public DataManagerBase<TowerDataManage> {
  public:
    static constexpr std::string_view kTypeName = "TowerDataManage";
    static constexpr std::string_view kSaveKey = "TOWER_DATA_KEY";
    static constexpr std::string_view kChapterTowerLevelKey = "Chapter_Tower_Level_Key";
    // Bought when no card is equipped.
    static constexpr TOWER_TYPE kFallbackTower = TOWER_TYPE::HuoQiangShou;
    static constexpr int kClassCount = 4;

    // Builds and loads the cards; on the first run unlocks and equips the first card.
    TowerDataManage();

    [[nodiscard]] const std::vector<std::unique_ptr<TowerAttr>>& TowerAttrs() const { return towerAttrs_; }
    int ChapterTowerLevel = 1;

    [[nodiscard]] TowerAttr* GetData(int id) const;
    // The star of the first card of the type; 1 when no card has it.
    [[nodiscard]] int GetTowerStar(TOWER_TYPE tType) const;
    // The merge level of bought towers: the level-up tool's level.
    [[nodiscard]] int GetTowerLevel() const;
    // The equipped type of each class 0 to 3, None where none is equipped.
    [[nodiscard]] std::array<TOWER_TYPE, kClassCount> GetAttackTower() const;
    // The equipped types in card order, each once.
    [[nodiscard]] std::vector<TOWER_TYPE> EquippedTypes() const;
    // One of the equipped types, drawn on the world's shared random with one roll: weighted
    // towards types that find a partner on `board` at the bought level (uniform without a board).
    [[nodiscard]] TOWER_TYPE GetRandomTower(const TowerDrawBoard& board = {}) const;
    // Unequips the other types of the card's class.
    void SetAttack(const TowerAttr& card);
    void SaveChapterTowerLevel();
    // The first card can take a star and the tutorial stands at TowerUp.
    [[nodiscard]] bool CheckCanTeachTower() const;
    [[nodiscard]] bool HasUpgrade() const;

  private:
    void KeepOneEquippedPerClass();

    std::vector<std::unique_ptr<TowerAttr>> towerAttrs_;
};

}  // namespace game
