/*
 * Turns game events into progress, with one count for a daily task and one for the matching
 * achievement. WireProgressReports connects the enemy-death, merge and chapter signals of a world;
 * finished missions and bought towers have no signal here and are reported by direct calls. Both
 * managers are looked up anew for each report, so if one does not exist the other still gets its
 * count.
 */
#include "progression/tasks/AchievementReports.h"

#include "engine/core/World.h"
#include "foundation/Singleton.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/DailyTaskManage.h"

namespace game {

namespace {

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

// A merge to level 4 adds 1 to the MergeTower task and achievement, then passes the 4 itself, with
// true instead of false, to the two level achievements.
void ReportMerge(int level) {
    Report(DailyTaskType::MergeTower, AchievementType::MergeTower);
    if (AchievementDataManage* achievements = AchievementDataManage::Instance()) {
        achievements->SetValue(AchievementType::HasLevelTower, level, true);
        achievements->SetValue(AchievementType::TowerLevelUp, level, true);
    }
}

void WireProgressReports(engine::World& world) {
    DataManager::Events& items = DataManager::Signals(world);
    items.enemyDie.Connect([](const EnemyDeath& death) {
        // A boss counts for KillBoss only and adds nothing to KillEnemy.
        if (death.isBoss)
            Report(DailyTaskType::KillBoss, AchievementType::KillBoss);
        else
            Report(DailyTaskType::KillEnemy, AchievementType::KillEnemy);
    });
    items.mergeTower.Connect(ReportMerge);
    CheckPointDataManager::Signals(world).chapterFinished.Connect([](int chapter) {
        if (AchievementDataManage* achievements = AchievementDataManage::Instance())
            achievements->SetValue(AchievementType::FinishFirstChapter, chapter, true);
    });
}

}  // namespace game
