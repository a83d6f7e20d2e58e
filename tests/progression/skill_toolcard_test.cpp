/*
 * Upgrades tool cards with copies and card parts, and checks level limits, the lesson state and
 * the stored records. Copies belong to each tool, while the parts are one currency balance shared
 * by all of them. Rewards and parts are given first, then the upgrade is tried, and balance,
 * copies and stored text are compared afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/cards/ToolCardDataManage.h"
#include "progression/items/CurrencyDataManage.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Game;
using progression_test::PartCoins;
using progression_test::SetPartCoins;

// Dereferences the lookup directly, so the type must have a row in the tool card table.
ToolCardAttr& Tool(ToolCardType type) {
    return *ToolCardDataManage::Instance()->GetData(type);
}

class ToolCardTest : public progression_test::StoreTest {};

// The level-up tool takes one copy and its table price in card parts per level.
TEST_F(ToolCardTest, UpgradeTakesCopiesAndPartsOrNothing) {
    struct Case {
        const char* what;
        int copies;
        float partsOverPrice;
        bool upgraded;
    };
    // Parts are given relative to the table price, so the rows hold whatever the price is: -1 is
    // one part short, and 300 over leaves 300 after paying.
    const Case cases[] = {
        {"no copy", 0, 500, false},
        {"one part short", 1, -1, false},
        {"exactly enough", 1, 0, true},
        {"more than enough", 3, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto caseStore = platform::MakeMemoryStore();
        Game game(*caseStore);
        ToolCardAttr& tool = Tool(ToolCardType::LevelUpTool);
        EXPECT_EQ(tool.Level(), 1);
        // The expected copies below subtract exactly 1, which holds only while the table asks for
        // one copy.
        ASSERT_EQ(tool.cfg->upCardNum, 1);
        const float parts = static_cast<float>(tool.cfg->upPriceNum) + c.partsOverPrice;
        tool.GetReward(c.copies);
        SetPartCoins(parts);
        // Asked before Upgrade, which spends the copy and the parts. The query and the action must
        // agree in every row.
        EXPECT_EQ(tool.CheckCanUpgrade(), c.upgraded);
        ASSERT_EQ(tool.Upgrade(), c.upgraded);
        const int level = c.upgraded ? 2 : 1;
        const int copies = c.upgraded ? c.copies - 1 : c.copies;
        EXPECT_EQ(tool.Level(), level);
        EXPECT_FLOAT_EQ(PartCoins(), c.upgraded ? parts - static_cast<float>(tool.cfg->upPriceNum) : parts);
        // The record is expected after a refused upgrade too, still at level 1 and with the copies
        // received, so GetReward must save without help from Upgrade.
        EXPECT_EQ(
            caseStore->GetString("TOOL_CARD_KEY24576"),
            R"({"level":)" + std::to_string(level) + R"(,"curCardNum":)" + std::to_string(copies) + "}");
    }
}

TEST_F(ToolCardTest, OnlyABoundedToolStopsAtItsMaxLevel) {
    Game game(*store);
    ToolCardAttr& slot = Tool(ToolCardType::SlotPosTool);   // maxLevel 5
    ToolCardAttr& level = Tool(ToolCardType::LevelUpTool);  // maxLevel -1
    slot.saveData.level = 5;
    level.saveData.level = 500;
    slot.GetReward(2);
    level.GetReward(2);
    SetPartCoins(10000);

    EXPECT_FALSE(slot.IsNotMaxLevel());
    EXPECT_FALSE(slot.Upgrade());
    EXPECT_EQ(slot.CurCardNum(), 2);
    // Checked before the level tool is upgraded, since both draw on the same parts; a refused
    // upgrade must cost neither copies nor parts.
    EXPECT_FLOAT_EQ(PartCoins(), 10000);

    // A maxLevel of -1 means no limit, so level 500 still goes up to 501.
    EXPECT_TRUE(level.IsNotMaxLevel());
    EXPECT_TRUE(level.Upgrade());
    EXPECT_EQ(level.Level(), 501);
}

TEST_F(ToolCardTest, LessonConditionOnTheLevelTool) {
    Game game(*store);
    ToolCardDataManage* tools = ToolCardDataManage::Instance();
    // The answer goes from -1, upgrade not yet affordable, to 0 with one copy and the exact price
    // in hand, to 1 once the tool has been upgraded.
    EXPECT_EQ(tools->CheckTeach(), -1);
    Tool(ToolCardType::LevelUpTool).GetReward(1);
    SetPartCoins(static_cast<float>(Tool(ToolCardType::LevelUpTool).cfg->upPriceNum));
    EXPECT_EQ(tools->CheckTeach(), 0);
    ASSERT_TRUE(Tool(ToolCardType::LevelUpTool).Upgrade());
    // The copy and the parts are spent by now, yet the answer is not -1 again: a tool already
    // raised counts before what the player can afford.
    EXPECT_EQ(tools->CheckTeach(), 1);
}

TEST_F(ToolCardTest, StoredToolsAreKeptAndDamagedOnesReset) {
    store->SetString("TOOL_CARD_KEY24576", R"({"level":4,"curCardNum":2})");
    // Valid JSON with a count that is no number. The count falls back to 0 and the key is logged,
    // while level 9 is read and held at this tool's maximum of 5.
    store->SetString("TOOL_CARD_KEY24577", R"({"level":9,"curCardNum":"x"})");
    platform::LogCapture log;
    Game game(*store);
    ASSERT_NE(ToolCardDataManage::Instance(), nullptr);

    EXPECT_EQ(Tool(ToolCardType::LevelUpTool).Level(), 4);
    EXPECT_EQ(Tool(ToolCardType::LevelUpTool).CurCardNum(), 2);
    EXPECT_EQ(Tool(ToolCardType::SlotPosTool).Level(), 5);  // held at its max
    EXPECT_EQ(Tool(ToolCardType::SlotPosTool).CurCardNum(), 0);
    EXPECT_TRUE(log.Contains("TOOL_CARD_KEY24577"));
}

}  // namespace
