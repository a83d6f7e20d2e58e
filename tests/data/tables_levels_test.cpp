// Chapters, wave tables and enemies agree with each other, read with the game's typed loader.
// (Whether the waves fit the paths of their scenes is checked against the scenes themselves.)
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "foundation/config/ConfigLoader.h"
#include "tables_fixture.h"

namespace {

using namespace game;
using tables_test::Load;

// Checks the level, chapter and enemy tables against each other on the records the game's loader
// returns. LoadEnemies turns the enemy table into name sets, and ExpectWaves uses them to check
// one wave record, whichever table it comes from. The tests then add the rules special to normal,
// endless, coin and challenge levels. They share no state: each reads its tables anew, and a table
// that does not load arrives empty with its failure already reported.
struct Enemies {
    std::set<std::string> types;
    std::set<std::string> bosses;
};

Enemies LoadEnemies() {
    Enemies e;
    // The loop refers to a member of the temporary table, which keeps the whole table alive until
    // the loop ends.
    for (const EnemyData& rec : Load<CfgEnemy>("CfgEnemy").mDataList) {
        e.types.insert(rec.eType);
        if (rec.isBoss) e.bosses.insert(rec.eType);
    }
    return e;
}

// One wave table: parallel lists, known enemy kinds, sane pacing.
void ExpectWaves(const GameLevelData& rec, const Enemies& enemies) {
    // Entry i of every list describes the same spawn line, so the lengths must agree before the
    // loop indexes them. A failed assert leaves only this helper; the calling test carries on.
    const auto lines = rec.delay.size();
    ASSERT_GT(lines, 0u);
    ASSERT_EQ(rec.num.size(), lines);
    ASSERT_EQ(rec.interval.size(), lines);
    ASSERT_EQ(rec.path.size(), lines);
    ASSERT_EQ(rec.eType.size(), lines);
    for (size_t i = 0; i < lines; ++i) {
        ASSERT_TRUE(enemies.types.count(rec.eType[i])) << rec.eType[i] << " is not an enemy of CfgEnemy";
        EXPECT_GE(rec.path[i], 0);
        EXPECT_GE(rec.delay[i], 0.0f);
        EXPECT_GE(rec.num[i], 1);
        EXPECT_GT(rec.interval[i], 0.0f);
    }
}

TEST(TablesLevels, EnemyTableHasEveryTypeOnceWithBossesOfBothKinds) {
    const CfgEnemy enemies = Load<CfgEnemy>("CfgEnemy");
    std::set<std::string> seen;
    std::map<std::string, std::string> kindOf;
    for (const EnemyData& rec : enemies.mDataList) {
        // insert reports false when the name was there already, which is how a duplicate shows.
        EXPECT_TRUE(seen.insert(rec.eType).second) << rec.eType;
        EXPECT_TRUE(rec.pathType == "Surficial" || rec.pathType == "Aerial");
        kindOf[rec.eType] = rec.pathType;
        EXPECT_GT(rec.hp, 0.0f);
        EXPECT_GT(rec.speed, 0.0f);
        EXPECT_TRUE(rec.freezeDefense >= 0.0f && rec.freezeDefense < 1.0f) << rec.eType;
    }
    // The comparison is exact: a new enemy type has to be added here as well as to the table.
    std::set<std::string> expected{"Special1"};
    for (int i = 1; i <= 15; ++i) expected.insert("Normal" + std::to_string(i));
    EXPECT_EQ(seen, expected);
    // The boss rotation mixes ground and air bosses.
    std::set<std::string> bossKinds;
    for (const auto& b : LoadEnemies().bosses) bossKinds.insert(kindOf[b]);
    EXPECT_EQ(bossKinds, (std::set<std::string>{"Surficial", "Aerial"}));
}

TEST(TablesLevels, ChaptersCoverLevels1To1950InOrderWithoutGap) {
    const CfgCheckPoint chapters = Load<CfgCheckPoint>("CfgCheckPoint");
    ASSERT_EQ(chapters.mDataList.size(), 20u);
    // The five themes in turn, each round on new paths; the first round keeps the old names.
    const std::string themes[] = {"YongChi", "BingYuan", "GongChang", "TaiKong", "JiaoWai"};
    const std::string first[] = {"YongChi_1", "BingYuan", "GongChang", "TaiKong", "JiaoWai"};
    // The level the next chapter has to start on. Carrying it from one chapter to the next rules
    // out both gaps and overlaps, and its final value of 1951 means the last chapter ends on 1950.
    int next = 1;
    for (size_t i = 0; i < chapters.mDataList.size(); ++i) {
        const CheckPointData& c = chapters.mDataList[i];
        EXPECT_EQ(c.chapter, static_cast<int>(i) + 1);
        EXPECT_EQ(c.startLevel, next);
        EXPECT_GE(c.endLevel, c.startLevel);
        EXPECT_EQ(c.endLevel % 5, 0) << "a chapter ends on its boss level";
        // From the sixth chapter on the name is theme plus round: i = 7 gives themes[2] and 7 / 5
        // + 1 = 2, so GongChang_2.
        EXPECT_EQ(c.sceneStr, i < 5 ? first[i] : themes[i % 5] + "_" + std::to_string(i / 5 + 1));
        next = c.endLevel + 1;
    }
    EXPECT_EQ(next, 1951);
}

TEST(TablesLevels, EveryNormalLevelHasValidWavesAndBossLevelsABoss) {
    const Enemies enemies = LoadEnemies();
    const CfgGameLevel levels = Load<CfgGameLevel>("CfgGameLevel");
    ASSERT_EQ(levels.mDataList.size(), 1950u);
    for (size_t i = 0; i < levels.mDataList.size(); ++i) {
        const GameLevelData& rec = levels.mDataList[i];
        const int level = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(rec.levelID, level);
        ExpectWaves(rec, enemies);
        int bossCount = 0;
        // Counts spawn lines that name a boss, not the number of bosses they send.
        for (const auto& t : rec.eType) bossCount += static_cast<int>(enemies.bosses.count(t));
        if (level % 5 == 0) {
            EXPECT_GE(bossCount, 1);
        } else {
            EXPECT_EQ(bossCount, 0);
        }
        for (const auto& t : rec.eType) EXPECT_NE(t, "Special1") << "the giant belongs to the challenge";
    }
}

TEST(TablesLevels, EndlessBatchesFillTenBucketsWithUniqueIds) {
    const Enemies enemies = LoadEnemies();
    std::map<int, int> rowsPerBucket;
    std::set<int> ids;
    // Ids must be unique over the whole table, not just within a bucket.
    for (const GameLevelBatchData& rec : Load<CfgGameLevelBatch>("CfgGameLevelBatch").mDataList) {
        SCOPED_TRACE("batch row " + std::to_string(rec.levelID));
        EXPECT_TRUE(ids.insert(rec.levelID).second) << "batch ids are looked up by value";
        ++rowsPerBucket[rec.batch];
        ExpectWaves(rec, enemies);
        for (const auto& t : rec.eType) EXPECT_EQ(enemies.bosses.count(t), 0u);
    }
    // Ten different keys that all lie in 0 to 9 leave no bucket empty.
    ASSERT_EQ(rowsPerBucket.size(), 10u);
    for (const auto& [bucket, rows] : rowsPerBucket) {
        EXPECT_TRUE(bucket >= 0 && bucket <= 9);
        EXPECT_GE(rows, 2) << "bucket " << bucket;
    }
}

TEST(TablesLevels, CoinLevelsOneToFiveAndTheChallengeWithItsGiant) {
    const Enemies enemies = LoadEnemies();
    // Both files are read with the level table's own wrapper, as the game reads them.
    const CfgGameLevel coin = Load<CfgGameLevel>("CfgGameSpecialLevel");
    ASSERT_EQ(coin.mDataList.size(), 5u);
    for (size_t i = 0; i < coin.mDataList.size(); ++i) {
        EXPECT_EQ(coin.mDataList[i].levelID, static_cast<int>(i) + 1);
        ExpectWaves(coin.mDataList[i], enemies);
    }
    const CfgGameLevel card = Load<CfgGameLevel>("CfgGameCardLevel");
    ASSERT_EQ(card.mDataList.size(), 1u);
    const GameLevelData& challenge = card.mDataList[0];
    EXPECT_EQ(challenge.levelID, 1);
    ExpectWaves(challenge, enemies);
    int giants = 0;
    // Bounded by both lists, because the test goes on here even when ExpectWaves found their
    // lengths unequal. Adding up num means that one line sending two giants fails just like two
    // lines sending one each.
    for (size_t i = 0; i < challenge.eType.size() && i < challenge.num.size(); ++i)
        if (challenge.eType[i] == "Special1") giants += challenge.num[i];
    EXPECT_EQ(giants, 1) << "the challenge is won by killing its one Special1";
}

}  // namespace
