// The built-in player's page work on small prepared saves: it opens the pages by tapping the
// main page's buttons, taps what they offer, closes them, and never hangs on a page.

#include <gtest/gtest.h>

#include "app/bot/BotHand.h"
#include "app/bot/PagePlayer.h"
#include "app/bot/pages/HeroRoutine.h"
#include "app/bot/pages/PageRoutine.h"
#include "battle/towers/TowerStats.h"
#include "engine/ui/Selectable.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerAttr.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/tasks/DailyTaskManage.h"
#include "progression/technology/TechnologyAttr.h"
#include "progression/technology/TechnologyDataManage.h"
#include "tests/ui/cards_fixture.h"
#include "tests/ui/tasks_fixture.h"
#include "ui/cards/TurretPage.h"
#include "ui/tasks/DailyTaskPage.h"

namespace {

using cards_test::CardsWorld;
using cards_test::PlayerStore;
using cards_test::SetCard;
using cards_test::SetCurrency;

// The currency the hero page tests hand out. With 0 of it the tool card below stays at level 1.
constexpr int kPartCoin = 8194;
constexpr int kFirstCard = 4864;  // two cards of the last class, below the fold of the list
constexpr int kSecondCard = 4865;

// One round after a level result, at the player's pace: a decision every 12 frames, the hand's
// events one a frame. Answers the decisions it took; gives up after `cap`.
int PlayRound(test_support::GameTestWorld& g, app::PagePlayer& player, int cap = 400) {
    app::BotHand hand;
    // The result has to be reported first, since it is what gives the player a round to play.
    player.OnResult(1, true);
    int decisions = 0;
    // When the limit is hit the return value is `cap` itself, so a caller's EXPECT_LT(..., 400)
    // fails for a player that got stuck.
    for (; decisions < cap; ++decisions) {
        while (hand.SendNext(*g.world)) g.Step();
        g.Step(12);
        // A false from Act is not enough to stop: the round goes on while the player is still Busy
        // and ends when neither holds.
        if (!player.Act(hand) && !player.Busy()) break;
    }
    while (hand.SendNext(*g.world)) g.Step();
    // Events may still be queued at the break, so they are sent and 12 more frames run before the
    // caller looks at pages and cards.
    g.Step(12);
    return decisions;
}

// Asks the manager again on each call, so it shows the level after the round. The type must have
// data, as the pointer is dereferenced straight away.
const game::ToolCardAttr& Tool(game::ToolCardType type) {
    return *game::ToolCardDataManage::Instance()->GetData(type);
}

TEST(PagePlayerHeroPage, UpgradesTheToolCardsOnlyWhenItCanPayAndComesBack) {
    using game::ToolCardType;
    // The first two cases differ only in the parts, 5000 against 0, so the step from level 1 to 2
    // depends on being able to pay.
    const struct {
        ToolCardType tool;
        float parts;
        int level;
    } cases[] = {{ToolCardType::LevelUpTool, 5000, 2},  // one copy: one level however rich
                 {ToolCardType::LevelUpTool, 0, 1},
                 {ToolCardType::SlotPosTool, 2000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tool)) + " with parts " + std::to_string(c.parts));
        std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
        store->SetString("TOOL_CARD_KEY" + std::to_string(static_cast<int>(c.tool)),
                         "{\"level\":1,\"curCardNum\":1}");
        SetCurrency(*store, kPartCoin, c.parts);
        // The world takes over the store here, so every prepared row has to be written before this
        // line.
        CardsWorld g(std::move(store));
        app::PagePlayer player(*g.world);
        EXPECT_LT(PlayRound(g, player), 400);
        EXPECT_EQ(Tool(c.tool).Level(), c.level);
        EXPECT_TRUE(g.main->IsVisible()) << "the pages are closed again";
        EXPECT_FALSE(g.ui().GetPage<game::TurretPage>()->IsVisible());
    }
}

// The save starts the wrong way round, with the weaker card equipped and the stronger one only
// owned. The round must swap them and then raise the star of the card it has just equipped.
TEST(PagePlayerHeroPage, EquipsTheStrongerOwnedCardOfAClassAndRaisesItsStar) {
    std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
    SetCard(*store, kFirstCard, 1, 50, false);
    SetCard(*store, kSecondCard, 1, 0, true);
    SetCurrency(*store, kPartCoin, 100000);
    CardsWorld g(std::move(store));
    game::TowerDataManage& cards = *game::TowerDataManage::Instance();
    game::TowerAttr& strong = *cards.GetData(kFirstCard);
    game::TowerAttr& weak = *cards.GetData(kSecondCard);
    ASSERT_EQ(strong.id, kFirstCard);
    ASSERT_EQ(weak.id, kSecondCard);
    // The premise: the equipped card hits less hard at the same star.
    game::HugeFloat weakHit, strongHit, tick;
    // Both cards are measured with the same 1, 1, so only their configurations can make the damage
    // differ.
    game::TowerStats::CaculateDamage(*weak.cfg, 1, 1, weakHit, tick);
    game::TowerStats::CaculateDamage(*strong.cfg, 1, 1, strongHit, tick);
    // A HugeFloat is a decimal part and a power of ten, so the strong hit is brought to the weak
    // hit's power first. For example, 1.5 at power 3 against 9 at power 2 becomes 1.5 * 10 = 15
    // and wins, though 1.5 alone is less than 9.
    ASSERT_GT(strongHit.theDecimal * std::pow(10.0, strongHit.thePow - weakHit.thePow), weakHit.theDecimal);

    app::PagePlayer player(*g.world);
    PlayRound(g, player);
    EXPECT_TRUE(strong.saveData.isAttack);
    EXPECT_FALSE(weak.saveData.isAttack);
    EXPECT_GT(strong.saveData.star, 1) << "the equipped card's star went up";
    EXPECT_TRUE(g.main->IsVisible());
}

TEST(PagePlayerTasks, ClaimsAFinishedDailyTask) {
    auto store = platform::MakeMemoryStore();
    tasks_test::PrepareStore(*store, 12);
    // The world gets a raw pointer, so the store stays owned by the test and is declared first in
    // order to outlive the world.
    tasks_test::TasksWorld t(store.get());
    game::DailyTaskManage& tasks = *game::DailyTaskManage::Instance();
    ASSERT_FALSE(tasks.todayTask.empty());
    game::DailyTaskAttr& task = *tasks.todayTask.back();
    // Raising the count to its target makes the task claimable without a battle. The assert that
    // follows fixes the state before the round, so Got can only come from the player's claim.
    tasks.SetValue(task.TaskType, task.targetNum());
    ASSERT_EQ(task.saveData.state, game::DailyTaskState::CanGet);
    app::PagePlayer player(*t.world);
    EXPECT_LT(PlayRound(t, player), 400);
    EXPECT_EQ(task.saveData.state, game::DailyTaskState::Got);
    EXPECT_FALSE(t.ui().GetPage<game::DailyTaskPage>()->IsVisible());
}

// The cores start at levels 1 and 2. Without debris a placed level of exactly 2 shows that the
// higher core was chosen; with debris a level above 2 shows that it was upgraded as well.
TEST(PagePlayerTechnology, PlacesTheHighestFreeCoreAndUpgradesItWhenTheDebrisPays) {
    const struct {
        float debris;
        bool upgraded;
    } cases[] = {{0, false}, {100000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debris);
        std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
        // Two free cores of the class of slot 1, levels 1 and 2.
        store->SetString("Technology_DATA_KEY", R"({"technology":3,"level":1,"equipPosID":-1}#)"
                                                R"({"technology":3,"level":2,"equipPosID":-1})");
        store->SetInt("Technology_DATA_KEYFirst", 1);
        SetCurrency(*store, 8195, c.debris);
        CardsWorld g(std::move(store));
        app::PagePlayer player(*g.world);
        EXPECT_LT(PlayRound(g, player), 400);
        const game::TechnologyData* placed = game::TechnologyDataManage::Instance()->GetSlotedTechData(1);
        ASSERT_NE(placed, nullptr);
        if (c.upgraded)
            EXPECT_GT(placed->Level(), 2);
        else
            EXPECT_EQ(placed->Level(), 2);
        EXPECT_TRUE(g.main->IsVisible());
    }
}

TEST(PagePlayerStore, BuysTheBestBoxTheDiamondsPayForAndNoneWithoutThem) {
    constexpr int kDiamond = 8193;
    // The day's sign-in, taken first in the round, adds 50; the classic box costs 150, the super one 400.
    const struct {
        // Balance before the sign-in. 50 + 50 = 100 is short of 150, so nothing is bought; 120 +
        // 50 - 150 leaves 20; 400 + 50 - 400 leaves 50, where three classic boxes would have left
        // 0.
        float diamonds;
        float left;
    } cases[] = {{50, 100}, {120, 20}, {400, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diamonds);
        std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
        SetCurrency(*store, kDiamond, c.diamonds);
        CardsWorld g(std::move(store));
        app::PagePlayer player(*g.world);
        EXPECT_LT(PlayRound(g, player), 400);
        EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::Diamond), c.left);
        EXPECT_TRUE(g.main->IsVisible()) << "the opened box and the store are closed again";
    }
}

TEST(PagePlayerReach, KeepsToThePagesItIsGiven) {
    // The paced player builds technology but leaves the store; the lessons player leaves both.
    const struct {
        app::PageReach reach;
        bool placed;
        // Balance after the round. 400 + 50 from the sign-in is 450, and the super box at 400
        // leaves 50. The 450 of the other two cases shows that the sign-in is taken even when the
        // store is out of reach.
        float diamonds;
    } cases[] = {{{.technology = true, .store = true}, true, 50},
                 {{.technology = true, .store = false}, true, 450},
                 {{.technology = false, .store = false}, false, 450}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reach.technology << c.reach.store);
        std::unique_ptr<platform::KeyValueStore> store = PlayerStore(51);
        store->SetString("Technology_DATA_KEY", R"({"technology":3,"level":1,"equipPosID":-1})");
        store->SetInt("Technology_DATA_KEYFirst", 1);
        SetCurrency(*store, 8193, 400);
        CardsWorld g(std::move(store));
        app::PagePlayer player(*g.world, c.reach);
        EXPECT_LT(PlayRound(g, player), 400);
        EXPECT_EQ(game::TechnologyDataManage::Instance()->GetSlotedTechData(1) != nullptr, c.placed);
        EXPECT_FLOAT_EQ(g.Balance(game::CurrencyType::Diamond), c.diamonds);
    }
}

// A world whose hero page has a dead button: it only counts its presses.
struct DeadButtonWorld {
    // `closeIsDead` picks the button: the hero page's own close button, or the main page button
    // that opens the hero page.
    explicit DeadButtonWorld(bool closeIsDead) : g(PlayerStore(51)) {
        dead = closeIsDead ? g.ui().GetPage<game::TurretPage>()->closeBtn : g.main->turretBtn;
        // The real listeners go before the counter is added, so a press is counted but neither
        // opens nor closes anything.
        dead->onClick.RemoveAllListeners();
        dead->onClick.AddListener([this] { ++presses; });
    }
    CardsWorld g;
    engine::Button* dead = nullptr;
    int presses = 0;
};

// The first round uses up its kTaps presses and gives up. The count is the same after the second
// round, which shows that the page was not tried again.
TEST(PagePlayerSafety, AHeroPageThatDoesNotOpenIsLeftLoggedOnceAndSitsOutTheNextRound) {
    DeadButtonWorld w(false);
    platform::LogCapture log;
    app::PagePlayer player(*w.g.world);
    EXPECT_LT(PlayRound(w.g, player), 100);
    EXPECT_FALSE(player.Busy());
    EXPECT_EQ(w.presses, app::pages::PageOpener::kTaps);
    EXPECT_TRUE(log.Contains("could not open TurretPage"));
    EXPECT_TRUE(w.g.main->IsVisible());
    PlayRound(w.g, player);
    EXPECT_EQ(w.presses, app::pages::PageOpener::kTaps);
}

TEST(PagePlayerSafety, AHeroPageThatDoesNotCloseIsLeftThenTriedNowAndThenUntilItCloses) {
    DeadButtonWorld w(true);
    platform::LogCapture log;
    app::PagePlayer player(*w.g.world);
    // The bound is the routine's allowance plus the one for closing, so a page that stays open
    // cannot hold the round longer than that.
    EXPECT_LT(PlayRound(w.g, player), app::PagePlayer::kRoutineTicks + app::PagePlayer::kCloseTicks);
    EXPECT_FALSE(player.Busy());
    EXPECT_TRUE(log.Contains("could not close the pages of TurretPage"));
    EXPECT_LE(w.presses, app::PagePlayer::kCloseTicks + 1);

    // Left alone, it taps the close button only now and then; once the button works, the
    // page closes and the next result gets its round again.
    auto* hero = w.g.ui().GetPage<game::TurretPage>();
    const int before = w.presses;
    app::BotHand hand;
    // Keeps PlayRound's pace of one decision, its events and 12 frames, but for a fixed number of
    // decisions and without reporting a result, so only the unfinished closing is left to do.
    const auto decide = [&](int decisions) {
        for (int i = 0; i < decisions; ++i) {
            (void)player.Act(hand);
            while (hand.SendNext(*w.g.world)) w.g.Step();
            w.g.Step(12);
        }
    };
    decide(4 * app::PagePlayer::kRetryTicks);
    // Four retry periods have passed. Whether three or four taps fall into them depends on how far
    // the current period had already run.
    EXPECT_GE(w.presses - before, 3);
    EXPECT_LE(w.presses - before, 4);
    // The counter stays on the button; this second listener makes the same press close the page
    // too.
    w.dead->onClick.AddListener([hero] { hero->Close(); });
    // One full period and one decision more, enough for a retry tap wherever the current period
    // stands.
    decide(app::PagePlayer::kRetryTicks + 1);
    EXPECT_FALSE(hero->IsVisible());
    EXPECT_TRUE(w.g.main->IsVisible());
    EXPECT_FALSE(player.Act(hand)) << "nothing due until the next result";
}

}  // namespace
