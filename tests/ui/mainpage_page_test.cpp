// The main page over a real board: buying through the buy button, the gold and price labels,
// the level bar around the current level and the translated labels.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "progression/boosts/TimeItemAttr.h"
#include "progression/boosts/TimeItemManage.h"
#include "progression/items/DataManager.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/main/LevelBarControl.h"

namespace {

using mainpage_test::GameWorld;

// Drives the main page through taps and direct state changes, then compares labels, bench, gold
// and stored values. Each test builds its own GameWorld, with a level and a passed level where
// they matter, so cases do not share a board. Changes made behind the page's back, such as a new
// current level, need a Refresh or a step before the page is read. ShownLevels reduces the level
// bar to the levels the player can see.
TEST(MainPageBuy, ATapBuysWhenGoldAndBenchAllowIt) {
    GameWorld g;
    const int price = game::DataManager::Instance()->GetBuyTowerGold();
    ASSERT_EQ(price, 2);  // floor(1 / 5) * 2 + 2
    g.SetGold(10);
    EXPECT_EQ(g.main->buyBtnTxt->text(), "2");
    EXPECT_EQ(g.main->goldTxt->text(), "10");

    g.Tap(*g.main->buyBtn);
    EXPECT_EQ(g.FilledBench(), 1);
    EXPECT_FLOAT_EQ(g.Gold(), 8);
    EXPECT_EQ(g.main->goldTxt->text(), "8") << "the gold listener refreshed the label";

    // A full bench takes nothing.
    g.SetGold(1000);
    // The count starts at 1 because the first tap already filled one slot, so size - 1 more taps
    // fill the bench exactly.
    for (std::size_t i = 1; i < g.board().platformsIlde.size(); ++i) g.Tap(*g.main->buyBtn);
    ASSERT_EQ(g.FilledBench(), static_cast<int>(g.board().platformsIlde.size()));
    const float before = g.Gold();
    g.Tap(*g.main->buyBtn);
    EXPECT_FLOAT_EQ(g.Gold(), before);
}

TEST(MainPageBuy, ShortGoldOffersDoubleRewardUnlessItRuns) {
    GameWorld g;
    g.SetGold(1);
    // The green channel alone is enough to tell red from a light label colour.
    EXPECT_EQ(g.main->goldTxt->color.g < 0.5f, true) << "red while gold is below the price";
    g.Tap(*g.main->buyBtn);
    ASSERT_EQ(g.boostPops.size(), 1u);
    EXPECT_EQ(g.boostPops[0], game::TimeItemType::Reward);
    EXPECT_EQ(g.FilledBench(), 0);

    // With the double reward running, the same tap must neither raise a second offer nor touch the
    // gold, so both stay at 1.
    ASSERT_TRUE(game::TimeItemManage::Instance()->GetReward(game::TimeItemType::Reward, 600));
    g.Tap(*g.main->buyBtn);
    EXPECT_EQ(g.boostPops.size(), 1u) << "nothing during a running double reward";
    EXPECT_FLOAT_EQ(g.Gold(), 1);
}

// A multiset keeps duplicates, so two items showing the same level would fail the comparison
// instead of merging into one.
std::multiset<int> ShownLevels(const game::LevelBarControl& bar) {
    std::multiset<int> levels;
    for (const game::LevelBarItem* item : bar.itemList)
        if (item->gameObject().activeSelf() && !item->gameObject().IsDestroyed())
            levels.insert(item->curLevel);
    return levels;
}

TEST(MainPageLevelBar, ShowsTwoBackAndOneAheadAndMovesOn) {
    GameWorld g(12);
    game::LevelBarControl& bar = *g.main->levelBarControl;
    // At level 12 the bar runs from 12 - 2 = 10 to 12 + 1 = 13.
    EXPECT_EQ(ShownLevels(bar), (std::multiset<int>{10, 11, 12, 13}));
    const game::LevelBarItem* ten = nullptr;
    for (const game::LevelBarItem* item : bar.itemList) ten = item->curLevel == 10 ? item : ten;
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->gameObject().name(), "LevelBarItem10");
    EXPECT_FALSE(ten->bossBgImg->activeSelf()) << "a passed boss level looks like any passed level";

    // The level is set directly, so the page is told to refresh; the step after it lets the item
    // that fell off the bar be destroyed.
    g.checkpoints().CurLevel = 13;
    g.main->Refresh();
    g.Step();
    EXPECT_EQ(ShownLevels(bar), (std::multiset<int>{11, 12, 13, 14}));
    EXPECT_EQ(bar.itemList.size(), 4u) << "the item of 10 was destroyed";
    // The remaining items need time to reach their new slots, and the positions below are compared
    // exactly.
    g.StepSeconds(0.6f);
    for (const game::LevelBarItem* item : bar.itemList) {
        // Slots count from the leftmost shown level, two below the current one: level 11 gives 11
        // - 13 + 2 = 0 and level 14 gives 3.
        const auto slot = static_cast<std::size_t>(item->curLevel - 13 + 2);
        EXPECT_EQ(item->transform().gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x,
                  bar.posList[slot].x)
            << item->curLevel;
    }
}

TEST(MainPageLevelBar, TheBossButtonShowsOnlyForAPassedBossAboveTheLevel) {
    struct Case {
        int level, passed;
        bool shown;
    };
    // At 9 with 10 passed, the boss of 10 lies ahead and is beaten. At 10 the player already
    // stands on it, and at 11 it lies behind, while the passed level 12 brings no button.
    const Case cases[] = {{9, 10, true}, {10, 10, false}, {11, 12, false}};
    for (const Case& c : cases) {
        GameWorld g(c.level, c.passed);
        g.ui().CheckBossChallengeBtn(true);
        g.Step();
        engine::Button* boss = g.main->levelBarControl->bossBtn;
        EXPECT_EQ(boss->gameObject().activeSelf(), c.shown) << c.level << "/" << c.passed;
        if (!c.shown) continue;
        // Starting from 1 makes the later 0 proof that the tap cleared the flag; the default of -1
        // would give away a missing key.
        g.store->SetInt("isFailed", 1);
        g.Tap(*boss);
        EXPECT_EQ(g.checkpoints().CurLevel, 10) << "the boss level is entered";
        EXPECT_EQ(g.store->GetInt("isFailed", -1), 0);
        EXPECT_EQ(g.starts, 1);
        EXPECT_FALSE(boss->gameObject().activeSelf());
    }
}

TEST(MainPageLevelBar, TheBossLessonArrowStandsUnderTheBossButton) {
    GameWorld g(9, 10);
    // The lesson flag is set before the check, so it is already pending when the button comes up.
    game::DataManager::Instance()->IsBossTeach = true;
    g.ui().CheckBossChallengeBtn(true);
    g.Step();
    const game::LevelBarControl& bar = *g.main->levelBarControl;
    ASSERT_NE(bar.bossTeachObj, nullptr);
    ASSERT_TRUE(bar.bossBtn->gameObject().activeSelf());
    EXPECT_TRUE(bar.bossTeachObj->activeSelf());
    // World rectangles are compared by their centres, so differing pivots or anchors of button and
    // arrow do not matter.
    const auto centre = [](const engine::GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->GetWorldRect();
        return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    const engine::Vec2 button = centre(bar.bossBtn->gameObject());
    const engine::Vec2 arrow = centre(*bar.bossTeachObj);
    EXPECT_NEAR(arrow.x, button.x, 1.0f);
    EXPECT_LT(arrow.y, button.y) << "below the button (y up)";
    EXPECT_GT(arrow.y, button.y - 100) << "close to it";
}

TEST(MainPageLevelBar, ThePercentDecaysOnceTheCheckTimeHasPassed) {
    GameWorld g;
    // The stored time is already past on the test's clock, so a single step takes one point off,
    // 27 to 26, writes the label and stores a later check time.
    g.store->SetInt("OVERWORLDPERSON_PERCENT", 27);
    g.store->SetString("OVERWORLDPERSON_NEXTCHECKTIME", "2024-05-01 11:00:00");
    g.Step();
    EXPECT_EQ(g.store->GetInt("OVERWORLDPERSON_PERCENT"), 26);
    EXPECT_NE(g.main->levelBarControl->mapOverText->text().find("26"), std::string::npos);
    EXPECT_EQ(g.store->GetString("OVERWORLDPERSON_NEXTCHECKTIME"), "2024-05-01 12:10:00");
}

TEST(MainPageTexts, EveryLabelIsTranslated) {
    GameWorld g;
    for (const game::UIText* label : g.main->gameObject().GetComponentsInChildren<game::UIText>(true)) {
        // A label without a key has nothing to look up, for example one that shows a number.
        if (label->key.empty()) continue;
        EXPECT_TRUE(game::LanguageManager::CheckLanguage(label->key)) << label->key << " is not in the table";
    }
    EXPECT_EQ(g.main->mapBtnTxt->TransText(), game::LanguageManager::Translate("Map"));
    // A button whose page exists can be pressed.
    EXPECT_TRUE(g.main->mapBtn->interactable());
}

}  // namespace
