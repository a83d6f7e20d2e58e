// The board in the store: restoring, bad stored values, card replacement, clearing.

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/battle/board_fixture.h"

using game::Platform;
using game::PlatformState;
using game::TOWER_TYPE;

namespace {

// The type sits above the low 16 bits and the level in them: 5 * 65536 + 7 = 327687. Added without
// a limit, 70000 would spill over into type 6 with level 4464, so the level stops at 65535.
TEST(BoardStore, PackedValueOfATower) {
    EXPECT_EQ(Platform::Pack(TOWER_TYPE::LianJinDaShi, 7), 5 * 65536 + 7);
    // A level past the cell's 16 bits stays in them instead of changing the type.
    EXPECT_EQ(Platform::Pack(TOWER_TYPE::LianJinDaShi, 70000), 5 * 65536 + 65535);
}

TEST(BoardStore, RestoresTowersAndLeavesBadCellsEmpty) {
    board_test::BoardWorld w;
    // Written as a raw number instead of through Pack, so the test also pins the layout that
    // existing saves rely on.
    w.store->SetInt("Platform0", 5 * 65536 + 7);
    w.store->SetInt("Platform1", (99 << 16) | 3);                         // no such tower type
    w.store->SetInt("Platform2", Platform::Pack(TOWER_TYPE::BingNv, 0));  // level 0
    w.Store(15, TOWER_TYPE::BingNv, 2);
    w.Store(16, TOWER_TYPE::HuoNv, 450);  // an endless board: the level tool alone is past 200
    // Capturing has to begin before LoadBoard, since the bad cells are reported while the board is
    // being restored.
    platform::LogCapture log;
    w.LoadBoard();

    ASSERT_NE(w.P(0).RelativeTower(), nullptr);
    EXPECT_EQ(w.P(0).RelativeTower()->tType, TOWER_TYPE::LianJinDaShi);
    EXPECT_EQ(w.P(0).RelativeTower()->Level(), 7);
    EXPECT_EQ(w.P(0).RelativeTower()->gameObject().name(), "Tower_0");
    // A bench tower holds its fire, unlike the one on battle platform 15 checked below.
    EXPECT_FALSE(w.P(0).RelativeTower()->CanShoot());
    ASSERT_NE(w.P(15).RelativeTower(), nullptr);
    EXPECT_TRUE(w.P(15).RelativeTower()->CanShoot());  // battle platform, after its birth
    EXPECT_FALSE(w.P(15).Selected());
    ASSERT_NE(w.P(16).RelativeTower(), nullptr);
    EXPECT_EQ(w.P(16).RelativeTower()->Level(), 450);
    EXPECT_EQ(w.Stored(16), Platform::Pack(TOWER_TYPE::HuoNv, 450));
    for (int bad : {1, 2}) {
        EXPECT_EQ(w.P(bad).State(), PlatformState::Empty);
        EXPECT_EQ(w.P(bad).RelativeTower(), nullptr);
    }
    EXPECT_TRUE(log.Contains("Platform1"));
    EXPECT_TRUE(log.Contains("Platform2"));
    // Reading does not destroy what was there.
    EXPECT_EQ(w.Stored(1), (99 << 16) | 3);
}

TEST(BoardStore, ABoardSurvivesASceneChangeAndARestart) {
    auto store = platform::MakeMemoryStore();
    // Stays valid through the moves below, because only ownership of the store changes hands, not
    // its address.
    platform::KeyValueStore* raw = store.get();
    {
        board_test::BoardWorld w(std::move(store));
        w.LoadBoard();
        ASSERT_TRUE(w.board().BuyTower(TOWER_TYPE::XiaoPao));
        // Takes the towers off the platforms but leaves their stored values, from which the next
        // LoadBoard brings the tower back.
        w.board().ClearPlatforms();
        w.LoadBoard("BingYuan");
        ASSERT_NE(w.P(0).RelativeTower(), nullptr);
        EXPECT_EQ(w.P(0).RelativeTower()->tType, TOWER_TYPE::XiaoPao);
        // Taken back before w is destroyed, so the store outlives this world and can serve the
        // next one, as a restart would.
        store = std::move(w.store);
    }
    EXPECT_EQ(raw->GetInt("Platform0"), Platform::Pack(TOWER_TYPE::XiaoPao, 1));
    board_test::BoardWorld again(std::move(store));
    again.LoadBoard("TaiKong");
    ASSERT_NE(again.P(0).RelativeTower(), nullptr);
    EXPECT_EQ(again.P(0).RelativeTower()->tType, TOWER_TYPE::XiaoPao);
}

TEST(BoardStore, ChangeTowerReplacesOneTypeAndLogsTheBoard) {
    board_test::BoardWorld w;
    w.Store(0, TOWER_TYPE::GuangFa, 4);
    w.Store(1, TOWER_TYPE::BingNv, 2);
    w.Store(16, TOWER_TYPE::GuangFa, 6);
    w.LoadBoard();
    platform::LogCapture log;
    // Only the type changes: GuangFa at level 4 becomes HuoNv at level 4, on the bench and in
    // battle alike. The log line names the replaced cell by index, marks another type as Wrong and
    // an empty cell as null.
    w.board().ChangeTower(TOWER_TYPE::GuangFa, TOWER_TYPE::HuoNv);
    EXPECT_EQ(w.Stored(0), Platform::Pack(TOWER_TYPE::HuoNv, 4));
    EXPECT_EQ(w.Stored(1), Platform::Pack(TOWER_TYPE::BingNv, 2));
    EXPECT_EQ(w.Stored(16), Platform::Pack(TOWER_TYPE::HuoNv, 6));
    EXPECT_TRUE(log.Contains("切换炮塔 [0][BingNv Wrong][2 null]"));
    // The replacement tower on platform 16 goes through its birth before it can shoot.
    w.Seconds(0.6f);
    EXPECT_TRUE(w.P(16).RelativeTower()->CanShoot());
}

TEST(BoardStore, LocksAndUnlocks) {
    board_test::BoardWorld w;
    w.LoadBoard();
    w.board().LockPlatform({4, 5, 14, 17});
    EXPECT_EQ(w.P(4).State(), PlatformState::Locked);
    EXPECT_NE(w.P(4).lockTag, nullptr);
    EXPECT_TRUE(w.P(4).lockTag->activeSelf());
    // Unlocking takes the lowest locked index of its own group and returns it, so 4 comes before 5
    // and 14 before 17; -1 means that none is left.
    EXPECT_EQ(w.board().UnlockIdlePlatform(), 4);
    EXPECT_EQ(w.board().UnlockBattlePlatform(), 14);
    EXPECT_EQ(w.board().UnlockBattlePlatform(), 17);
    EXPECT_EQ(w.board().UnlockBattlePlatform(), -1);
    EXPECT_EQ(w.P(14).State(), PlatformState::Empty);
    EXPECT_NE(w.P(14).emptyEffect, nullptr);  // battle cells show that they are free
    // A locked bench cell takes no purchase.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(w.board().BuyTower(TOWER_TYPE::GuangFa));
    // Seven purchases fill the eight bench cells less the locked 5, so the next one finds no room
    // even though battle platforms are free.
    EXPECT_FALSE(w.board().BuyTower(TOWER_TYPE::GuangFa));
    EXPECT_EQ(w.P(5).RelativeTower(), nullptr);
}

}  // namespace
