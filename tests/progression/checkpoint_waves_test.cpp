// Wave data per mode, the persisted batch choice of the endless levels, and the
// players-beaten percentage.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "foundation/config/ConfigMgr.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/levels/LevelScenes.h"
#include "progression_fixture.h"

namespace {

using namespace game;
using progression_test::Checkpoints;
using progression_test::GameWorld;

// The batch table's level ids of one bucket.
std::set<int> BucketIds(int bucket) {
    // A bucket without rows gives an empty set, so a membership check against it fails rather than
    // passing by accident.
    std::set<int> ids;
    for (const GameLevelBatchData& row : ConfigMgr::Instance()->levelBatches.mDataList)
        if (row.batch == bucket) ids.insert(row.levelID);
    return ids;
}

TEST(WaveData, ConfiguredLevelsComeFromTheirTables) {
    GameWorld game;
    ConfigMgr* cfg = ConfigMgr::Instance();
    struct Case {
        LEVEL_TYPE type;
        int level;
        const GameLevelData* expected;
    };
    // A mode's level is not always the row id: coin level 7 is served by row 5 and challenge level
    // 3 by row 1, while coin level 2 and the normal levels use their own number.
    const Case cases[] = {
        {LEVEL_TYPE::Normal, 1, cfg->FindGameLevel(1)},
        {LEVEL_TYPE::Normal, 1950, cfg->FindGameLevel(1950)},
        {LEVEL_TYPE::Coin, 2, cfg->FindSpecialLevel(2)},
        {LEVEL_TYPE::Coin, 7, cfg->FindSpecialLevel(5)},
        {LEVEL_TYPE::CHALLENGE, 3, cfg->FindCardLevel(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.type) << " " << c.level);
        // A row missing from the shipped tables stops the test here, before the pointer is
        // dereferenced.
        ASSERT_NE(c.expected, nullptr);
        std::optional<GameLevelData> data = Checkpoints().GetEnemyLevelData(c.type, c.level);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->levelID, c.expected->levelID);
        EXPECT_EQ(data->eType, c.expected->eType);
        EXPECT_EQ(data->num, c.expected->num);
    }
}

TEST(WaveData, EndlessBlocksReplayOneBatchChosenAtTheirFirstLevelAcrossRestarts) {
    GameWorld game;
    // Endless levels are grouped in blocks of ten from 1951, and the block number selects the
    // bucket: (1961 - 1951) / 10 = 1, and 1971 gives 2.
    std::optional<GameLevelData> first = Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1961);
    ASSERT_TRUE(first);
    // The batch is drawn from its bucket, so the test checks membership and compares later levels
    // with the drawn id instead of expecting a fixed one.
    EXPECT_TRUE(BucketIds(1).contains(first->levelID));
    // The batch id is stored together with the level it was drawn at; the second value tells later
    // which block the first belongs to.
    EXPECT_EQ(game.store().GetInt("recordeBatchIndex"), first->levelID);
    EXPECT_EQ(game.store().GetInt("recordeBatchLevel"), 1961);

    // After a restart nothing is left in memory, so an equal batch for level 1962 must come from
    // the store.
    game.Restart();
    std::optional<GameLevelData> next = Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1962);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->levelID, first->levelID);
    EXPECT_EQ(next->eType, first->eType);
    // The recorded level stays at the place of the draw and does not follow the level being
    // played.
    EXPECT_EQ(game.store().GetInt("recordeBatchLevel"), 1961);
    // Replaying the block's first level keeps the batch too.
    EXPECT_EQ(Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1961)->levelID, first->levelID);

    // Level 1971 opens the next block, so both stored values are replaced.
    std::optional<GameLevelData> block = Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1971);
    ASSERT_TRUE(block);
    EXPECT_TRUE(BucketIds(2).contains(block->levelID));
    EXPECT_EQ(game.store().GetInt("recordeBatchLevel"), 1971);
}

TEST(WaveData, AStoredBatchOfAnotherBlockIsDrawnAgain) {
    GameWorld game;
    game.store().SetInt("recordeBatchIndex", 3);  // a batch of bucket 0
    // The stored pair is consistent in itself but belongs to block 0, while level 1984 lies in
    // block (1984 - 1951) / 10 = 3. The draw must also work here, in the middle of a block, not
    // just at its first level.
    game.store().SetInt("recordeBatchLevel", 1951);
    game.Restart();
    platform::LogCapture log;
    std::optional<GameLevelData> data = Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1984);
    ASSERT_TRUE(data);
    EXPECT_TRUE(BucketIds(3).contains(data->levelID));
    EXPECT_TRUE(log.Contains("a new batch is drawn"));
}

TEST(WaveData, EndlessBossLevelsSendOneBossOnItsPath) {
    GameWorld game;
    {
        // No scene service is set in this world yet, so boss level 1955 finds no boss type and
        // yields no wave data instead of an empty wave. The inner scope ends this capture before
        // the later one starts.
        platform::LogCapture log;
        EXPECT_FALSE(Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1955));
        EXPECT_TRUE(log.Contains("No boss type"));
    }
    struct Bosses final : game::ILevelScenes {
        int askedIndex = -1;
        bool hasPath = true;
        std::optional<EnemyType> BossType(int index) override {
            askedIndex = index;
            return EnemyType::Normal10;
        }
        std::optional<int> BossPath(EnemyType) override {
            return hasPath ? std::optional<int>(0) : std::nullopt;
        }
        bool ShowBattleLoading() override { return false; }
    };
    auto owned = std::make_unique<Bosses>();
    // Both references are taken before ownership moves to the world; the object itself stays in
    // place, so the test can still change hasPath later.
    Bosses& bosses = *owned;
    const int& askedIndex = owned->askedIndex;
    game::ILevelScenes::Set(game.world(), std::move(owned));
    std::optional<GameLevelData> boss = Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1965);
    ASSERT_TRUE(boss);
    // Boss levels fall on multiples of five. 1965 is the third one after 1950, which is index 2
    // when counted from 0.
    EXPECT_EQ(askedIndex, 2);
    EXPECT_EQ(boss->eType, (std::vector<std::string>{"Normal10"}));
    EXPECT_EQ(boss->num, (std::vector<int>{1}));
    EXPECT_EQ(boss->delay, (std::vector<float>{2}));
    EXPECT_EQ(boss->interval, (std::vector<float>{1}));
    EXPECT_EQ(boss->path, (std::vector<int>{0}));
    // A boss level draws no batch.
    EXPECT_FALSE(game.store().HasKey("recordeBatchLevel"));

    // The boss type is still answered here, so the failure comes from the missing path alone.
    bosses.hasPath = false;
    platform::LogCapture log;
    EXPECT_FALSE(Checkpoints().GetEnemyLevelData(LEVEL_TYPE::Normal, 1970));
    EXPECT_TRUE(log.Contains("No boss path"));
}

TEST(WaveData, APvpLevelBelowTheEndlessRangeHasNoWaves) {
    GameWorld game;
    platform::LogCapture log;
    // PVP takes its waves by the endless rules, and 37 lies below 1951, so there is no block to
    // draw from.
    EXPECT_FALSE(Checkpoints().GetEnemyLevelData(LEVEL_TYPE::PVP, 37));
    EXPECT_TRUE(log.Contains("no endless level"));
}

TEST(OverWorldPercent, RisesForQuickBossesAndStaysWithin25And95) {
    GameWorld game;
    CheckPointDataManager& cp = Checkpoints();
    // On a fresh store the percentage counts from the lower bound: 25 + 1 = 26. The next check
    // time is set ten minutes after the clock's 09:00:00.
    cp.SetOverWorldPeoplePercent(5);
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 26) << "first boss on a fresh store";
    EXPECT_EQ(game.Text("OVERWORLDPERSON_NEXTCHECKTIME"), "2024-03-01 09:10:00");

    cp.SetOverWorldPeoplePercent(7);  // no boss level: nothing
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 26);

    // The clock now reads 09:10:00, equal to the check time, so the boss still adds 1 and the
    // check moves on to 09:20:00.
    game.clock().Advance(600);  // exactly at the check time still counts as quick
    cp.SetOverWorldPeoplePercent(10);
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 27);

    // At 09:20:01 the check time is one second past, so this boss counts as slow and takes 1 off:
    // 27 becomes 26.
    game.clock().Advance(601);
    cp.SetOverWorldPeoplePercent(15);
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 26);

    // The clock has not moved since the last boss, so this one is quick; 95 + 1 is held at the
    // upper bound.
    game.store().SetInt("OVERWORLDPERSON_PERCENT", 95);
    cp.SetOverWorldPeoplePercent(20);
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 95);

    game.store().SetInt("OVERWORLDPERSON_PERCENT", 25);
    // An hour later the check time is long past, and 25 - 1 is held at the lower bound.
    game.clock().Advance(3600);
    cp.SetOverWorldPeoplePercent(25);
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 25);
}

TEST(OverWorldPercent, TheLevelBarDecaysItOncePerPassedCheck) {
    GameWorld game;
    CheckPointDataManager& cp = Checkpoints();
    game.store().SetInt("OVERWORLDPERSON_PERCENT", 40);
    // The stored time lies one minute before the clock's 09:00:00, so the first refresh lowers 40
    // to 39 and sets a new check time. Without that new time, each redraw of the bar would take
    // off another point.
    game.store().SetString("OVERWORLDPERSON_NEXTCHECKTIME", "2024-03-01 08:59:00");
    EXPECT_EQ(cp.RefreshOverWorldPeoplePercent(), 39);
    EXPECT_EQ(game.Text("OVERWORLDPERSON_NEXTCHECKTIME"), "2024-03-01 09:10:00");
    EXPECT_EQ(cp.RefreshOverWorldPeoplePercent(), 39) << "the check time moved on";
    game.clock().Advance(601);
    EXPECT_EQ(cp.RefreshOverWorldPeoplePercent(), 38);
}

TEST(OverWorldPercent, DamagedStoredValuesAreLoggedAndRead) {
    GameWorld game;
    game.store().SetInt("OVERWORLDPERSON_PERCENT", 400);
    game.store().SetString("OVERWORLDPERSON_NEXTCHECKTIME", "yesterday");
    platform::LogCapture log;
    // A boss level makes the call read both stored values. Had the unreadable date counted as
    // already passed, the result would be 95 - 1 = 94.
    Checkpoints().SetOverWorldPeoplePercent(5);
    EXPECT_TRUE(log.Contains("OVERWORLDPERSON_PERCENT holds 400"));
    EXPECT_TRUE(log.Contains("OVERWORLDPERSON_NEXTCHECKTIME holds \"yesterday\""));
    // Read as 95 and as the largest date: a quick boss, already at the top.
    EXPECT_EQ(game.store().GetInt("OVERWORLDPERSON_PERCENT"), 95);
}

}  // namespace
