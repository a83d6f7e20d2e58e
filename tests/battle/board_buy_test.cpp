// Buying onto the bench and selling into the trash, checked on the board, the store and the gold.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/effects/GameAudioManager.h"
#include "engine/audio/AudioSource.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyAttr.h"
#include "progression/levels/CheckPointDataManager.h"
#include "tests/battle/board_fixture.h"
#include "ui/core/MessagePop.h"
#include "ui/core/UIManager.h"

using game::PlatformState;
using game::TOWER_TYPE;

namespace {

// Buys towers onto the bench and sells them by dragging them to the trash, starting from a loaded
// board and 100 coins. A purchase takes gold, fills the first free bench place and writes that
// cell to the store; a sale empties the place, clears the cell and pays the resale price. A tower
// above level 1 is sold only after the player confirms in MessagePop, so those tests answer the
// question and step the world before they look at the board.
class BoardBuy : public ::testing::Test {
  protected:
    void SetUp() override {
        w.LoadBoard();
        game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin)->SetCount(100);
    }
    board_test::BoardWorld w;
};

TEST_F(BoardBuy, PriceAndResaleFollowThePassedLevel) {
    struct Case {
        int passLevel, price, resale;
    };
    for (const Case c : {Case{1, 2, 1}, Case{10, 6, 3}}) {
        SCOPED_TRACE(c.passLevel);
        game::CheckPointDataManager::Instance()->PassLevel = c.passLevel;
        // Read again in each round, because gold carries over: 100 - 2 + 1 leaves 99, and the
        // second round ends at 99 - 6 + 3 = 96.
        const float before = w.Gold();
        ASSERT_TRUE(w.board().BuyTowerWithGold());
        EXPECT_FLOAT_EQ(w.Gold(), before - static_cast<float>(c.price));
        game::Tower* tower = w.P(0).RelativeTower();
        ASSERT_NE(tower, nullptr);
        // The test does not choose the type in a gold purchase, so the expected cell value is
        // built from the tower that arrived.
        EXPECT_EQ(w.Stored(0), game::Platform::Pack(tower->tType, 1));
        EXPECT_FALSE(tower->CanShoot());  // the bench does not shoot
        w.Seconds(0.6f);                  // birth over

        // Level 1 is the buy level: sold at once, no question.
        w.Drag(0, w.TrashPoint());
        EXPECT_EQ(w.P(0).State(), PlatformState::Empty);
        EXPECT_EQ(w.Stored(0), 0);
        EXPECT_FLOAT_EQ(w.Gold(), before - static_cast<float>(c.price) + static_cast<float>(c.resale));
        EXPECT_EQ(game::Trash::Instance()->State(), game::TrashState::CLOSE);
    }
}

TEST_F(BoardBuy, FullBenchFailsAndCostsNothing) {
    // Fills places 0 to 6 by type and leaves only place 7 free for the paid purchase.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(w.board().BuyTower(TOWER_TYPE::GuangFa));
    EXPECT_EQ(w.P(7).State(), PlatformState::Empty);
    const float before = w.Gold();
    ASSERT_TRUE(w.board().BuyTowerWithGold());  // the eighth, last free place
    EXPECT_EQ(w.P(7).State(), PlatformState::Filled);
    EXPECT_FLOAT_EQ(w.Gold(), before - 2);

    game::GameAudioManager& audio = *game::GameAudioManager::Instance();
    EXPECT_FALSE(w.board().BuyTowerWithGold());
    EXPECT_FLOAT_EQ(w.Gold(), before - 2);
    ASSERT_FALSE(audio.platformFull.empty());
    // The sound may land on any source in the pool, so all of them are searched for the clip.
    EXPECT_TRUE(std::any_of(audio.AudioList.begin(), audio.AudioList.end(), [&](engine::AudioSource* s) {
        return s && s->clip == audio.platformFull;
    })) << "the full bench sounds";
    EXPECT_TRUE(w.P(0).fullEffect && w.P(0).fullEffect->isPlaying());
    // Battle platforms never take a bought tower.
    for (game::Platform* p : w.board().platformsBattle) EXPECT_EQ(p->RelativeTower(), nullptr);
}

TEST_F(BoardBuy, ShortGoldBuysNothing) {
    // One coin less than the price of 2, so the refusal must leave both the bench and the coin
    // alone.
    game::CurrencyDataManage::Instance()->GetData(game::CurrencyType::Coin)->SetCount(1);
    EXPECT_FALSE(w.board().BuyTowerWithGold());
    EXPECT_EQ(w.P(0).State(), PlatformState::Empty);
    EXPECT_FLOAT_EQ(w.Gold(), 1);
}

TEST_F(BoardBuy, SellingAboveTheBuyLevelAsksFirst) {
    // Bought towers arrive at level 1, so a level 3 tower has to come from the store: the board is
    // cleared, the cell written, and the board built again from it.
    w.board().ClearPlatforms();
    w.Store(2, TOWER_TYPE::HuoNv, 3);
    w.board().InitPlatformMgr();
    w.Seconds(0.6f);
    const float before = w.Gold();
    auto* pop = game::UIManager::Instance()->GetPage<game::MessagePop>();
    ASSERT_NE(pop, nullptr);

    w.Drag(2, w.TrashPoint());
    ASSERT_TRUE(pop->gameObject().activeInHierarchy());
    EXPECT_EQ(w.P(2).RelativeTower()->Level(), 3);  // still ours while the question is open
    EXPECT_TRUE(w.P(2).Selected());
    // Puts time back to normal speed so that the steps after the answer advance the game.
    w.world->SetTimeScale(1);
    pop->CancelClick();
    w.Step(2);
    EXPECT_EQ(w.P(2).State(), PlatformState::Filled);
    EXPECT_FALSE(w.P(2).Selected());
    EXPECT_EQ(game::Trash::Instance()->State(), game::TrashState::CLOSE);
    // Cancelling gives the tower back at no cost, and the stored cell is as it was.
    EXPECT_FLOAT_EQ(w.Gold(), before);
    EXPECT_EQ(w.Stored(2), game::Platform::Pack(TOWER_TYPE::HuoNv, 3));

    w.Drag(2, w.TrashPoint());
    w.world->SetTimeScale(1);
    pop->ConfirmClick();
    w.Step(2);
    EXPECT_EQ(w.P(2).State(), PlatformState::Empty);
    EXPECT_EQ(w.Stored(2), 0);
    // The sale pays 1 coin, as for the level 1 tower at passed level 1 above; the tower's level 3
    // does not raise it.
    EXPECT_FLOAT_EQ(w.Gold(), before + 1);
}

}  // namespace
