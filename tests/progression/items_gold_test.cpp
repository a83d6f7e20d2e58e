// Gold in battle: kill gold per level type and boosts, the board tower price and its resale,
// and the kill and merge reports others listen to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/cards/SkillDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/items/PlayerDataManage.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::GameWorld;

// Coins held at the moment of the call. The tests expect a fresh world to hold 100, which is the
// 100.0f term in their sums.
float Gold() {
    return CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin);
}

// Each row asks the same world twice, for a normal enemy and for a boss, because the boss amount
// is no fixed multiple of the normal one: 8 times at Normal level 1, 20 times at level 10, 16
// times at level 11.
TEST(KillGold, ByLevelTypeLevelAndBoosts) {
    struct Case {
        LEVEL_TYPE type;
        int level;
        bool doubleReward;
        bool vip;
        int normal;
        int boss;
    };
    // The reward boost and VIP each double the gold, and they stack: Normal level 1 pays 1 and 8,
    // with the boost 2 and 16, with both 4 and 32.
    const Case cases[] = {
        {LEVEL_TYPE::Normal, 1, false, false, 1, 8},  {LEVEL_TYPE::Normal, 1, true, true, 4, 32},
        {LEVEL_TYPE::Normal, 1, true, false, 2, 16},  {LEVEL_TYPE::Normal, 10, false, false, 2, 40},
        {LEVEL_TYPE::Normal, 10, false, true, 4, 80}, {LEVEL_TYPE::Normal, 11, false, false, 3, 48},
        {LEVEL_TYPE::Coin, 7, false, false, 5, 120},  {LEVEL_TYPE::CHALLENGE, 1, false, false, 1, 1},
        {LEVEL_TYPE::PVP, 10, false, false, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.type) << " level " << c.level << " double "
                                        << c.doubleReward << " vip " << c.vip);
        GameWorld game;
        // The query says yes to Reward alone, so a lookup of some other boost would leave the
        // doubled rows short.
        PlayerDataManage::SetBoostQuery(
            [&](TimeItemType t) { return t == TimeItemType::Reward && c.doubleReward; });
        DataManager::Hooks()->isVip = [&] { return c.vip; };
        CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
        checkpoints->nowLevelTpye = c.type;
        checkpoints->CurLevel = c.level;
        EXPECT_EQ(DataManager::Instance()->GetKillGold(false), c.normal);
        EXPECT_EQ(DataManager::Instance()->GetKillGold(true), c.boss);
    }
}

TEST(KillGold, EnemyDeathChargesTheSkillPaysGoldThenTellsListeners) {
    GameWorld game;
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance();
    checkpoints->nowLevelTpye = LEVEL_TYPE::Coin;
    checkpoints->CurLevel = 7;
    SkillAttr* skill = SkillDataManage::Instance()->CurSkillAttr;
    ASSERT_NE(skill, nullptr);
    const int power = skill->PowerPoint;

    std::vector<EnemyDeath> heard;
    float goldWhenHeard = 0;
    // Declared after the locals its handler captures by reference, so it is destroyed before them.
    engine::ScopedConnection listening =
        DataManager::Signals(game.world()).enemyDie.Connect([&](const EnemyDeath& d) {
            heard.push_back(d);
            goldWhenHeard = Gold();
        });
    DataManager::Instance()->EnemyDie(EnemyType::Normal5, true, engine::Vec3{1, 0, 2});
    DataManager::Instance()->EnemyDie(EnemyType::Normal1, false, engine::Vec3{});

    EXPECT_EQ(Gold(), 100.0f + 120 + 5);
    // The two kills add 20 charge between them. The cap keeps the expectation right when the skill
    // is less than 20 short of its target.
    EXPECT_EQ(skill->PowerPoint, std::min(power + 20, skill->TargetPower()));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].enemyType, EnemyType::Normal5);
    EXPECT_TRUE(heard[0].isBoss);
    EXPECT_EQ(heard[0].gold, 120);
    // The icon count is separate from the gold: 30 icons for the boss's 120 gold, 3 for the normal
    // enemy's 5.
    EXPECT_EQ(heard[0].coinIcons, 30);
    EXPECT_EQ(heard[0].position.z, 2.0f);
    EXPECT_EQ(heard[1].coinIcons, 3);
    // Each report overwrites goldWhenHeard, so this compares the balance seen at the second kill,
    // 225. Paying after the signal would have shown 220 there.
    EXPECT_EQ(goldWhenHeard, Gold()) << "listeners run after the gold is paid";
}

TEST(TowerPrice, FollowsPassedLevelsAndResellsForHalf) {
    struct Case {
        int passLevel;
        int price;
        int resale;
    };
    // The price starts at 2 and gains 2 for every five full passed levels: 12 gives 2 + 2 * 2 = 6,
    // and 1950 gives 2 + 2 * 390 = 782.
    const Case cases[] = {{1, 2, 1}, {4, 2, 1}, {5, 4, 2}, {10, 6, 3}, {12, 6, 3}, {1950, 782, 391}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PassLevel " << c.passLevel);
        GameWorld game;
        CheckPointDataManager::Instance()->PassLevel = c.passLevel;
        EXPECT_EQ(DataManager::Instance()->GetBuyTowerGold(), c.price);
        // Selling needs no earlier purchase here, so the balance moves by the resale value alone.
        DataManager::Instance()->SellTower();
        EXPECT_EQ(Gold(), 100.0f + static_cast<float>(c.resale));
    }
}

TEST(MergeReport, ReachesListenersInOrderAndALeavingListenerIsNotCalledAgain) {
    GameWorld game;
    engine::Signal<void(int)>& merges = DataManager::Signals(game.world()).mergeTower;
    std::vector<std::string> calls;
    // Declared before it is assigned so that the handler can capture it and disconnect itself
    // while the signal is still calling its listeners.
    engine::Connection tasks;
    tasks = merges.Connect([&](int level) {
        calls.push_back("tasks " + std::to_string(level));
        tasks.Disconnect();
    });
    engine::ScopedConnection achievements =
        merges.Connect([&](int level) { calls.push_back("achievements " + std::to_string(level)); });
    DataManager::Instance()->MergeTowerCall(3);
    DataManager::Instance()->MergeTowerCall(4);
    // Dropping out during the report of level 3 must not make the signal skip the next listener,
    // so "achievements 3" is still expected.
    EXPECT_EQ(calls, (std::vector<std::string>{"tasks 3", "achievements 3", "achievements 4"}));
}

}  // namespace
