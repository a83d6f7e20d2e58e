// Daily tasks, the sign-in calendar, achievements and activities, and their day refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "progression/boosts/TimeItemManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/AchievementReports.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "services/SDKManager.h"
#include "tasks_fixture.h"

namespace {

using namespace game;
using economy_test::EconomyWorld;

// Clock steps are in seconds, so adding this keeps the hour and moves the date by one: 09:00 on 1
// March becomes 09:00 on 2 March.
constexpr std::int64_t kDay = 24 * 3600;

// Copies the ids in list order, so the result can still be compared after a restart has replaced
// the task objects.
std::vector<int> TodayIds() {
    std::vector<int> ids;
    for (const DailyTaskAttr* task : DailyTaskManage::Instance()->todayTask) ids.push_back(task->id);
    return ids;
}

// Gives nullptr when today's draw left the type out, so callers check before use. The pointer
// belongs to the current world and must not be kept across Restart().
DailyTaskAttr* Today(DailyTaskType type) {
    for (DailyTaskAttr* task : DailyTaskManage::Instance()->todayTask)
        if (task->TaskType == type) return task;
    return nullptr;
}

TEST(DailyTasks, FiveTasksADayWithTheTwoFixedOnesAndProgressKeptUntilMidnight) {
    EconomyWorld game;
    // Whole lists are stored, order included. One differing day out of the six is enough for the
    // final check.
    std::set<std::vector<int>> sets;
    for (int day = 0; day < 6; ++day) {
        const std::vector<int> ids = TodayIds();
        ASSERT_EQ(ids.size(), 5u);
        EXPECT_EQ(ids[0], 1) << "watching advertisements leads the list";
        EXPECT_NE(std::find(ids.begin(), ids.end(), 2), ids.end());
        sets.insert(ids);

        DailyTaskAttr* third = DailyTaskManage::Instance()->todayTask[2];
        // The id is kept because Restart() closes the world that owns `third`; later checks look
        // the task up again.
        const int thirdId = third->id;
        DailyTaskManage::Instance()->SetValue(third->TaskType, 1);
        EXPECT_EQ(third->saveData.curNum, 1);

        // Each pass moves on by 25 hours in all, so pass 0 starts at 09:00 and pass 5 at 14:00 on
        // 6 March. The extra hour therefore never crosses midnight.
        game.clock().Advance(3600);
        game.Restart();  // the same day: same tasks, same progress
        EXPECT_EQ(TodayIds(), ids);
        EXPECT_EQ(DailyTaskManage::Instance()->GetData(thirdId)->saveData.curNum, 1);

        game.clock().Advance(kDay);
        game.Restart();
        // Looked up by id and not through todayTask, since the new day's draw may have dropped
        // this task.
        EXPECT_EQ(DailyTaskManage::Instance()->GetData(thirdId)->saveData.curNum, 0)
            << "a new day resets progress";
    }
    EXPECT_GT(sets.size(), 1u) << "the three drawn tasks change";
}

TEST(DailyTasks, FinishingTheOtherFourRaisesFinishAllAndClaimsPayOnce) {
    EconomyWorld game;
    DailyTaskManage* tasks = DailyTaskManage::Instance();
    DailyTaskAttr* finishAll = Today(DailyTaskType::FinishAll);
    ASSERT_NE(finishAll, nullptr);
    // Walks a copy of the list, so the loop stays valid whatever SetValue does to todayTask.
    for (DailyTaskAttr* task : std::vector<DailyTaskAttr*>(tasks->todayTask)) {
        if (task == finishAll) continue;
        // Checked before each of the four finishes: the count must stay 0 after one, two and three
        // of them. It then becomes 1, not 4, because finish-all counts the completed set and not
        // the single tasks.
        EXPECT_EQ(finishAll->saveData.curNum, 0);
        tasks->SetValue(task->TaskType, task->targetNum());
        EXPECT_EQ(task->saveData.state, DailyTaskState::CanGet);
    }
    EXPECT_EQ(finishAll->saveData.curNum, 1);
    EXPECT_EQ(finishAll->saveData.state, DailyTaskState::CanGet);
    EXPECT_TRUE(tasks->CheckReward());

    CurrencyAttr* diamonds = CurrencyDataManage::Instance()->GetData(CurrencyType::Diamond);
    const float before = diamonds->Count();
    EXPECT_TRUE(tasks->Claim(*finishAll));
    EXPECT_FALSE(tasks->Claim(*finishAll));
    // Read after both claims, so a second payment would show up as twice rewardCount.
    EXPECT_EQ(diamonds->Count(), before + static_cast<float>(finishAll->cfg->rewardCount));
    EXPECT_EQ(finishAll->saveData.state, DailyTaskState::Got);
    EXPECT_EQ(TodayIds().size(), 5u) << "a claim redraws nothing";
    // The key ends in the task id, and Got is stored as the number 3. Renumbering the states would
    // change the meaning of existing saves.
    EXPECT_EQ(game.Text("DAILY_TASK_DATA_KEY2"), R"({"state":3,"curNum":1})");
}

TEST(DailyTasks, GameEventsFeedTasksAndAchievements) {
    EconomyWorld game;
    AchievementDataManage* achievements = AchievementDataManage::Instance();
    // The second argument separates bosses from ordinary enemies. One call of each kind must give
    // 1 and 1 below, so a boss kill does not also count as an ordinary kill.
    DataManager::Instance()->EnemyDie(EnemyType::Normal1, false, {});
    DataManager::Instance()->EnemyDie(EnemyType::Normal5, true, {});
    // One merge feeds two achievements in different ways: MergeTower goes up by 1, while
    // HasLevelTower is raised to the tower level, 7.
    DataManager::Instance()->MergeTowerCall(7);
    ReportTowerBought();
    ReportFinishedMission();
    // A type missing from the list gives -1, which can't be mistaken for an achievement that is
    // still at 0.
    auto count = [&](AchievementType type) {
        for (AchievementAttr* a : achievements->GetList())
            if (a->type == type) return a->saveData.curnum;
        return -1;
    };
    EXPECT_EQ(count(AchievementType::KillEnemy), 1);
    EXPECT_EQ(count(AchievementType::KillBoss), 1);
    EXPECT_EQ(count(AchievementType::MergeTower), 1);
    EXPECT_EQ(count(AchievementType::HasLevelTower), 7);
    EXPECT_EQ(count(AchievementType::BuyTower), 1);
    EXPECT_EQ(count(AchievementType::FinishMission), 1);
    // These types are drawn, not fixed, so a type absent today is skipped and does not fail the
    // test.
    for (DailyTaskType type : {DailyTaskType::KillEnemy, DailyTaskType::MergeTower, DailyTaskType::BuyTower})
        if (DailyTaskAttr* task = Today(type)) {
            EXPECT_EQ(task->saveData.curNum, 1) << static_cast<int>(type);
        }
}

TEST(Achievements, RaiseToAndAddModesAndOneClaim) {
    EconomyWorld game;
    AchievementDataManage* achievements = AchievementDataManage::Instance();
    AchievementAttr* levels = achievements->GetData(7);  // HasLevelTower, target 10
    ASSERT_NE(levels, nullptr);
    // With true the value is a high-water mark: 9 is stored, 7 is lower and changes nothing, and
    // 10 meets the target and opens the reward.
    achievements->SetValue(AchievementType::HasLevelTower, 9, true);
    achievements->SetValue(AchievementType::HasLevelTower, 7, true);
    EXPECT_EQ(levels->saveData.curnum, 9);
    achievements->SetValue(AchievementType::HasLevelTower, 10, true);
    EXPECT_EQ(levels->saveData.state, AchieveState::CanGet);

    CurrencyAttr* parts = CurrencyDataManage::Instance()->GetData(CurrencyType::PartCoin);
    const float before = parts->Count();
    EXPECT_TRUE(achievements->Claim(*levels));
    EXPECT_FALSE(achievements->Claim(*levels));
    EXPECT_EQ(parts->Count(), before + 3000.0f);
    // With false the value is added, so a still-counting achievement would show 11 here.
    achievements->SetValue(AchievementType::HasLevelTower, 1, false);
    EXPECT_EQ(levels->saveData.curnum, 10) << "a collected achievement counts no more";
    // Collected is stored as 2 here, while a collected daily task is stored as 3; the two state
    // enums are numbered separately.
    EXPECT_EQ(game.Text("ACHIEVEMENT_DATA_KEY7"), R"({"curnum":10,"list":0,"state":2})");
}

TEST(DailyAward, OneStepOpensPerNewDayAndAnUntakenStepWaits) {
    EconomyWorld game;
    DailyAwardSystem* awards = DailyAwardSystem::Instance();
    EXPECT_EQ(awards->dailyAwardAttrs[0]->saveData.state, DailyAwardState::CanGet)
        << "the first start opens day 1";
    const DailyAwardClaim day1 = awards->Claim();
    ASSERT_NE(day1.award, nullptr);
    EXPECT_EQ(day1.award->id, 1);
    EXPECT_FALSE(awards->CheckCanGet());
    // With no step open, Claim returns a result whose award is null, so callers test it before
    // reading the id.
    EXPECT_EQ(awards->Claim().award, nullptr);

    // Three new days pass with step 2 untaken. The first opens it, and the other two find it still
    // waiting and open nothing.
    for (int skipped = 0; skipped < 3; ++skipped) {
        game.clock().Advance(kDay);
        game.Restart();
    }
    awards = DailyAwardSystem::Instance();
    EXPECT_EQ(awards->dailyAwardAttrs[1]->saveData.state, DailyAwardState::CanGet);
    EXPECT_EQ(awards->dailyAwardAttrs[2]->saveData.state, DailyAwardState::Lock) << "day 2 waits, not day 4";
    // In the sign-in calendar 2 means ready to take, unlike the achievements, where it means
    // collected.
    EXPECT_EQ(game.Text("DAILY_AWARD_KEY2"), R"({"state":2})");

    EXPECT_EQ(awards->Claim().award->id, 2);
    // Step 2 is now taken, so the next new day can open step 3.
    game.clock().Advance(kDay);
    game.Restart();
    const DailyAwardClaim day3 = DailyAwardSystem::Instance()->Claim();
    ASSERT_NE(day3.award, nullptr);
    EXPECT_EQ(day3.box, BoxType::ADS) << "reward 8198 opens an advertisement box";
}

TEST(Activities, PlaysResetAtMidnightAndTheChallengeLevelSurvivesARestart) {
    EconomyWorld game;
    ActivityDataManager* activities = ActivityDataManager::Instance();
    ActivityAttr* coin = activities->GetActivityAttrById(1);
    ASSERT_NE(coin, nullptr);
    // Level 25 is enough for activity 1 but below the 40 that activity 2 asks for.
    CheckPointDataManager::Instance()->CurLevel = 25;
    EXPECT_TRUE(activities->CanStart(*coin));
    EXPECT_FALSE(activities->CanStart(*activities->GetActivityAttrById(2))) << "level 40 required";
    // TryStart returns an empty text on success and counts the play itself, so three starts use up
    // the day's allowance.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(activities->TryStart(*coin), "");
    EXPECT_FALSE(activities->CanStart(*coin));
    EXPECT_EQ(game.Text("ACTIVITY_KEY1"), R"({"playCount":3})");

    // No plays are left at this point, yet the answer names the level in progress: that refusal
    // comes before one about plays. While canJump stays false, the level type picks between the
    // two texts.
    DataManager::Instance()->canJump = false;
    EXPECT_EQ(activities->TryStart(*coin), "In_Level");
    CheckPointDataManager::Instance()->SetNowLevelTpye(LEVEL_TYPE::Coin);
    EXPECT_EQ(activities->TryStart(*coin), "In_Activity");
    CheckPointDataManager::Instance()->SetNowLevelTpye(LEVEL_TYPE::Normal);
    // The restart reads levels back from the store, so level 25 and the Normal type have to be
    // saved first.
    CheckPointDataManager::Instance()->Save();

    game.clock().Advance(kDay);
    game.Restart();
    activities = ActivityDataManager::Instance();
    EXPECT_EQ(activities->GetActivityAttrById(1)->saveData.playCount, 0);
    // The new day takes the challenge level from CurLevel; a further start on the same day must
    // bring back the same number.
    const int today = activities->todayLevelForCard;
    EXPECT_EQ(today, CheckPointDataManager::Instance()->CurLevel);
    game.Restart();  // the same day
    EXPECT_EQ(ActivityDataManager::Instance()->todayLevelForCard, today);

    // For 3 the result is 30 with true and 20 with false. For 9 it is 50 and not 90, so the amount
    // does not go on growing by ten.
    EXPECT_EQ(ActivityDataManager::CoinLevelDiamonds(3, true), 30);
    EXPECT_EQ(ActivityDataManager::CoinLevelDiamonds(3, false), 20);
    EXPECT_EQ(ActivityDataManager::CoinLevelDiamonds(9, true), 50);
}

TEST(DayRefresh, EveryDailyPartRefreshesAtTheFirstStartOfANewDay) {
    EconomyWorld game;
    SDKManager* services = SDKManager::Instance();
    // Every part is first moved away from its fresh state, otherwise a refresh that did nothing
    // would pass unnoticed. Advertisement id -6 has its daily allowance at index 6 of adsVideoNum.
    services->SetADSNum(-6, 0);
    TimeItemManage::Instance()->GetReward(TimeItemType::Damage, 600);
    ActivityDataManager::Instance()->TryStart(*ActivityDataManager::Instance()->GetActivityAttrById(1));
    DailyAwardSystem::Instance()->Claim();

    // One second before midnight nothing may refresh. The single second added below makes it 2
    // March, only 15 hours after the first start, so the calendar date decides and not the elapsed
    // time.
    game.clock().Set({2024, 3, 1, 23, 59, 59});
    game.Restart();  // still the same day
    EXPECT_EQ(SDKManager::Instance()->GetADSNum(-6), 0);
    EXPECT_EQ(TimeItemManage::Instance()->GetData(TimeItemType::Damage)->saveData.activeNum, 1);

    game.clock().Advance(1);
    game.Restart();
    EXPECT_EQ(SDKManager::Instance()->GetADSNum(-6), SDKManager::Instance()->adsVideoNum[6]);
    EXPECT_EQ(TimeItemManage::Instance()->GetData(TimeItemType::Damage)->saveData.activeNum, 0);
    EXPECT_EQ(ActivityDataManager::Instance()->GetActivityAttrById(1)->saveData.playCount, 0);
    EXPECT_EQ(DailyAwardSystem::Instance()->dailyAwardAttrs[1]->saveData.state, DailyAwardState::CanGet);

    // Each part sits in its own step of the fixed order.
    const DataManager::Events& events = DataManager::Signals(*CurrentWorld());
    // Handlers are kept in one list per step, indexed by the enum's value. A part that registers
    // twice or under another step changes these sizes.
    auto steps = [&](DayRefreshStep step) {
        return events.dayRefresh[static_cast<std::size_t>(step)].size();
    };
    EXPECT_EQ(steps(DayRefreshStep::DailyAward), 1u);
    EXPECT_EQ(steps(DayRefreshStep::TimeItem), 1u);
    // Two handlers share this step, so a count of 2 is no double registration.
    EXPECT_EQ(steps(DayRefreshStep::DailyTask), 2u);
    EXPECT_EQ(steps(DayRefreshStep::SDK), 1u);
    EXPECT_EQ(steps(DayRefreshStep::Activity), 1u);
}

}  // namespace
