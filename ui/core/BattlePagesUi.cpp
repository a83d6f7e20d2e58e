/*
 * Passes the battle's requests on to the UIManager of one world. The manager is looked up anew in
 * each call and never stored, so each method has its own answer for when there is none: most do
 * nothing, the others return null or false, or start the level directly.
 */
#include "ui/core/BattlePagesUi.h"

#include <utility>

#include "engine/core/World.h"
#include "ui/core/UIManager.h"
#include "ui/main/TowerLevelTxt.h"
#include "ui/prompts/BossComingPop.h"
#include "ui/prompts/StartGamePop.h"

namespace game {

void BattlePagesUi::InGameShow() {
    if (UIManager* ui = UIManager::Instance(world_)) ui->InGameShow();
}

void BattlePagesUi::CheckBossChallengeBtn(bool canShow) {
    if (UIManager* ui = UIManager::Instance(world_)) ui->CheckBossChallengeBtn(canShow);
}

void BattlePagesUi::SetGameOver(bool isSuccess) {
    if (UIManager* ui = UIManager::Instance(world_)) ui->SetGameOver(isSuccess);
}

// Does nothing while the manager has no main page yet.
void BattlePagesUi::RefreshMainPage() {
    if (UIManager* ui = UIManager::Instance(world_))
        if (BaseUIForm* main = ui->mainPage()) main->Refresh();
}

// The setup lambdas hold `start` by reference, so they are valid only during this call. They copy
// it into the pop-up instead of moving it, which leaves `start` intact for the direct call below
// when no page comes back.
void BattlePagesUi::ShowLevelPop(bool boss, std::function<void()> start) {
    UIManager* ui = UIManager::Instance(world_);
    BaseUIForm* page = nullptr;
    if (ui && boss)
        page = ui->ShowPage<BossComingPop>([&start](BossComingPop& pop) { pop.callback = start; });
    else if (ui)
        page = ui->ShowPage<StartGamePop>([&start](StartGamePop& pop) { pop.SetAction(start); });
    // Without the page the level starts at once.
    if (page == nullptr && start) start();
}

void BattlePagesUi::ShowDamage(engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type, bool critical,
                               std::uint64_t source) {
    if (UIManager* ui = UIManager::Instance(world_))
        ui->SetEnemyHurt(position, damage, type, critical, source);
}

// The caller gets nullptr when there is no manager.
ITowerLabel* BattlePagesUi::CreateTowerLabel() {
    UIManager* ui = UIManager::Instance(world_);
    return ui ? ui->CreatTowerLvTxt() : nullptr;
}

// False means that the question was not asked: both callbacks are dropped and neither will run.
// The caller has to decide by itself then.
bool BattlePagesUi::AskSellTower(std::function<void()> confirm, std::function<void()> cancel) {
    UIManager* ui = UIManager::Instance(world_);
    if (ui == nullptr) return false;
    ui->DestoryTowerPop(std::move(confirm), std::move(cancel));
    return true;
}

}  // namespace game
