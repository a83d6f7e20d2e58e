// The battle prompts and results over the real pages: announcements that start the level
// without pausing the battle, the win and loss pages with their timing, the level they leave
// and the box and loading page they lead to.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/items/DataManager.h"
#include "progression/tasks/ActivityDataManager.h"
#include "services/SDKManager.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/prompts/BossComingPop.h"
#include "ui/prompts/CardLevelFailPop.h"
#include "ui/prompts/GameFailedPop.h"
#include "ui/prompts/GameFailedTipPop.h"
#include "ui/prompts/GameSuccessPop.h"
#include "ui/prompts/StartGamePop.h"

namespace {

using mainpage_test::GameWorld;

// Plays the prompts and result pages over a GameWorld built for a chosen level and follows what
// they hand on: a started level, a box, a new level number or the loading page. EndLevel reaches
// the results through the manager's SetGameOver, and the world records in starts and boxes what
// the pages ask for. Many of these pages act by themselves after a delay, so the tests step to
// just before it and then past it. The canJump flag is cleared when a level ends and must be true
// again once the result has handed over.
TEST(Announcements, RunTheirActionOverTheRunningBattle) {
    GameWorld g(12);
    int started = 0;
    auto* pop =
        g.ui().ShowPage<game::StartGamePop>([&](game::StartGamePop& p) { p.SetAction([&] { ++started; }); });
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->titlePop->TransText(), "Level 12") << "formatted with the level";
    EXPECT_EQ(g.world->time().timeScale, 1.0f) << "the announcement does not pause the battle";
    // Too early at 0.7 s, done at 0.9 s. The page then closes by itself, without a click.
    g.StepSeconds(0.7f);
    EXPECT_EQ(started, 0);
    g.StepSeconds(0.2f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(pop->IsVisible());

    auto* boss = g.ui().ShowPage<game::BossComingPop>(
        [&](game::BossComingPop& p) { p.callback = [&] { ++started; }; });
    // The warning takes longer: 1.9 s is too short and 2.1 s is enough.
    g.StepSeconds(1.9f);
    EXPECT_EQ(started, 1);
    g.StepSeconds(0.2f);
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(boss->IsVisible());

    // A page opened over the battle hides the warning with the main page: the level still
    // starts once the battle is back, after the rest of the warning.
    g.ui().ShowPage<game::BossComingPop>([&](game::BossComingPop& p) { p.callback = [&] { ++started; }; });
    g.StepSeconds(1.0f);
    // 1.0 s of about 2 has passed. The 5 s spent hidden do not count, so 1.1 s after the return
    // bring the total to 2.1 s and the action runs.
    g.main->gameObject().SetActive(false);
    g.StepSeconds(5.0f);
    EXPECT_EQ(started, 2) << "not while hidden";
    g.main->gameObject().SetActive(true);
    g.StepSeconds(1.1f);
    EXPECT_EQ(started, 3);
}

// Ends the level as the battle does and waits out the 0.8 s before the result page.
void EndLevel(GameWorld& g, bool won) {
    // Cleared first, so that finding it true afterwards proves that the result flow set it again.
    game::DataManager::Instance()->canJump = false;
    g.ui().SetGameOver(won);
    g.StepSeconds(0.85f);
}

TEST(Results, AWinMovesOnAndStartsTheNextLevelWithTheRightBox) {
    // The type is compared with the box only where box is true. Chapter also marks the case that
    // ends in the loading page, so the row without a box must not use it.
    struct Case {
        int level;
        bool box;
        game::BoxType type;
    };
    // 12: no box; 10: a boss box; 50: the last level of chapter 1, a chapter box.
    const Case cases[] = {{12, false, game::BoxType::Boss},
                          {10, true, game::BoxType::Boss},
                          {50, true, game::BoxType::Chapter}};
    for (const Case& c : cases) {
        // A new world for each level, so starts and boxes hold nothing from the case before.
        GameWorld g(c.level);
        EndLevel(g, true);
        auto* pop = g.ui().GetPage<game::GameSuccessPop>();
        ASSERT_TRUE(pop->IsVisible()) << c.level;
        EXPECT_EQ(g.checkpoints().CurLevel, c.level + 1) << "advanced when the page opens";
        // Still open 1.4 s from here. By 1.6 s the page has asked for its box or, without one, has
        // closed and started the next level.
        g.StepSeconds(1.4f);
        EXPECT_TRUE(pop->IsVisible());
        g.StepSeconds(0.2f);
        if (c.box) {
            ASSERT_EQ(g.boxes.size(), 1u) << c.level;
            EXPECT_EQ(g.boxes[0], c.type) << c.level;
            EXPECT_EQ(g.starts, 0) << "the next level waits for the box page";
            // Takes the place of the player closing the box page, which lets the win page go on.
            g.closeBox();
        } else {
            EXPECT_TRUE(g.boxes.empty());
        }
        EXPECT_FALSE(pop->IsVisible());
        EXPECT_TRUE(game::DataManager::Instance()->canJump);
        const bool chapterChange = c.type == game::BoxType::Chapter;
        // Going from 50 to 51 changes the chapter, so no level is started here and the loading
        // page shows instead. After 10 and 12 the next level starts directly.
        EXPECT_EQ(g.starts, chapterChange ? 0 : 1) << c.level;
        // PageExist is asked first, because GetPage can create a page that was never shown.
        EXPECT_EQ(g.ui().PageExist<game::LoadingPageBattle>() &&
                      g.ui().GetPage<game::LoadingPageBattle>()->IsVisible(),
                  chapterChange)
            << c.level;
    }
}

TEST(Results, TheFirstLossAsksAndLaterOnesOnlyTell) {
    GameWorld g(15);
    EndLevel(g, false);
    auto* first = g.ui().GetPage<game::GameFailedPop>();
    ASSERT_TRUE(first->IsVisible());
    EXPECT_EQ(g.world->time().timeScale, 0.0f) << "the detailed page pauses the battle";
    EXPECT_EQ(first->condition3Text->TransText(), "Unlocks at level 50")
        << "technology is offered above level 50 only";
    g.Tap(*first->closeBtn);
    EXPECT_FALSE(first->IsVisible());
    // 15 falls back to 14, so the second loss below happens at level 14, which is an ordinary
    // level and keeps its number.
    EXPECT_EQ(g.checkpoints().CurLevel, 14) << "a lost boss rolls back";
    EXPECT_EQ(g.store->GetInt("isFailed"), 1);
    EXPECT_EQ(g.starts, 1);
    EXPECT_EQ(g.world->time().timeScale, 1.0f) << "the main page resumed the battle";

    // Played in the same world, so the manager still knows about the first loss and picks the
    // short page.
    EndLevel(g, false);
    EXPECT_FALSE(first->IsVisible());
    auto* tip = g.ui().GetPage<game::GameFailedTipPop>();
    ASSERT_TRUE(tip->IsVisible());
    // The short page needs no tap: within 1.6 s it closes and starts the level again, which takes
    // starts from 1 to 2.
    g.StepSeconds(1.6f);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_EQ(g.checkpoints().CurLevel, 14) << "an ordinary lost level stays";
    EXPECT_EQ(g.starts, 2);
    EXPECT_TRUE(game::DataManager::Instance()->canJump);
}

TEST(Results, TheFailureLessonMovesOnAboveLevelTen) {
    // The two sides of the limit: 10 leaves the lesson at idle, 11 moves it to DoubleAttack.
    for (int level : {10, 11}) {
        GameWorld g(level);
        EndLevel(g, false);
        EXPECT_EQ(game::DataManager::Instance()->gameFailedTeach,
                  level > 10 ? game::GameFailedTeach::DoubleAttack : game::GameFailedTeach::idle)
            << level;
    }
}

TEST(Results, ALostChallengeOffersARestartOrAnAdvertisement) {
    GameWorld g(20);
    game::ActivityAttr* challenge = game::ActivityDataManager::Instance()->GetActivityAttrById(2);
    ASSERT_NE(challenge, nullptr);
    ASSERT_NE(challenge->cfg, nullptr);
    // Uses up the plays the activity allows, which makes the page offer the advertisement in place
    // of the restart.
    challenge->saveData.playCount = challenge->cfg->activityCount;
    auto* pop = g.ui().ShowPage<game::CardLevelFailPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->adBtn->gameObject().activeSelf());
    EXPECT_FALSE(pop->reStart->gameObject().activeSelf());
    // Searches for the 0 that stands for no plays left, without tying the test to the wording
    // around it.
    EXPECT_NE(pop->countText->text().find('0'), std::string::npos) << pop->countText->text();

    game::SDKManager::Instance()->isTest = true;  // the editor answers: the video is watched
    g.Tap(*pop->adBtn);
    g.StepSeconds(1.0f);
    // A watched video gives back one play, so playCount drops by one and the two buttons change
    // places.
    EXPECT_EQ(challenge->saveData.playCount, challenge->cfg->activityCount - 1);
    EXPECT_TRUE(pop->reStart->gameObject().activeSelf());
    EXPECT_FALSE(pop->adBtn->gameObject().activeSelf());
}

}  // namespace
