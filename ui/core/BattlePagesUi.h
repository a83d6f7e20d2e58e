#pragma once
// The pages' side of what the battle asks of them, through the page manager of one world.

#include "battle/flow/BattlePages.h"

namespace game {

class BattlePagesUi : public IBattlePages {
  public:
    explicit BattlePagesUi(engine::World& world) : world_(world) {}

    void InGameShow() override;
    void CheckBossChallengeBtn(bool canShow) override;
    void SetGameOver(bool isSuccess) override;
    void RefreshMainPage() override;
    void ShowLevelPop(bool boss, std::function<void()> start) override;
    void ShowDamage(engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type, bool critical,
                    std::uint64_t source) override;
    ITowerLabel* CreateTowerLabel() override;
    bool AskSellTower(std::function<void()> confirm, std::function<void()> cancel) override;

  private:
    engine::World& world_;
};

}  // namespace game
