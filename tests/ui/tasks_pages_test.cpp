// The daily-task page, the sign-in pop-up and the event list, driven through pointer events:
// claims paid once and stored, sign-in across skipped days, and a coin run started from the
// list that pays its diamonds and returns to the level the player left.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "foundation/Language.h"
#include "foundation/save/PlayerSaveTool.h"
#include "foundation/save/RecorderKey.h"
#include "progression/tasks/AchievementDataManage.h"
#include "progression/tasks/ActivityDataManager.h"
#include "progression/tasks/DailyAwardSystem.h"
#include "progression/tasks/DailyTaskManage.h"
#include "tests/ui/tasks_fixture.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/main/MainPageHooks.h"
#include "ui/tasks/ActivityPage.h"
#include "ui/tasks/DailyAwardPop.h"
#include "ui/tasks/DailyTaskPage.h"

namespace {

using game::CurrencyType;
using tasks_test::TasksWorld;

// Gives the component's place among its parent's children, counted from 0, so the tests can check
// the order of rows on screen. The component must have a parent; one missing from the list would
// yield the child count.
int Sibling(const engine::Component& c) {
    const auto& siblings = c.transform().parent()->children();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), &c.transform()) - siblings.begin());
}

// Opens the page the way a player does, from the main page's button, and expects the two pages to
// change places. The checks are EXPECT because gtest's ASSERT macros return nothing and cannot be
// used in a function that returns a value.
game::DailyTaskPage& OpenTasks(TasksWorld& t) {
    t.Tap(*t.main->dailyTaskBtn->GetComponent<engine::Button>());
    t.Step(2);
    game::DailyTaskPage* page = t.ui().GetPage<game::DailyTaskPage>();
    EXPECT_TRUE(page->IsVisible());
    EXPECT_FALSE(t.main->IsVisible());
    return *page;
}

TEST(DailyTaskPage, AFinishedTaskJumpsToTheTopIsPaidOnceAndMovesToTheBottomFaded) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 12);
    TasksWorld t(store.get());
    game::DailyTaskManage& tasks = *game::DailyTaskManage::Instance();
    ASSERT_EQ(tasks.todayTask.size(), 5u);
    // The fourth task is used because it is not at the top already, so its jump can be seen. Its
    // target is reached before the page opens, so the page has to sort on opening.
    game::DailyTaskAttr& task = *tasks.todayTask[3];
    tasks.SetValue(task.TaskType, task.targetNum());
    ASSERT_EQ(task.saveData.state, game::DailyTaskState::CanGet);

    game::DailyTaskPage& page = OpenTasks(t);
    ASSERT_EQ(page.taskList.size(), 5u);
    // taskList keeps the order of todayTask while the rows move on screen: this row has index 3 in
    // the list but sits at child 1.
    game::DailyTaskChild* row = page.taskList[3];
    EXPECT_EQ(Sibling(*row), 1);  // right under the title
    EXPECT_FLOAT_EQ(row->canvas->alpha, 1.0f);
    // The balance is read just before the tap, so the check holds whatever the player starts with.
    const float before = t.Count(static_cast<CurrencyType>(task.cfg->rewardID));
    t.Tap(*row->getBtn);
    EXPECT_FLOAT_EQ(t.Count(static_cast<CurrencyType>(task.cfg->rewardID)), before + task.cfg->rewardCount);
    // Loads the saved record by key and task id instead of reading task.saveData, so a claim
    // changed only in memory would fail.
    EXPECT_EQ(game::PlayerSaveTool::LoadData<game::DailyTaskSaveData>(game::RecorderKey::DAILY_TASK_DATA_KEY,
                                                                      task.id)
                  .state,
              game::DailyTaskState::Got);
    // The title is child 0 and the five tasks fill 1 to 5, so a claimed row ends at 5.
    EXPECT_EQ(Sibling(*row), 5);  // last of the tasks
    EXPECT_FLOAT_EQ(row->canvas->alpha, 0.6f);
    // The second tap on the same button must change nothing: the balance still equals one reward
    // above the start.
    t.Tap(*row->getBtn);
    EXPECT_FLOAT_EQ(t.Count(static_cast<CurrencyType>(task.cfg->rewardID)), before + task.cfg->rewardCount);
    // Row 0 was given no progress by the test. The three looks are 1.0 for claimable, 0.8 for in
    // progress and 0.6 for claimed.
    EXPECT_FLOAT_EQ(page.taskList[0]->canvas->alpha, 0.8f);  // in progress

    t.Tap(*page.closeBtn);
    EXPECT_FALSE(page.IsVisible());
    EXPECT_TRUE(t.main->IsVisible());
}

TEST(DailyTaskPage, AnAchievementReachedIsClaimedOnceAndStaysClaimed) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 12);
    // Only the id leaves the block below. The second world must look up its own record by it,
    // since a belongs to the first world.
    int id = 0;
    {
        // The inner block ends this world before another one starts on the same store, so the
        // claimed state checked at the end has to come from what was saved.
        TasksWorld t(store.get());
        game::AchievementDataManage& achievements = *game::AchievementDataManage::Instance();
        game::AchievementAttr& a = *achievements.GetList().front();
        id = a.id;
        achievements.SetValue(a.type, a.TargetNum(), false);
        ASSERT_EQ(a.saveData.state, game::AchieveState::CanGet);
        game::DailyTaskPage& page = OpenTasks(t);
        game::AchievementChild* row = page.achList.front();
        ASSERT_EQ(row->achievementData, &a);
        // A claimable achievement goes directly below the achievements' heading, not to the top of
        // the whole page.
        EXPECT_EQ(Sibling(*row), Sibling(*page.achieveMentTxt) + 1);
        // Reward and currency are taken before the tap, so the expected sum does not depend on
        // what claiming does to the record.
        const int reward = a.RewardNum();
        const auto currency = static_cast<CurrencyType>(a.RewardID());
        const float before = t.Count(currency);
        t.Tap(*row->getBtn);
        t.Tap(*row->getBtn);
        EXPECT_FLOAT_EQ(t.Count(currency), before + reward);
        // Title, heading, task rows and achievement rows share one parent. With 5 tasks and n
        // achievements that is n + 7 children, so the last index is n + 6, which is what the sum
        // gives.
        EXPECT_EQ(Sibling(*row), static_cast<int>(page.taskList.size() + page.achList.size()) + 1);
    }
    TasksWorld again(store.get());
    EXPECT_EQ(game::AchievementDataManage::Instance()->GetData(id)->saveData.state,
              game::AchieveState::Recieved);
}

// Three visits share one store, each in a world with its own clock. Progress counts claims, not
// calendar days, and a second visit on the same day offers nothing.
TEST(DailyAwardPop, SigningInAcrossSkippedDaysTakesOneStepPerVisitDay) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 12);
    // The return type is spelled out because a lambda would otherwise deduce a plain value and try
    // to copy the page.
    const auto signIn = [](TasksWorld& t) -> game::DailyAwardPop& {
        t.Tap(*t.main->dailyAwardBtn->GetComponent<engine::Button>());
        t.Step(20);
        return *t.ui().GetPage<game::DailyAwardPop>();
    };
    float diamonds0 = 0;
    {
        TasksWorld t(store.get(), {2024, 5, 1, 12, 0, 0});
        game::DailyAwardPop& pop = signIn(t);
        // The six small cards and lastDay together make the seven days, so awards[0] is day 1 and
        // awards[1] is day 2.
        EXPECT_EQ(pop.awards.size(), 6u);  // day 7 has its own big card
        ASSERT_NE(pop.lastDay, nullptr);
        EXPECT_EQ(pop.lastDay->curdata->id, 7);
        EXPECT_TRUE(pop.getBtn->interactable());
        const float before = t.Count(CurrencyType::Diamond);
        t.Tap(*pop.getBtn);
        EXPECT_FALSE(pop.getBtn->interactable());
        EXPECT_TRUE(pop.awards[0]->gotObj->activeSelf());
        EXPECT_FALSE(pop.awards[1]->gotObj->activeSelf());
        // Kept outside the block as a difference, so the check after it shows that the first claim
        // really paid diamonds.
        diamonds0 = t.Count(CurrencyType::Diamond) - before;
    }
    EXPECT_GT(diamonds0, 0);
    {
        // Three days later: the next step, not the fourth.
        TasksWorld t(store.get(), {2024, 5, 4, 9, 0, 0});
        game::DailyAwardPop& pop = signIn(t);
        EXPECT_TRUE(pop.getBtn->interactable());
        // Checked before the tap as well: opening the pop-up must not mark the second award by
        // itself.
        EXPECT_FALSE(pop.awards[1]->gotObj->activeSelf());
        t.Tap(*pop.getBtn);
        EXPECT_TRUE(pop.awards[1]->gotObj->activeSelf());
        EXPECT_FALSE(pop.awards[2]->gotObj->activeSelf());
        EXPECT_FALSE(pop.getBtn->interactable());
    }
    // The same day again: nothing to take.
    TasksWorld t(store.get(), {2024, 5, 4, 20, 0, 0});
    // Eleven hours after the last claim but on the same day, so the button stays off and the
    // second award stays marked.
    game::DailyAwardPop& pop = signIn(t);
    EXPECT_FALSE(pop.getBtn->interactable());
    EXPECT_TRUE(pop.awards[1]->gotObj->activeSelf());
}

game::ActivityPage& OpenEvents(TasksWorld& t) {
    t.Tap(*t.main->activityBtn);
    t.Step(2);
    game::ActivityPage* page = t.ui().GetPage<game::ActivityPage>();
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->children.size(), 3u);
    return *page;
}

// Looks an entry up by its event type, so the tests do not depend on the order of the list.
// Returns null when the page has no such entry.
game::ActivityPageChild* EntryOf(game::ActivityPage& page, game::ActivityType type) {
    for (game::ActivityPageChild* c : page.children)
        if (c->mActivityAttr->cfg->activityTypeValue == type) return c;
    return nullptr;
}

TEST(ActivityPage, ACoinRunStartsFromItsEntryPaysItsDiamondsAndReturnsToTheLevelLeft) {
    auto store = platform::MakeMemoryStore();
    // The stored level of 25 is the one the player must be back on after the run.
    tasks_test::PrepareStore(*store, 25);
    TasksWorld t(store.get());
    game::ActivityPage& page = OpenEvents(t);
    game::ActivityPageChild* coin = EntryOf(page, game::ActivityType::Activity_Coin);
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->startBtn->gameObject().activeSelf());
    t.Tap(*coin->startBtn);
    // The play is counted when the run starts, not when it ends, so a lost run uses one up too.
    EXPECT_EQ(coin->mActivityAttr->saveData.playCount, 1);
    EXPECT_EQ(t.checkpoints().GetNowLevelTpye(), game::LEVEL_TYPE::Coin);
    EXPECT_TRUE(t.ui().GetPage<game::LoadingPageBattle>()->IsVisible());
    EXPECT_FALSE(page.IsVisible());

    // The run ends lost at coin level 3: the result pages hand over to the reward step.
    t.checkpoints().CurLevel = 3;
    // The outcome is set by hand instead of playing the run. A loss is chosen to show that it
    // still pays.
    t.checkpoints().levelSuccess = false;
    const float diamonds = t.Count(CurrencyType::Diamond);
    game::MainPageHooks::Of(*t.world).showRewardPop();
    EXPECT_FLOAT_EQ(t.Count(CurrencyType::Diamond),
                    diamonds + game::ActivityDataManager::CoinLevelDiamonds(3, false));
    // The plain number guards the formula: the check above would still pass if CoinLevelDiamonds
    // changed, this one would not. Level 3 lost gives 20.
    EXPECT_FLOAT_EQ(t.Count(CurrencyType::Diamond), diamonds + 20);
    EXPECT_EQ(t.checkpoints().GetNowLevelTpye(), game::LEVEL_TYPE::Normal);
    // CurLevel was set to 3 for the run, so 25 here can only come from restoring the level left
    // behind.
    EXPECT_EQ(t.checkpoints().CurLevel, 25);
}

TEST(ActivityPage, EntriesShowPlaysLeftLevelLocksAndNoDeadEnds) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 25);
    TasksWorld t(store.get());
    game::ActivityDataManager& activities = *game::ActivityDataManager::Instance();
    for (const auto& a : activities.activityAttrs)
        if (a->cfg->activityTypeValue == game::ActivityType::Activity_Coin) {
            // Uses up all plays before the page opens, leaving activityCount - playCount = 0,
            // which should hide the start button and show 0 in the text.
            a->saveData.playCount = a->cfg->activityCount;
            a->Save();
        }
    game::ActivityPage& page = OpenEvents(t);
    game::ActivityPageChild* coin = EntryOf(page, game::ActivityType::Activity_Coin);
    EXPECT_FALSE(coin->startBtn->gameObject().activeSelf());
    EXPECT_EQ(coin->countText->TransText(),
              game::LanguageManager::Translate("Activity_Remaining_Times")
                  .replace(game::LanguageManager::Translate("Activity_Remaining_Times").find("{0}"), 3, "0"));
    // Level 25 is below the challenge's requirement.
    game::ActivityPageChild* challenge = EntryOf(page, game::ActivityType::Activity_Card2);
    EXPECT_FALSE(challenge->startBtn->gameObject().activeSelf());
    EXPECT_TRUE(challenge->lockText->gameObject().activeSelf());
    EXPECT_NE(challenge->lockText->TransText().find(std::to_string(challenge->mActivityAttr->limitedLevel())),
              std::string::npos);
    // The versus event has no level that can be won: never offered.
    game::ActivityPageChild* versus = EntryOf(page, game::ActivityType::Activity_PVP);
    EXPECT_FALSE(versus->startBtn->gameObject().activeSelf());
    EXPECT_EQ(versus->lockText->TransText(), game::LanguageManager::Translate("Activity_Unavailable"));
    // Calls the handler directly because the hidden button cannot be tapped; the handler itself
    // has to refuse and leave the level type alone.
    versus->StartClick();
    EXPECT_EQ(t.checkpoints().GetNowLevelTpye(), game::LEVEL_TYPE::Normal);
}

}  // namespace

namespace {

TEST(DailyTaskPage, ARewardWaitingLightsTheTowerButtonsDotAboveLevelOneHundred) {
    // The pair sits on both sides of the limit: 101 lights the dot and 100 does not. Each round
    // gets its own store, so the finished task does not carry over.
    for (const auto& [level, lit] : {std::pair{101, true}, std::pair{100, false}}) {
        auto store = platform::MakeMemoryStore();
        tasks_test::PrepareStore(*store, level);
        TasksWorld t(store.get());
        t.main->Refresh();
        const bool before = t.main->towerBtnRedPoint->activeSelf();  // the badges of other pages
        game::DailyTaskManage& tasks = *game::DailyTaskManage::Instance();
        game::DailyTaskAttr& task = *tasks.todayTask[2];
        tasks.SetValue(task.TaskType, task.targetNum());
        t.main->Refresh();
        // Other badges may already light this dot, so at level 100 the expected value is whatever
        // it showed before the task was finished, and at 101 it is on.
        EXPECT_EQ(t.main->towerBtnRedPoint->activeSelf(), lit || before) << level;
    }
}

}  // namespace
