// The item id space: which manager receives each id, which table describes it, and how
// CollectData pays the types that have no receiver of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "progression/cards/SkillDataManage.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/cards/TowerDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression/items/DataManager.h"
#include "progression/technology/TechnologyDataManage.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::GameWorld;

// A store entry standing in for the store manager.
struct FakeStoreEntry final : IReward {
    int bought = 0;
    void GetReward(int count) override { bought += count; }
};

// Receivers are compared by address: routing must hand out the very object its manager owns, since
// a reward paid to a copy would be lost.
TEST(ItemRouting, EveryTypeReachesItsManager) {
    GameWorld game;
    FakeStoreEntry vip;
    std::vector<int> asked;
    // Records each id the router asks the store for, and knows entry 38 only.
    DataManager::Hooks()->storeEntry = [&](int id) -> IReward* {
        asked.push_back(id);
        return id == 38 ? &vip : nullptr;
    };
    DataManager* items = DataManager::Instance();

    struct Case {
        int id;
        IReward* expected;
    };
    const Case cases[] = {
        {16, TechnologyDataManage::Instance()->GetStaticData(16)},
        {0x1000, TowerDataManage::Instance()->GetData(0x1000)},
        {0x1303, TowerDataManage::Instance()->GetData(0x1303)},
        {0x2000, CurrencyDataManage::Instance()->GetData(0x2000)},
        {0x2006, CurrencyDataManage::Instance()->GetData(0x2006)},
        {0x3002, SkillDataManage::Instance()->GetData(0x3002)},
        {0x4000, &vip},  // the VIP id is an alias of entry 38
        {0x6001, ToolCardDataManage::Instance()->GetData(0x6001)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << c.id);
        // Without this check a missing table row would make both sides null and the comparison
        // below would pass for nothing.
        ASSERT_NE(c.expected, nullptr);
        EXPECT_EQ(items->GetItemData(c.id), c.expected);
    }
    // Boosts and packs have no receiver; neither have ids outside the tables or the ranges.
    for (int id : {0x5001, 0x7000, 0x1FFF, 0x2FFF, 0x4026, 0x8000, -1}) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
        EXPECT_EQ(items->GetItemData(id), nullptr);
    }
    // The VIP id is translated to 38 before the store is asked, while 0x4026 arrives unchanged.
    // Its low part 0x26 is also 38, so a router that only masked off the type bits would have
    // returned the VIP entry. The boost, pack and out-of-range ids never reach the store.
    EXPECT_EQ(asked, (std::vector<int>{38, 0x4026}));
}

TEST(ItemRouting, ConfigRecordsComeFromEachTypesTable) {
    GameWorld game;
    DataManager* items = DataManager::Instance();
    ConfigMgr* cfg = ConfigMgr::Instance();
    struct Case {
        int id;
        const ItemData* expected;
    };
    // Unlike the receivers, records come from the config tables alone, so the store id 0x4000
    // resolves here with no store hook installed.
    const Case cases[] = {
        {16, cfg->FindTechnology(16)},
        {0x1101, cfg->FindTower(0x1101)},
        {0x2001, cfg->FindCurrency(0x2001)},
        {0x3000, cfg->FindSkill(0x3000)},
        {0x4000, cfg->FindStoreItem(38)},
        {0x5002, cfg->FindTimeItem(2)},  // boost records carry their type as id
        {0x6000, cfg->FindToolCard(0x6000)},
        {0x7000, nullptr},
        {-1, nullptr},
        {0x6FFF, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << c.id);
        EXPECT_EQ(items->GetCfgItemData(c.id), c.expected);
    }
    EXPECT_EQ(items->GetItemSpName(0x2001), "icon_dim");
    // An id with no record yields an empty name, so callers need no null check of their own.
    EXPECT_EQ(items->GetItemSpName(0x7000), "");
}

// No store, boost or pack hook is installed here, so 0x4000, 0x5001 and 0x7000 are refused
// although other tests route or pay them.
TEST(ItemRouting, IdsWithoutReceiverAreLoggedAndPayNothing) {
    GameWorld game;
    DataManager* items = DataManager::Instance();
    for (int id : {0x1FFF, 0x2FFF, 0x4000, 0x8000, -5, 0x5001, 0x7000, 0x7FFF}) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
        // A new capture for each id, so an earlier rejection cannot satisfy the check for a later
        // one.
        platform::LogCapture log;
        items->CollectData(id, 3);
        // The log is searched for the decimal form, 8191 for 0x1FFF, while the trace above prints
        // hex.
        EXPECT_TRUE(log.Contains(std::to_string(id))) << "the rejection names the id";
    }
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Coin), 100.0f);
}

TEST(ItemRouting, CollectDataPaysThroughEachReceiver) {
    GameWorld game;
    DataManager* items = DataManager::Instance();
    TowerAttr* card = TowerDataManage::Instance()->GetData(0x1101);
    ASSERT_NE(card, nullptr);
    const int debris = card->saveData.debrisNum;
    items->CollectData(0x1101, 4);
    // A tower card is paid as pieces added to those already held, and the card must be unlocked
    // afterwards.
    EXPECT_EQ(card->saveData.debrisNum, debris + 4);
    EXPECT_TRUE(card->IsUnlock());

    items->CollectData(0x2003, 7);
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::TechDebirs), 7.0f);

    const std::size_t cores = TechnologyDataManage::Instance()->technologyDatas().size();
    items->CollectData(16, 2);
    // Technology cores do not stack: a count of 2 adds two separate entries to the list.
    EXPECT_EQ(TechnologyDataManage::Instance()->technologyDatas().size(), cores + 2);
}

TEST(ItemRouting, BoostItemsArePaidThroughTheBoostManager) {
    GameWorld game;
    std::vector<std::pair<TimeItemType, int>> granted;
    // The hook's answer matters: returning false means the type is no boost, and CollectData then
    // logs the refusal. The item count arrives as the seconds argument, so 600 of item 0x5002
    // grants 600 seconds of Reward.
    DataManager::Hooks()->timeItemReward = [&](TimeItemType type, int seconds) {
        if (type < TimeItemType::Damage || type > TimeItemType::AutoMerge) return false;
        granted.emplace_back(type, seconds);
        return true;
    };
    DataManager::Instance()->CollectData(0x5002, 600);
    DataManager::Instance()->CollectData(0x5003, 1);
    EXPECT_EQ(granted, (std::vector<std::pair<TimeItemType, int>>{{TimeItemType::Reward, 600},
                                                                  {TimeItemType::AutoMerge, 1}}));
    // Opened after the two accepted boosts, so it holds only what the refused 0x5009 logs.
    platform::LogCapture log;
    DataManager::Instance()->CollectData(0x5009, 600);
    EXPECT_TRUE(log.Contains("names no boost"));
}

TEST(ItemRouting, CardPacksDrawTheirQualityAndPayEachCard) {
    GameWorld game;
    std::vector<std::pair<int, int>> draws;
    DataManager::Hooks()->towerCardDraw = [&](int count, int quality) {
        draws.emplace_back(count, quality);
        // The reply mixes two tower cards with a currency id, to show that each drawn line is
        // checked by itself and a bad one does not stop the others from being paid.
        return std::vector<std::pair<int, int>>{{0x1201, 2}, {0x1202, 1}, {0x2001, 50}};
    };
    TowerAttr* first = TowerDataManage::Instance()->GetData(0x1201);
    TowerAttr* second = TowerDataManage::Instance()->GetData(0x1202);
    const int before1 = first->saveData.debrisNum;
    const int before2 = second->saveData.debrisNum;
    platform::LogCapture log;
    DataManager::Instance()->CollectData(0x7002, 3);
    // Three packs make one draw with count 3, not three draws of one. The quality 2 comes from the
    // low digit of 0x7002.
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(first->saveData.debrisNum, before1 + 2);
    EXPECT_EQ(second->saveData.debrisNum, before2 + 1);
    // A draw that is no tower card is refused, not paid.
    EXPECT_TRUE(log.Contains("no tower card"));
    // Paying the third drawn line would have left 50 diamonds here.
    EXPECT_EQ(CurrencyDataManage::Instance()->GetCount(CurrencyType::Diamond), 0.0f);
}

}  // namespace
