// Automatic merging: order, timing, and the store while a merge is carried.

#include <gtest/gtest.h>

#include "progression/boosts/TimeItemManage.h"
#include "tests/battle/board_fixture.h"

using game::Platform;
using game::PlatformState;
using game::TOWER_TYPE;

namespace {

class AutoMerge : public ::testing::Test {
  protected:
    void SetUp() override {
        const int levels[] = {2, 3, 2, 3};
        for (int i = 0; i < 4; ++i) w.Store(i, TOWER_TYPE::XiaoHei, levels[i]);
        w.LoadBoard();
        ASSERT_TRUE(game::TimeItemManage::Instance()->GetReward(game::TimeItemType::AutoMerge, 30));
    }
    board_test::BoardWorld w;
};

TEST_F(AutoMerge, MergesTheFirstEqualPairsOneAttemptAtATime) {
    std::vector<float> told;
    w.board().AutoMerge(0, [&](float left) { told.push_back(left); });
    EXPECT_TRUE(w.board().autoMergeRunning);
    w.Seconds(0.2f);
    w.Step();
    // First attempt: position 1 into position 3.
    EXPECT_EQ(w.P(0).State(), PlatformState::Empty);
    EXPECT_TRUE(w.P(2).Selected());
    EXPECT_EQ(w.P(1).State(), PlatformState::Filled);
    EXPECT_EQ(w.board().RunningMerges(), 1);
    w.Seconds(0.2f);
    // Second attempt, 0.2 s later: position 2 into position 4.
    EXPECT_EQ(w.P(1).State(), PlatformState::Empty);
    EXPECT_TRUE(w.P(3).Selected());
    w.Seconds(1.5f);
    EXPECT_EQ(w.board().RunningMerges(), 0);
    EXPECT_EQ(w.P(2).RelativeTower()->Level(), 3);
    EXPECT_EQ(w.P(3).RelativeTower()->Level(), 4);
    EXPECT_EQ(w.Stored(0), 0);
    EXPECT_EQ(w.Stored(1), 0);
    EXPECT_EQ(w.Stored(2), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
    EXPECT_EQ(w.Stored(3), Platform::Pack(TOWER_TYPE::XiaoHei, 4));
    EXPECT_FALSE(told.empty());

    // The boost runs out: the routine tells the action once more and stops.
    w.clock.Advance(31);
    w.Seconds(0.5f);
    EXPECT_FALSE(w.board().autoMergeRunning);
    EXPECT_FLOAT_EQ(told.back(), 0);
}

TEST_F(AutoMerge, BattlePlatformsAndBusyCellsStayOut) {
    w.board().ClearPlatforms();
    for (int i = 0; i < 4; ++i) w.store->DeleteKey("Platform" + std::to_string(i));
    w.Store(0, TOWER_TYPE::XiaoHei, 2);
    w.Store(16, TOWER_TYPE::XiaoHei, 2);
    w.Store(1, TOWER_TYPE::FuWang, 5);
    w.Store(2, TOWER_TYPE::FuWang, 5);
    w.board().InitPlatformMgr();
    w.Seconds(0.6f);
    w.P(1).OnSelected(true);
    EXPECT_FALSE(w.board().AutoMergeOnce());
    w.P(1).OnSelected(false);
    EXPECT_TRUE(w.board().AutoMergeOnce());
    EXPECT_EQ(w.P(1).State(), PlatformState::Empty);
    EXPECT_EQ(w.P(16).RelativeTower()->Level(), 2);
}

// A merge in flight never loses a tower: until it lands the store still holds both towers,
// and clearing the board lands it first, writing both cells.
TEST_F(AutoMerge, ARunningMergeIsStoredWhole) {
    ASSERT_TRUE(w.board().AutoMergeOnce());
    EXPECT_EQ(w.Stored(0), Platform::Pack(TOWER_TYPE::XiaoHei, 2));
    EXPECT_EQ(w.Stored(2), Platform::Pack(TOWER_TYPE::XiaoHei, 2));
    w.Step(10);
    // Another save of the board meanwhile (a purchase) counts the merge as done.
    ASSERT_TRUE(w.board().BuyTower(TOWER_TYPE::GuangFa));
    EXPECT_EQ(w.Stored(0), Platform::Pack(TOWER_TYPE::GuangFa, 1));
    EXPECT_EQ(w.Stored(2), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
    w.board().ClearPlatforms();
    EXPECT_EQ(w.board().RunningMerges(), 0);
    EXPECT_EQ(w.Stored(2), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
    EXPECT_EQ(w.Stored(1), Platform::Pack(TOWER_TYPE::XiaoHei, 3));
    w.LoadBoard();
    EXPECT_EQ(w.P(2).RelativeTower()->Level(), 3);
    EXPECT_EQ(w.P(0).RelativeTower()->tType, TOWER_TYPE::GuangFa);
}

}  // namespace
