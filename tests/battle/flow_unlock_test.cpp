// Board platforms opened by level progress and by the slot tool card, on the shipped scene
// whose unlock lists are battle 15 16 14 | 17 12 11 13 10 9 8 and reserve 4 5 6 7.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/board/Platform.h"
#include "flow_fixture.h"
#include "foundation/config/ConfigRecords.h"
#include "progression/cards/ToolCardAttr.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/levels/CheckPointDataManager.h"

namespace {

using flow_test::FlowWorld;

// Every platform the unlocking manages: the battle list after its first three, then reserve.
const std::vector<int> kManaged = {17, 12, 11, 13, 10, 9, 8, 4, 5, 6, 7};

game::ToolCardAttr& SlotTool() {
    return *game::ToolCardDataManage::Instance()->GetData(game::ToolCardType::SlotPosTool);
}

void SetProgress(int passLevel, int slotLevel) {
    game::CheckPointDataManager::Instance()->PassLevel = passLevel;
    SlotTool().saveData.level = slotLevel;
}

std::set<int> Locked() {
    std::set<int> out;
    for (game::Platform* p : game::PlatformMgr::Instance()->allPlatforms)
        if (p->State() == game::PlatformState::Locked) out.insert(p->index);
    return out;
}

std::set<int> ManagedExcept(std::set<int> open) {
    std::set<int> out;
    for (int i : kManaged)
        if (!open.contains(i)) out.insert(i);
    return out;
}

struct UnlockCase {
    int passLevel;
    int slotLevel;
    std::set<int> open;  // of the managed platforms
    bool needLockAfter;
};

class FlowUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(FlowUnlock, TheFirstPassOnANewBoardLocksWhatProgressHasNotOpened) {
    const UnlockCase c = GetParam();
    FlowWorld f;
    f.LoadChapter();
    SetProgress(c.passLevel, c.slotLevel);

    f.flow().UnlockPlatform();

    EXPECT_EQ(Locked(), ManagedExcept(c.open));
    EXPECT_EQ(f.flow().isNeedLock, c.needLockAfter);
}

INSTANTIATE_TEST_SUITE_P(Progress, FlowUnlock,
                         ::testing::Values(UnlockCase{1, 1, {}, true}, UnlockCase{6, 1, {17}, true},
                                           UnlockCase{11, 1, {17, 12}, true}, UnlockCase{1, 3, {4, 5}, true},
                                           UnlockCase{11, 3, {17, 12, 4, 5}, true},
                                           UnlockCase{36, 5, {17, 12, 11, 13, 10, 9, 8, 4, 5, 6, 7}, false}));

TEST(FlowUnlockLater, EachUpgradeOpensTheNextPlatformAndANewSceneIsLockedAgain) {
    FlowWorld f;
    f.LoadChapter();
    SetProgress(6, 2);
    f.flow().UnlockPlatform();
    EXPECT_EQ(Locked(), ManagedExcept({17, 4}));

    SlotTool().saveData.level = 3;
    f.flow().UnlockPlatform();
    EXPECT_EQ(Locked(), ManagedExcept({17, 4, 5}));
    EXPECT_EQ(game::PlatformMgr::Instance()->FindPlatform(5)->State(), game::PlatformState::Empty);

    game::CheckPointDataManager::Instance()->PassLevel = 11;
    f.flow().StartGame();  // every level start runs the pass
    EXPECT_EQ(Locked(), ManagedExcept({17, 4, 5, 12}));

    // A chapter change builds a fresh board; the loading page marks the next pass as first.
    f.battle().ClearScene();
    f.LoadChapter("BingYuan");
    EXPECT_TRUE(Locked().empty());
    f.flow().MarkFirstAndNeedLock();
    f.flow().UnlockPlatform();
    EXPECT_EQ(Locked(), ManagedExcept({17, 4, 5, 12}));
}

TEST(FlowUnlockLater, ASlotToolWithoutTopLevelStillOpensReservePlatforms) {
    for (int noMax : {-1, 0}) {
        SCOPED_TRACE(noMax);
        game::ToolCardData table;  // outlives the world that points at it
        FlowWorld f;
        f.LoadChapter();
        table = *SlotTool().cfg;
        table.maxLevel = noMax;
        SlotTool().cfg = &table;
        SetProgress(1, 3);
        f.flow().UnlockPlatform();
        EXPECT_EQ(Locked(), ManagedExcept({4, 5}));

        SlotTool().saveData.level = 5;
        f.flow().UnlockPlatform();
        EXPECT_EQ(Locked(), ManagedExcept({4, 5, 6, 7}));
        EXPECT_TRUE(f.flow().isNeedLock) << "battle platforms are still to open";
    }
}

}  // namespace
