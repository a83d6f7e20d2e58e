#include "progression/tasks/AchievementReports.h"

#include "battle/board/PlatformMgr.h"
#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"
#include "ui/core/UiHooks.h"

namespace game {

namespace {

const char kOwner = 0;

void Report(DailyTaskType task, AchievementType achievement) {
    if (DailyTaskManage* tasks = DailyTaskManage::Instance()) tasks->SetValue(task, 1);
    if (AchievementDataManage* achievements = AchievementDataManage::Instance())
        achievements->SetValue(achievement, 1, false);
}

}  // namespace

void ReportFinishedMission() {
    Report(DailyTaskType::FinishMission, AchievementType::FinishMission);
}

void ReportTowerBought() {
    Report(DailyTaskType::BuyTower, AchievementType::BuyTower);
}

void ReportMerge(int level) {
    Report(DailyTaskType::MergeTower, AchievementType::MergeTower);
    if (AchievementDataManage* achievements = AchievementDataManage::Instance()) {
        achievements->SetValue(AchievementType::HasLevelTower, level, true);
        achievements->SetValue(AchievementType::TowerLevelUp, level, true);
    }
}

void WireProgressReports(engine::World& world) {
    if (DataManagerHooks* hooks = DataManager::Hooks()) {
        hooks->enemyDie.Add(&kOwner, "progress", [](const EnemyDeath& death) {
            if (death.isBoss)
                Report(DailyTaskType::KillBoss, AchievementType::KillBoss);
            else
                Report(DailyTaskType::KillEnemy, AchievementType::KillEnemy);
        });
        hooks->mergeTower.Add(&kOwner, "progress", [](int level) { ReportMerge(level); });
    }
    if (CheckPointHooks* hooks = CheckPointDataManager::Hooks()) {
        hooks->chapterFinished = [](int chapter) {
            if (AchievementDataManage* achievements = AchievementDataManage::Instance())
                achievements->SetValue(AchievementType::FinishFirstChapter, chapter, true);
        };
    }
    BoardHooks::Of(world).towerBought = [] { ReportTowerBought(); };
    UiHooks::Of(world).countFinishedMission = [] { ReportFinishedMission(); };
}

}  // namespace game
