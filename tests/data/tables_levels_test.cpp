// Chapters, wave tables and enemies agree with each other and with the paths every scene provides.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using nlohmann::json;

json LoadBody(const std::string& name) {
  std::ifstream in(std::string(MD_DATA_DIR) + "/Configs/" + name + ".json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) {
    ADD_FAILURE() << name << ".json does not parse";
    return json::array();
  }
  return doc.contains("mDataMap") ? doc["mDataMap"] : doc["mDataList"];
}

// Ground paths 0 and 1, air path 2: the set documented in data/BALANCE.md for the scene author.
int PathKindOf(int path) { return path == 2 ? 1 : (path == 0 || path == 1 ? 0 : -1); }

struct Enemies {
  std::map<std::string, int> pathKind;  // EnemyType name -> 0 ground, 1 air
  std::set<std::string> bosses;
};

Enemies LoadEnemies() {
  Enemies e;
  for (const auto& rec : LoadBody("CfgEnemy")) {
    const auto name = rec["eType"].get<std::string>();
    e.pathKind[name] = rec["pathType"] == "Aerial" ? 1 : 0;
    if (rec["isBoss"].get<bool>()) e.bosses.insert(name);
  }
  return e;
}

// One wave table: parallel lists, known enemy kinds, paths of the right kind, sane pacing.
void ExpectWaves(const json& rec, const Enemies& enemies) {
  const auto lines = rec["delay"].size();
  ASSERT_GT(lines, 0u);
  for (const char* list : {"num", "interval", "path", "eType"}) ASSERT_EQ(rec[list].size(), lines) << list;
  for (size_t i = 0; i < lines; ++i) {
    const auto type = rec["eType"][i].get<std::string>();
    ASSERT_TRUE(enemies.pathKind.count(type)) << type << " is not an enemy of CfgEnemy";
    const int path = rec["path"][i].get<int>();
    EXPECT_EQ(PathKindOf(path), enemies.pathKind.at(type)) << type << " on path " << path;
    EXPECT_GE(rec["delay"][i].get<double>(), 0.0);
    EXPECT_GE(rec["num"][i].get<int>(), 1);
    EXPECT_GT(rec["interval"][i].get<double>(), 0.0);
  }
}

TEST(TablesLevels, EnemyTableHasEveryTypeOnceWithBossesOfBothKinds) {
  const json enemies = LoadBody("CfgEnemy");
  std::set<std::string> seen;
  for (const auto& rec : enemies) {
    EXPECT_TRUE(seen.insert(rec["eType"].get<std::string>()).second) << rec["eType"];
    EXPECT_TRUE(rec["pathType"] == "Surficial" || rec["pathType"] == "Aerial");
    EXPECT_GT(rec["hp"].get<double>(), 0.0);
    EXPECT_GT(rec["speed"].get<double>(), 0.0);
    const double fd = rec["freezeDefense"].get<double>();
    EXPECT_TRUE(fd >= 0.0 && fd < 1.0) << rec["eType"];
  }
  std::set<std::string> expected{"Special1"};
  for (int i = 1; i <= 15; ++i) expected.insert("Normal" + std::to_string(i));
  EXPECT_EQ(seen, expected);
  const Enemies e = LoadEnemies();
  // The boss rotation mixes ground and air bosses.
  std::set<int> bossKinds;
  for (const auto& b : e.bosses) bossKinds.insert(e.pathKind.at(b));
  EXPECT_EQ(bossKinds, (std::set<int>{0, 1}));
}

TEST(TablesLevels, ChaptersCoverLevels1To1950InOrderWithoutGap) {
  const json chapters = LoadBody("CfgCheckPoint");
  ASSERT_EQ(chapters.size(), 20u);
  const std::string scenes[] = {"YongChi_1", "BingYuan", "GongChang", "TaiKong", "JiaoWai"};
  int next = 1;
  for (size_t i = 0; i < chapters.size(); ++i) {
    const json& c = chapters[i];
    EXPECT_EQ(c["chapter"].get<int>(), static_cast<int>(i) + 1);
    EXPECT_EQ(c["startLevel"].get<int>(), next);
    EXPECT_GE(c["endLevel"].get<int>(), c["startLevel"].get<int>());
    EXPECT_EQ(c["endLevel"].get<int>() % 5, 0) << "a chapter ends on its boss level";
    EXPECT_EQ(c["sceneStr"].get<std::string>(), scenes[i % 5]);
    next = c["endLevel"].get<int>() + 1;
  }
  EXPECT_EQ(next, 1951);
}

TEST(TablesLevels, EveryNormalLevelHasValidWavesAndBossLevelsABoss) {
  const Enemies enemies = LoadEnemies();
  const json levels = LoadBody("CfgGameLevel");
  ASSERT_EQ(levels.size(), 1950u);
  for (size_t i = 0; i < levels.size(); ++i) {
    const json& rec = levels[i];
    const int level = static_cast<int>(i) + 1;
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(rec["levelID"].get<int>(), level);
    ExpectWaves(rec, enemies);
    int bossCount = 0;
    for (const auto& t : rec["eType"]) bossCount += enemies.bosses.count(t.get<std::string>());
    if (level % 5 == 0) {
      EXPECT_GE(bossCount, 1);
    } else {
      EXPECT_EQ(bossCount, 0);
    }
    for (const auto& t : rec["eType"]) EXPECT_NE(t, "Special1") << "the giant belongs to the challenge";
  }
}

TEST(TablesLevels, EndlessBatchesFillTenBucketsWithUniqueIds) {
  const Enemies enemies = LoadEnemies();
  std::map<int, int> rowsPerBucket;
  std::set<int> ids;
  for (const auto& rec : LoadBody("CfgGameLevelBatch")) {
    SCOPED_TRACE("batch row " + rec["levelID"].dump());
    EXPECT_TRUE(ids.insert(rec["levelID"].get<int>()).second) << "batch ids are looked up by value";
    ++rowsPerBucket[rec["batch"].get<int>()];
    ExpectWaves(rec, enemies);
    for (const auto& t : rec["eType"]) EXPECT_EQ(enemies.bosses.count(t.get<std::string>()), 0u);
  }
  ASSERT_EQ(rowsPerBucket.size(), 10u);
  for (const auto& [bucket, rows] : rowsPerBucket) {
    EXPECT_TRUE(bucket >= 0 && bucket <= 9);
    EXPECT_GE(rows, 2) << "bucket " << bucket;
  }
}

TEST(TablesLevels, CoinLevelsOneToFiveAndTheChallengeWithItsGiant) {
  const Enemies enemies = LoadEnemies();
  const json coin = LoadBody("CfgGameSpecialLevel");
  ASSERT_EQ(coin.size(), 5u);
  for (size_t i = 0; i < coin.size(); ++i) {
    EXPECT_EQ(coin[i]["levelID"].get<int>(), static_cast<int>(i) + 1);
    ExpectWaves(coin[i], enemies);
  }
  const json card = LoadBody("CfgGameCardLevel");
  ASSERT_EQ(card.size(), 1u);
  EXPECT_EQ(card[0]["levelID"].get<int>(), 1);
  ExpectWaves(card[0], enemies);
  int giants = 0;
  for (size_t i = 0; i < card[0]["eType"].size(); ++i) {
    if (card[0]["eType"][i] == "Special1") giants += card[0]["num"][i].get<int>();
  }
  EXPECT_EQ(giants, 1) << "the challenge is won by killing its one Special1";
}

}  // namespace
