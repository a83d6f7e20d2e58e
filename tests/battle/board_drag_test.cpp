// Dragging towers between platforms through the input layer: merge, swap, move, refusals.

#include <gtest/gtest.h>

#include "tests/battle/board_fixture.h"

using game::Platform;
using game::PlatformState;
using game::TOWER_TYPE;

namespace {

// Starts each test with two equal towers on platforms 0 and 1 and another type of the same level
// on 2. The cells are stored before LoadBoard because the board is built from the store.
class BoardDrag : public ::testing::Test {
  protected:
    void SetUp() override {
        w.Store(0, TOWER_TYPE::GuangFa, 3);
        w.Store(1, TOWER_TYPE::GuangFa, 3);
        w.Store(2, TOWER_TYPE::BingNv, 3);
        w.LoadBoard();
    }
    board_test::BoardWorld w;
};

TEST_F(BoardDrag, EqualTowersMergeOneLevelUp) {
    int reported = 0;
    engine::ScopedConnection listening =
        game::DataManager::Signals(*w.world).mergeTower.Connect([&](int level) { reported = level; });
    w.DragTo(0, 1);
    EXPECT_EQ(w.P(0).State(), PlatformState::Empty);
    ASSERT_NE(w.P(1).RelativeTower(), nullptr);
    EXPECT_EQ(w.P(1).RelativeTower()->Level(), 4);
    EXPECT_EQ(w.Stored(0), 0);
    EXPECT_EQ(w.Stored(1), Platform::Pack(TOWER_TYPE::GuangFa, 4));
    EXPECT_EQ(reported, 4);
    // Platforms, store and signal are already checked above, without waiting; only the selection
    // lasts until the animation ends.
    w.Seconds(0.5f);
    EXPECT_FALSE(w.P(1).Selected());  // the merge animation is over
}

TEST_F(BoardDrag, DifferentTowersSwap) {
    // The pointers are taken before the drag to show that the same two tower objects change
    // places, rather than new ones being built.
    game::Tower* a = w.P(1).RelativeTower();
    game::Tower* b = w.P(2).RelativeTower();
    w.DragTo(1, 2);
    EXPECT_EQ(w.P(1).RelativeTower(), b);
    EXPECT_EQ(w.P(2).RelativeTower(), a);
    EXPECT_EQ(w.Stored(1), Platform::Pack(TOWER_TYPE::BingNv, 3));
    EXPECT_EQ(w.Stored(2), Platform::Pack(TOWER_TYPE::GuangFa, 3));
    EXPECT_FLOAT_EQ(a->transform().position().x, w.P(2).transform().position().x);
}

// Platform 2 is on the bench and 16 is a battle platform; a tower that arrives by drag needs no
// reload to be able to shoot.
TEST_F(BoardDrag, MovingOntoABattlePlatformLetsItShoot) {
    w.DragTo(2, 16);
    EXPECT_EQ(w.P(2).State(), PlatformState::Empty);
    ASSERT_NE(w.P(16).RelativeTower(), nullptr);
    EXPECT_TRUE(w.P(16).RelativeTower()->CanShoot());
    EXPECT_EQ(w.Stored(16), Platform::Pack(TOWER_TYPE::BingNv, 3));
    EXPECT_EQ(w.Stored(2), 0);
}

TEST_F(BoardDrag, DropOnItsOwnPlatformStaysAndSaves) {
    // With the key gone, the packed value found after the drop can only come from a new save, not
    // from SetUp.
    w.store->DeleteKey("Platform0");
    game::Tower* t = w.P(0).RelativeTower();
    w.DragTo(0, 0);
    EXPECT_EQ(w.P(0).RelativeTower(), t);
    EXPECT_EQ(w.Stored(0), Platform::Pack(TOWER_TYPE::GuangFa, 3));
    EXPECT_FALSE(w.P(0).Selected());
}

TEST_F(BoardDrag, RefusedDropsSendTheTowerBack) {
    game::Tower* t = w.P(0).RelativeTower();
    const engine::Vec3 home = w.P(0).transform().position();
    struct Case {
        const char* what;
        // A function rather than a point, because a case may first have to lock or occupy its
        // platform, and that must happen just before its own drag.
        std::function<engine::Vec2()> target;
    };
    // The cases share one board and their changes stay: 15 is still locked and 16 still selected
    // when the last case runs.
    const Case cases[] = {
        {"locked",
         [&] {
             w.board().LockPlatform({15});
             return w.CellPoint(15);
         }},
        {"busy",
         [&] {
             w.P(16).OnSelected(true);
             return w.CellPoint(16);
         }},
        {"nothing",
         [&] {
             return w.Screen(home + engine::Vec3{0.7f, 0, 1.05f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Drag(0, c.target());
        EXPECT_EQ(w.P(0).RelativeTower(), t);
        EXPECT_FLOAT_EQ(t->transform().position().z, home.z);
        EXPECT_FALSE(w.P(0).Selected());
    }
    EXPECT_EQ(w.P(15).RelativeTower(), nullptr);
    EXPECT_EQ(w.P(16).RelativeTower(), nullptr);
}

// Towers 0 and 1 are equal, so a drag that got through would merge them to level 4; a level still
// at 3 proves that nothing was picked up.
TEST_F(BoardDrag, PausedOrBusyTowersCannotBePicked) {
    game::Tower* t = w.P(0).RelativeTower();
    w.world->SetTimeScale(0);
    w.Drag(0, w.CellPoint(1));
    EXPECT_EQ(w.P(0).RelativeTower(), t);
    EXPECT_EQ(w.P(1).RelativeTower()->Level(), 3);
    // Time must run again here, so that the selected state alone is what refuses the second drag.
    w.world->SetTimeScale(1);
    w.P(0).OnSelected(true);
    w.Drag(0, w.CellPoint(1));
    EXPECT_EQ(w.P(1).RelativeTower()->Level(), 3);
}

// The gesture is pushed event by event instead of through Drag, because the checks look at the
// board while the tower is still held.
TEST_F(BoardDrag, DraggingShowsCandidatesRangeAndOpensTheTrash) {
    w.PushPointer(engine::PlatformEventKind::PointerDown, w.TowerPoint(0));
    EXPECT_TRUE(w.P(0).Selected());
    EXPECT_NE(w.P(1).canMergeEffect, nullptr);  // equal tower
    EXPECT_EQ(w.P(2).canMergeEffect, nullptr);  // other type
    w.PushPointer(engine::PlatformEventKind::PointerMove, w.CellPoint(16));
    w.Step();
    game::EffectsManager* effects = game::EffectsManager::Instance();
    ASSERT_NE(effects->towerRange, nullptr);
    EXPECT_TRUE(effects->towerRange->activeSelf());
    // The range circle is scaled by the dragged tower's own range, so its x scale equals that
    // number directly.
    EXPECT_NEAR(effects->towerRange->transform().localScale().x, w.P(0).RelativeTower()->range, 1e-4f);
    EXPECT_EQ(w.board().platformRaycast, &w.P(16));
    w.PushPointer(engine::PlatformEventKind::PointerMove, w.TrashPoint());
    w.Step();
    EXPECT_TRUE(game::Trash::Instance()->InTrash());
    EXPECT_FALSE(effects->towerRange->activeSelf());
    // Leaving the trash has to close it again before the release, which then belongs to platform 1
    // and clears both the merge mark and the platform under the pointer.
    w.PushPointer(engine::PlatformEventKind::PointerMove, w.CellPoint(1));
    w.Step();
    EXPECT_FALSE(game::Trash::Instance()->InTrash());
    w.PushPointer(engine::PlatformEventKind::PointerUp, w.CellPoint(1));
    EXPECT_EQ(w.P(1).canMergeEffect, nullptr);
    EXPECT_EQ(w.board().platformRaycast, nullptr);
}

}  // namespace
