// The once-per-start day refresh and the persisted tutorial flags of the item router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::GameWorld;

// Registers one recording step per kind, deliberately not in running order.
void RegisterRecordingSteps(std::vector<std::string>& ran) {
    const std::pair<DayRefreshStep, const char*> steps[] = {
        {DayRefreshStep::Activity, "activities"}, {DayRefreshStep::TimeItem, "boosts"},
        {DayRefreshStep::Store, "store"},         {DayRefreshStep::SDK, "sdk"},
        {DayRefreshStep::DailyTask, "tasks"},     {DayRefreshStep::DailyAward, "sign-in"},
    };
    // The name is copied into a string of the lambda's own, whereas ran is held by reference and
    // must outlive the registered steps. The address of ran and the name together identify each
    // callback.
    for (const auto& [step, name] : steps)
        DataManager::RegisterDayRefreshStep(
            step, Callback::Bind(&ran, name, [&ran, n = std::string(name)] { ran.push_back(n); }));
}

const std::vector<std::string> kRunningOrder{"store", "sign-in", "boosts", "tasks", "sdk", "activities"};

TEST(DayRefresh, RunsInFixedOrderOnTheFirstStartOfEachDayOnly) {
    GameWorld game;
    std::vector<std::string> ran;
    // The steps must be registered before the first Instance() call, because creating the manager
    // is what runs the day's refresh.
    RegisterRecordingSteps(ran);
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_EQ(ran, kRunningOrder);

    game.Restart();  // the same day
    ran.clear();
    // Registering again shows that the steps are present but held back by the date; an empty list
    // without them would prove nothing.
    RegisterRecordingSteps(ran);
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_TRUE(ran.empty());

    // The clock moves a full day, to 09:00 on the next date, before the restart, so the new
    // manager finds a changed day when it is created.
    game.clock().Advance(24 * 3600);
    game.Restart();
    RegisterRecordingSteps(ran);
    ASSERT_NE(DataManager::Instance(), nullptr);
    EXPECT_EQ(ran, kRunningOrder);
}

TEST(DayRefresh, StepsOfOneKindRunInRegistrationOrder) {
    GameWorld game;
    std::vector<std::string> ran;
    // The two variables just lend their addresses, which give the callbacks distinct targets;
    // their values are not used.
    int draw = 0, today = 0;
    DataManager::RegisterDayRefreshStep(
        DayRefreshStep::DailyTask, Callback::Bind(&draw, "GetRandomTask", [&] { ran.push_back("draw"); }));
    DataManager::RegisterDayRefreshStep(
        DayRefreshStep::DailyTask, Callback::Bind(&today, "SetTodayTask", [&] { ran.push_back("today"); }));
    // Instance() creates the manager and runs both steps for the first start. The explicit
    // DayRefresh() then runs them again although the day is the same, so the date is tested at
    // creation and not inside this call.
    DataManager::Instance()->DayRefresh();
    EXPECT_EQ(ran, (std::vector<std::string>{"draw", "today", "draw", "today"}))
        << "once at creation (first start), once by the explicit call";
}

TEST(TeachFlags, PersistAndReadBackOnTheNextStart) {
    GameWorld game;
    DataManager* data = DataManager::Instance();
    // On an empty store the tutorial stands at its first step and the boss lesson is still due.
    EXPECT_EQ(data->CurStep, TeachStep::FirstBuy);
    EXPECT_TRUE(data->IsBossTeach);
    EXPECT_TRUE(data->canJump);
    {
        platform::LogCapture log;
        data->SetTeach(TeachStep::DoMerge);
        EXPECT_TRUE(log.Contains("Teach_Step_Key :DoMerge"));
    }
    data->SetBossTeachOver();
    data->SeTechnolgyTeach(TeachnolgyTeach::Finish);
    data->SetGameFailedTeach(GameFailedTeach::Merge);
    // Steps are saved as numbers, DoMerge as 2, so renumbering the enumerators would change the
    // meaning of existing saves.
    EXPECT_EQ(game.store().GetInt("Teach_Step_Key"), 2);
    // The stored flag is the reverse of the field: 1 means that the boss lesson is over, so
    // IsBossTeach reads false after the restart.
    EXPECT_EQ(game.store().GetInt("Is_Boss_Teach"), 1);

    game.Restart();
    data = DataManager::Instance();
    EXPECT_EQ(data->CurStep, TeachStep::DoMerge);
    EXPECT_FALSE(data->IsBossTeach);
    EXPECT_EQ(data->technolgyTeach, TeachnolgyTeach::Finish);
    EXPECT_EQ(data->gameFailedTeach, GameFailedTeach::Merge);
}

TEST(TeachFlags, StoredValuesOutsideTheirStepsFallBackToTheStart) {
    GameWorld game;
    // No restart is needed here, since the manager is not created until Instance() is called
    // below. The three values cover both sides of the range: 42 and 7 lie above it, -3 below.
    game.store().SetInt("Teach_Step_Key", 42);
    game.store().SetInt("Game_Failed_Teach", -3);
    game.store().SetInt("Teachnology_Teach", 7);
    platform::LogCapture log;
    DataManager* data = DataManager::Instance();
    // Each value falls back on its own, to the first step of its own sequence.
    EXPECT_EQ(data->CurStep, TeachStep::FirstBuy);
    EXPECT_EQ(data->gameFailedTeach, GameFailedTeach::idle);
    EXPECT_EQ(data->technolgyTeach, TeachnolgyTeach::Doing);
    EXPECT_TRUE(log.Contains("Teach_Step_Key holds 42"));
    EXPECT_TRUE(log.Contains("Game_Failed_Teach holds -3"));
    EXPECT_TRUE(log.Contains("Teachnology_Teach holds 7"));
    // The damaged values stay as they were until a step is set.
    EXPECT_EQ(game.store().GetInt("Teach_Step_Key"), 42);
}

}  // namespace
